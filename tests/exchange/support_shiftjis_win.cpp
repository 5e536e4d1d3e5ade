// What a reader that honours encoding="Shift_JIS" makes of a file, as glibc's
// strict SHIFT_JIS reads it on Linux: JIS X 0208 through code page 932 with
// the NEC and IBM extension rows and the user area refused, and the few
// characters where Shift_JIS and code page 932 differ taken as Shift_JIS has them.
#include "support_fixture.h"

#include <windows.h>

namespace {
bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

bool isExtension(unsigned char lead)
{
    return lead == 0x87 || lead == 0xED || lead == 0xEE;
}

struct Differing {
    quint16 bytes;
    char16_t ch;
};
const Differing ShiftJisOwn[] = {
    {0x5C, 0x00A5},   {0x7E, 0x203E},   {0x815F, 0x005C}, {0x8160, 0x301C}, {0x8161, 0x2016},
    {0x817C, 0x2212}, {0x8191, 0x00A2}, {0x8192, 0x00A3}, {0x81CA, 0x00AC},
};
}  // namespace

bool DecodeDeclaredShiftJis(const QByteArray &bytes, QString *text)
{
    QString out;
    const int n = int(bytes.size());
    for (int i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const int length = isLead(b) ? 2 : 1;
        if (i + length > n || (length == 1 && b >= 0x80 && (b < 0xA1 || b > 0xDF)) || (length == 2 && isExtension(b)))
            return false;
        const quint16 code = length == 1 ? b : quint16(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
        char16_t ch = 0;
        for (const Differing &d : ShiftJisOwn)
            if (d.bytes == code)
                ch = d.ch;
        if (!ch) {
            wchar_t w[2];
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData() + i, length, w, 2) != 1)
                return false;
            ch = char16_t(w[0]);
        }
        out += QChar(ch);
        i += length;
    }
    if (text)
        *text = out;
    return true;
}
