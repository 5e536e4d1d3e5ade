#include "cp932.h"
#include "cp932_codec.h"

#include <windows.h>
#include <atomic>

// Code page 932 of the system, one character at a time, each answer kept.
// The system's table and glibc's "CP932" (which the Linux build and every
// file written so far went through) differ in a few places; where they do,
// the program keeps glibc's answer, so that a file reads and writes the
// same on either system.

namespace {

constexpr UINT CodePage = 932;

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The character of one single byte or one pair; 0 when the code page has
// none. Kept once asked: entry 0 unknown, else the character + 1.
std::atomic<quint32> decoded[0x10000];

char16_t decodeOne(const char *bytes, int length)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    // glibc reads 80 as no character (the system takes it as U+0080).
    if (length == 1 && lead == 0x80)
        return 0;
    const quint32 key = length == 1 ? lead : (quint32(lead) << 8 | static_cast<unsigned char>(bytes[1]));
    const quint32 known = decoded[key].load(std::memory_order_relaxed);
    if (known)
        return char16_t(known - 1);
    wchar_t out[2] = {0, 0};
    const int n = MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes, length, out, 2);
    const char16_t ch = n == 1 ? char16_t(out[0]) : 0;
    decoded[key].store(quint32(ch) + 1, std::memory_order_relaxed);
    return ch;
}

// Where glibc writes a character the system refuses (or the reverse): the
// bytes glibc writes, 0 for none.
struct Difference {
    char16_t ch;
    quint16 bytes;
};
const Difference Differences[] = {
    {0x0080, 0},      {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x005C}, {0x00AC, 0x81CA},
    {0x2014, 0x815C}, {0x2016, 0x8161}, {0x203E, 0x007E}, {0x2212, 0x817C}, {0x301C, 0x8160},
    {0xF8F0, 0},      {0xF8F1, 0},      {0xF8F2, 0},      {0xF8F3, 0},
};

// The bytes of one character: entry 0 unknown, else 1 + (0 for none, a
// single byte, or lead << 8 | trail).
std::atomic<quint32> encoded[0x10000];

quint16 encodeOne(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    const quint32 known = encoded[ch].load(std::memory_order_relaxed);
    if (known)
        return quint16(known - 1);
    quint16 bytes = 0;
    bool differs = false;
    for (const Difference &d : Differences)
        if (d.ch == ch) {
            bytes = d.bytes;
            differs = true;
        }
    if (!differs && !QChar::isSurrogate(ch)) {
        const wchar_t in = wchar_t(ch);
        char out[2];
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, &in, 1, out, 2, nullptr, &usedDefault);
        if (!usedDefault && n == 1)
            bytes = static_cast<unsigned char>(out[0]);
        else if (!usedDefault && n == 2)
            bytes = quint16(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    }
    encoded[ch].store(quint32(bytes) + 1, std::memory_order_relaxed);
    return bytes;
}

}  // namespace

QString DecodeCp932(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const char *p = bytes.constData();
    const int n = int(bytes.size());
    for (int i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        const int length = isLeadByte(b) ? 2 : 1;
        const char16_t ch = (i + length <= n) ? decodeOne(p + i, length) : 0;
        if (ch) {
            out += QChar(ch);
            i += length;
        } else {
            // As glibc: one byte becomes U+FFFD and the next is read afresh.
            out += QChar(0xFFFD);
            ++i;
        }
    }
    return out;
}

QByteArray EncodeCp932Bytes(const QString &text, const std::function<void(const QString &)> &lost)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // Nothing beyond the first plane is in CP932.
            if (lost)
                lost(text.mid(i, 2));
            out += '?';
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            // Half a pair: written as '?' like any text turned into UTF-8
            // first; EncodeCp932 finds it does not read back.
            out += '?';
            continue;
        }
        const quint16 bytes = encodeOne(c.unicode());
        if (bytes == 0 && c.unicode() != 0) {
            if (lost)
                lost(QString(c));
            out += '?';
        } else if (bytes > 0xFF) {
            out += char(bytes >> 8);
            out += char(bytes & 0xFF);
        } else {
            out += char(bytes);
        }
    }
    return out;
}
