#include "console.h"

#include <QtGlobal>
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
    // The jobs (--pdf, --deliver) draw pages on several threads at once.
    // Qt's offscreen platform draws text with its FreeType engine, which
    // crashed doing so on Windows (about one run in five under Wine); the
    // windows platform needs no display here and gives the same pages, so
    // the jobs run on it unless the user names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows");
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
