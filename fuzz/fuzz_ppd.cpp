// A printer's description as the print service hands it out: the input
// slots it offers and its default slot. Whatever it holds, the program keeps
// only source codes it knows, each once, and a default among them or the
// automatic feed.
#include "support.h"

#include "printing/papercodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char *>(data), int(size)).split(QLatin1Char('\n'));
    const PrinterSlots slots_ = SlotsFromDescription(lines);
    FUZZ_CHECK(!slots_.Codes.isEmpty());
    const QList<int> known = PaperSourceListCodes();
    for (int i = 0; i < slots_.Codes.size(); ++i) {
        FUZZ_CHECK(known.contains(slots_.Codes[i]) || slots_.Codes[i] == PaperSourceAuto);
        FUZZ_CHECK(slots_.Codes.indexOf(slots_.Codes[i]) == i);
        FUZZ_CHECK(!InputSlotKeyword(slots_.Codes[i]).isEmpty());
    }
    FUZZ_CHECK(slots_.DefaultCode == PaperSourceUnknown || known.contains(slots_.DefaultCode)
               || slots_.DefaultCode == PaperSourceAuto);
    for (const QString &l : lines)
        (void)PaperSourceCodeForSlot(l.trimmed());
    return 0;
}
