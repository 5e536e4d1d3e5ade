/*
 * Reads the version resource of the running program file into a ProgramVersion. The whole resource
 * is loaded into one memory block, and the numbers, the language list and the texts are then
 * looked up inside it. The lookups return pointers into that block, so it must outlive their use.
 */
#include "versioninfo.h"

#include <windows.h>
#include <vector>

namespace {
QString stringValue(const std::vector<BYTE> &block, const std::wstring &translation, const wchar_t *name)
{
    const std::wstring path = L"\\StringFileInfo\\" + translation + L"\\" + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value || length == 0)
        return QString();
    const auto *text = static_cast<const wchar_t *>(value);
    // The length counts the terminating zero.
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return QString::fromWCharArray(text, int(length));
}
}  // namespace

bool ReadProgramFileVersion(ProgramVersion &version)
{
    wchar_t file[MAX_PATH * 4];
    // A path that does not fit is cut and the buffer size returned, so a result that large counts
    // as failure.
    const DWORD n = GetModuleFileNameW(nullptr, file, DWORD(std::size(file)));
    if (n == 0 || n >= std::size(file))
        return false;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0)
        return false;  // a program file without version information (the tests)
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(file, 0, size, block.data()))
        return false;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedLength = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedLength) || !fixed)
        return false;
    version.Major = int(HIWORD(fixed->dwFileVersionMS));
    version.Minor = int(LOWORD(fixed->dwFileVersionMS));
    // The fourth number is the revision (1.0.0.15 is "1.0.0015").
    version.Revision = int(LOWORD(fixed->dwFileVersionLS));

    // The texts of the first language the file names (Japanese, code page
    // 1200, as melkova.rc writes them).
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation *translations = nullptr;
    UINT translationsLength = 0;
    // Used when the file lists no language. Language 0x0411 with code page 1200 (0x04b0) gives
    // this same key.
    std::wstring key = L"041104b0";
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations),
                       &translationsLength)
        && translations && translationsLength >= sizeof(Translation))
        key = QString::asprintf("%04x%04x", translations[0].language, translations[0].codePage).toStdWString();
    const struct {
        const wchar_t *name;
        QString *field;
    } texts[] = {{L"ProductName", &version.ProductName},
                 {L"FileDescription", &version.FileDescription},
                 {L"CompanyName", &version.CompanyName},
                 {L"LegalCopyright", &version.Copyright}};
    // A text missing from the resource leaves the value already in the record.
    for (const auto &t : texts) {
        const QString value = stringValue(block, key, t.name);
        if (!value.isEmpty())
            *t.field = value;
    }
    return true;
}
