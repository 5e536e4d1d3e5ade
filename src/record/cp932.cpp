#include "cp932.h"

#include <QHash>
#include <iconv.h>
#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// One converter per direction, opened once; the program is single-threaded
// but the lock keeps the state of iconv consistent should that change.
struct Converters {
    iconv_t toUtf8 = iconv_t(-1);
    iconv_t fromUtf8 = iconv_t(-1);
    std::mutex lock;
    Converters()
    {
        toUtf8 = iconv_open("UTF-8", "CP932");
        fromUtf8 = iconv_open("CP932", "UTF-8");
    }
};

Converters &converters()
{
    static Converters c;
    return c;
}

}  // namespace

QString DecodeCp932(const QByteArray &bytes)
{
    Converters &c = converters();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.toUtf8 == iconv_t(-1))
        return QString::fromLatin1(bytes);
    iconv(c.toUtf8, nullptr, nullptr, nullptr, nullptr);

    QString out;
    out.reserve(bytes.size());
    std::vector<char> buf(4096);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *o = buf.data();
        size_t oLeft = buf.size();
        size_t r = iconv(c.toUtf8, &in, &inLeft, &o, &oLeft);
        out += QString::fromUtf8(buf.data(), int(o - buf.data()));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a lead byte at the end): replace one byte
            // and go on, so that any input ends.
            out += QChar(0xFFFD);
            ++in;
            --inLeft;
            iconv(c.toUtf8, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

namespace {

QByteArray encodeWithIconv(const QString &text, QString *lost)
{
    if (lost)
        lost->clear();
    Converters &c = converters();
    std::lock_guard<std::mutex> guard(c.lock);
    QByteArray out;
    out.reserve(text.size() * 2);
    if (c.fromUtf8 == iconv_t(-1))
        return text.toLatin1();
    iconv(c.fromUtf8, nullptr, nullptr, nullptr, nullptr);

    // Encode one code point at a time only where needed: the fast path takes
    // the whole text, the slow path steps over what CP932 cannot hold.
    const QByteArray utf8 = text.toUtf8();
    std::vector<char> buf(4096);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    while (inLeft > 0) {
        char *o = buf.data();
        size_t oLeft = buf.size();
        size_t r = iconv(c.fromUtf8, &in, &inLeft, &o, &oLeft);
        out.append(buf.data(), int(o - buf.data()));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // Skip one UTF-8 sequence.
            unsigned char lead = static_cast<unsigned char>(*in);
            size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            len = qMin(len, inLeft);
            if (lost) {
                const QString ch = QString::fromUtf8(in, int(len));
                if (!lost->contains(ch))
                    *lost += ch;
            }
            out.append('?');
            in += len;
            inLeft -= len;
            iconv(c.fromUtf8, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Whether one character reads back as itself once written; remembered, as
// the same few characters come again and again.
bool readsBackAsItself(const QString &ch)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = known.constFind(ch);
        if (it != known.constEnd())
            return it.value();
    }
    const bool same = DecodeCp932(encodeWithIconv(ch, nullptr)) == ch;
    std::lock_guard<std::mutex> guard(lock);
    known.insert(ch, same);
    return same;
}

}  // namespace

QByteArray EncodeCp932(const QString &text, QString *lost)
{
    QByteArray out = encodeWithIconv(text, lost);
    if (!lost || DecodeCp932(out) == text)
        return out;
    // A few characters are folded onto others ("¥" onto "\", "‾" onto "~"):
    // written, but read back as something else. They count as lost too.
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len;
        // ASCII reads back as itself; only the others need a look.
        if (ch.at(0).unicode() < 0x80 || lost->contains(ch))
            continue;
        if (!readsBackAsItself(ch))
            *lost += ch;
    }
    return out;
}

bool CanEncodeCp932(const QString &text)
{
    QString lost;
    EncodeCp932(text, &lost);
    return lost.isEmpty();
}
