// What a reader that honours encoding="Shift_JIS" makes of a file: glibc's
// strict SHIFT_JIS (JIS X 0208, no NEC or IBM extensions).
#include "support_fixture.h"

#include <iconv.h>
#include <vector>

bool DecodeDeclaredShiftJis(const QByteArray &bytes, QString *text)
{
    iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
    if (cd == iconv_t(-1))
        return false;
    std::vector<char> buf(size_t(bytes.size()) * 4 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *out = buf.data();
    size_t outLeft = buf.size();
    const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0)
        return false;
    if (text)
        *text = QString::fromUtf8(buf.data(), int(out - buf.data()));
    return true;
}
