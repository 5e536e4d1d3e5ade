#pragma once
#include <QString>
#include <QStringList>
struct ProgramPlaces;
class QWidget;

// Before the application object is made: begins setting up the system's
// font configuration on a worker, which the main window waits for before its
// first text.
void StartFontWarmUp();

// The program's own set-up of the application, before any window: its name
// (which names the user's configuration folder), Qt's own dialogs in
// Japanese, the stand-ins for the Japanese system fonts. Tests run it too.
// True when Qt's Japanese translations were found.
bool PrepareApplication();

// Builds and shows the main window FrmMelkoMa after the start-up sequence,
// with the program's files where ChoosePlaces puts them. Returns the window
// (owned by the caller).
QWidget *StartMainWindow();

// The same with a given program folder (ending in "/"): the settings and
// history files are read there and written there at exit.
QWidget *StartMainWindowIn(const QString &programFolder, bool show = true);
QWidget *StartMainWindowAt(const ProgramPlaces &places, bool show = true);

// Opens a test file in the started main window, as Open does with the file
// chosen in its dialog. False when the file could not be read.
bool OpenAtStart(QWidget *mainWindow, const QString &path);
