#pragma once
// What the data sheet and the results list share around printed pages:
// printing the page shown, printing all pages on a worker with a progress
// window and a cancel, telling the user what went wrong, and the paper
// check.
#include <QString>
#include <functional>

#include "canvas/paper.h"
#include "printing/printjobs.h"
#include "widgets/prompt.h"

class Canvas;
class QDialog;
class QWidget;

// Who prints and how its messages look.
struct PrintCommand {
    QWidget *Parent = nullptr;
    QString Caption;  // of the message boxes: "データシート印刷メッセージ"
    QString Title;    // of the progress window: "データシート印刷"
    Prompt::Icon Symbol = Prompt::Icon::None;
};

// Prints the one page `draw` draws (as page 1) on `printer`, on this thread.
// When it could not be printed, says why in a message box and returns false.
bool PrintShownPage(const PrintCommand &command, Canvas &printer, const DrawPrintedPageFn &draw);

// Prints pages 1 to `pageCount` on a worker (printjobs.h), one job each;
// `draw` must own everything it reads. Meanwhile no window takes input but
// the progress window, which shows once the run takes longer than
// PrintProgressDelayMs, with the page, the queue and a cancel button. At the
// end the user is told of a cancel or a failure (the page refused, the pages
// sent), then `done` runs. Returns false, doing nothing, while another run
// prints.
bool PrintAllPagesOnWorker(const PrintCommand &command, Canvas &printer, int pageCount, DrawPrintedPageFn draw,
                           std::function<void(const PrintOutcome &)> done = {});

constexpr int PrintProgressDelayMs = 500;
// The progress window of the run printing now, once it is shown; else nullptr.
QDialog *PrintProgressWindow();

// What the user is told of a run: empty when every page was handed over.
QString PrintOutcomeText(const PrintOutcome &outcome);

// "用紙設定をしてください(Ａ４縦)。" unless the codes are A4 portrait.
void AskForA4PortraitUnless(QWidget *parent, int paperSizeCode, int orientationCode, const QString &caption);
