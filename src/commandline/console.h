#pragma once
// The console of a command-line job, one side per platform (console_unix.cpp,
// console_win.cpp). melkova.exe is a window program: started from cmd.exe it
// has no console of its own and borrows the one it was started from.
#include <QString>
#include <cstdio>

// Once, first thing in main(): output and error reach the console (or the
// file or pipe they were sent to) from here on, in a form that shows
// Japanese right; on Windows the jobs are set to draw on the windows
// platform (see console_win.cpp).
void PrepareConsole();

// Writes `text` to `stream` (stdout or stderr) as the console reads it.
void WriteConsoleText(std::FILE *stream, const QString &text);
