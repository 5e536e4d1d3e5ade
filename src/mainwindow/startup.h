#pragma once
class QWidget;
// Builds and shows the main window FrmMelkoMa after the start-up sequence.
// Returns the window (owned by the caller).
QWidget *StartMainWindow();
