#include "console.h"

#include <windows.h>
#include <cstdlib>

namespace {
UINT previousOutputCodePage = 0;

void restoreCodePage()
{
    if (previousOutputCodePage)
        SetConsoleOutputCP(previousOutputCodePage);
}

bool hasHandle(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}
}  // namespace

void PrepareConsole()
{
    // Sent to a file or a pipe (melkova --xml … > log.txt): the handles are
    // there already. Otherwise take the console of cmd.exe, if any.
    if (!hasHandle(STD_OUTPUT_HANDLE) || !hasHandle(STD_ERROR_HANDLE)) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (!hasHandle(STD_OUTPUT_HANDLE))
                std::freopen("CONOUT$", "w", stdout);
            if (!hasHandle(STD_ERROR_HANDLE))
                std::freopen("CONOUT$", "w", stderr);
        }
    }
    // The jobs write UTF-8 (Qt's text streams do): the console shows it as
    // such while the program runs, and gets its own code page back at the end.
    const UINT current = GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        previousOutputCodePage = current;
        std::atexit(restoreCodePage);
    }
}

void WriteConsoleText(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}
