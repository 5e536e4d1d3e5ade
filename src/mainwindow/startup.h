#pragma once
#include <QString>
class QWidget;
// Builds and shows the main window FrmMelkoMa after the start-up sequence.
// Returns the window (owned by the caller).
QWidget *StartMainWindow();

// The same with a given program folder (ending in "/"): the settings and
// history files are read there and written there at exit.
QWidget *StartMainWindowIn(const QString &programFolder, bool show = true);
