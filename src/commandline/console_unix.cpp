#include "console.h"

// A Linux program has its terminal already, in the locale's encoding.
void PrepareConsole() {}

void WriteConsoleText(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}
