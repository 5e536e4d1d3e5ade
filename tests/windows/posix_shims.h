#pragma once
// Included first into every test program built for Windows: the few POSIX
// calls the tests make that mingw-w64 lacks, each with the meaning the
// tests rely on.
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

// No Windows user is root: the permission tests run, and the folder
// permission bits they set do not stop a Windows program (they skip or
// fail there with the reason in their own message).
inline int geteuid()
{
    return 1000;
}

// The C library's own reader in the "C" locale: glibc's strtod is correctly
// rounded, and so is std::from_chars; msvcrt's strtod is not always.
using locale_t = int;
constexpr int LC_ALL_MASK = 0;
inline locale_t newlocale(int, const char *, locale_t)
{
    return 1;
}
inline void freelocale(locale_t) {}
inline double strtod_l(const char *s, char **end, locale_t)
{
    const char *p = s;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    double v = 0;
    const std::from_chars_result r = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
    if (r.ptr == p) {
        if (end)
            *end = const_cast<char *>(s);
        return 0;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // Too large: infinity; too small: zero, as strtod gives them.
        const bool large = [p, &r] {
            const char *e = p;
            while (e < r.ptr && *e != 'e' && *e != 'E')
                ++e;
            return e == r.ptr || e[1] != '-';
        }();
        v = large ? HUGE_VAL : 0.0;
        errno = ERANGE;
    }
    if (end)
        *end = const_cast<char *>(r.ptr);
    return negative ? -v : v;
}
