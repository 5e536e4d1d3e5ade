#pragma once
// Which fonts stand for the MS font names the forms ask for, one side per
// platform (fonts_unix.cpp, fonts_win.cpp). Linux has no MS fonts: the IPA
// fonts always stand in. Windows uses the MS fonts where installed, else
// the IPA fonts that come with the program.
#include <QString>

// Called once, on the thread of the application object, before any
// drawing: makes the fonts shipped beside the program known where they are
// needed.
void LoadShippedFonts();

// Whether the system itself has the font of that MS name; asked once per
// name, on the same thread, right after LoadShippedFonts.
bool SystemHasFont(const QString &msName);
