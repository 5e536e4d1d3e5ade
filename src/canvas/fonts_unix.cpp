#include "fonts_platform.h"

// The IPA fonts are installed with the package; fontconfig finds them.
void LoadShippedFonts() {}

bool SystemHasFont(const QString &)
{
    return false;
}
