#pragma once
// What the data sheet and the results list share around a printed page:
// ending the page's job and telling the user when it failed, and the paper
// check.
#include <QString>

#include "canvas/paper.h"
#include "widgets/prompt.h"

class Canvas;
class QWidget;

// Ends the page drawn on `printer` (its print job). When the page could not
// be printed, says why in a message box with the window's caption and icon
// and returns false.
bool EndPrintedPage(QWidget *parent, Canvas &printer, const QString &caption, Prompt::Icon icon);

// "用紙設定をしてください(Ａ４縦)。" unless the codes are A4 portrait.
void AskForA4PortraitUnless(QWidget *parent, int paperSizeCode, int orientationCode, const QString &caption);
