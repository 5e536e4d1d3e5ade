#include "cp932.h"
#include "cp932_codec.h"

#include <iconv.h>
#include <cerrno>
#include <vector>

namespace {

// One converter per direction and thread, opened once: a converter keeps
// state between calls, and the files of a delivery are encoded and the
// test files of its list decoded on several threads at once.
struct Converters {
    iconv_t toUtf8 = iconv_t(-1);
    iconv_t fromUtf8 = iconv_t(-1);
    Converters()
    {
        toUtf8 = iconv_open("UTF-8", "CP932");
        fromUtf8 = iconv_open("CP932", "UTF-8");
    }
    ~Converters()
    {
        if (toUtf8 != iconv_t(-1))
            iconv_close(toUtf8);
        if (fromUtf8 != iconv_t(-1))
            iconv_close(fromUtf8);
    }
    Converters(const Converters &) = delete;
    Converters &operator=(const Converters &) = delete;
};

Converters &converters()
{
    thread_local Converters c;
    return c;
}

}  // namespace

QString DecodeCp932(const QByteArray &bytes)
{
    Converters &c = converters();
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

// Bytes of UTF-8 in one call to iconv. glibc converts a call's input in
// steps, and on a character it cannot hold it converts the call's input
// again up to that character: a whole text per call would make a text full
// of such characters cost its length squared. Short slices keep each
// failure cheap; a slice ends on a character boundary.
constexpr size_t EncodeSlice = 64;

size_t sliceLength(const char *in, size_t left)
{
    if (left <= EncodeSlice)
        return left;
    size_t n = EncodeSlice;
    while (n > 0 && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80)
        --n;
    return n > 0 ? n : left;
}

}  // namespace

QByteArray EncodeCp932Bytes(const QString &text, const std::function<void(const QString &)> &lost)
{
    Converters &c = converters();
    QByteArray out;
    out.reserve(text.size() * 2);
    if (c.fromUtf8 == iconv_t(-1))
        return text.toLatin1();
    iconv(c.fromUtf8, nullptr, nullptr, nullptr, nullptr);

    const QByteArray utf8 = text.toUtf8();
    char buf[EncodeSlice * 4];
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    while (inLeft > 0) {
        size_t slice = sliceLength(in, inLeft);
        const size_t sliceStart = slice;
        char *o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(c.fromUtf8, &in, &slice, &o, &oLeft);
        out.append(buf, int(o - buf));
        inLeft -= sliceStart - slice;
        if (r == size_t(-1) && errno != E2BIG) {
            // Skip one UTF-8 sequence.
            unsigned char lead = static_cast<unsigned char>(*in);
            size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            len = qMin(len, inLeft);
            if (lost)
                lost(QString::fromUtf8(in, int(len)));
            out.append('?');
            in += len;
            inLeft -= len;
            iconv(c.fromUtf8, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}
