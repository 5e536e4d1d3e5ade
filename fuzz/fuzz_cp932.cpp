// The CP932 decoder under every reader: any bytes decode, and the text it
// gives encodes again and decodes to the same text (what cannot be decoded
// is U+FFFD, which is written as "?"); a typed text that the encoder does
// not report as lost reads back unchanged.
#include "support.h"

#include "record/cp932.h"
#include "record/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = DecodeCp932(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());

    QString expected = text;
    expected.replace(QChar(0xFFFD), QLatin1Char('?'));
    QString lost;
    const QByteArray again = EncodeCp932(text, &lost);
    FUZZ_CHECK(DecodeCp932(again) == expected);
    FUZZ_CHECK(lost.isEmpty() || lost == QString(QChar(0xFFFD)));

    // Any text typed in a window: what the encoder does not report as lost
    // reads back as it was.
    const QString typed = QString::fromUtf8(bytes);
    QString typedLost;
    const QByteArray typedBytes = EncodeCp932(typed, &typedLost);
    if (typedLost.isEmpty())
        FUZZ_CHECK(DecodeCp932(typedBytes) == typed);
    for (const QChar c : typedLost)
        FUZZ_CHECK(typed.contains(c));

    // The line splitting every line-based reader uses.
    const QStringList lines = SplitLines(text);
    for (const QString &l : lines)
        FUZZ_CHECK(!l.contains(QLatin1Char('\r')) && !l.contains(QLatin1Char('\n')));
    return 0;
}
