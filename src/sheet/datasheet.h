#pragma once
#include <functional>

class QWidget;
class Canvas;
struct SheetPaper;

// "データシート(&D)": opens (or brings forward) the data-sheet preview of the
// record in the main window.
void OpenDataSheet(QWidget *owner);

// The main window's readings grid is redisplayed after the preview opens;
// the main window installs its RefreshGrid here.
void SetDataSheetGridRefresh(std::function<void()> refresh);

// The paper of a printer canvas as the sheet needs it, read the way the
// preview reads it: paper and printable area in twips, then in millimetres.
// Leaves the canvas in millimetres.
SheetPaper PaperOf(Canvas &printer);
// True for A4 portrait (paper size 9, orientation 1).
bool IsA4Portrait(const SheetPaper &paper);
