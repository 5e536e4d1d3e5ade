#pragma once
// Printing a document of many pages, one print job a page. The printer's
// queue is asked once before the first job and once after the last; each
// job's own answer is looked at as it is handed over, so a refused job is
// known with its page. A long document is printed on a worker thread of its
// own (PrintRun), so that the windows go on answering; a cancel takes effect
// between two jobs, never inside one.
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class Canvas;
class QThread;

// Draws page `page` (1 to the page count) on the canvas; the caller ends it.
// For a PrintRun it runs on the worker: it may only read what it owns (a
// copy of the test or list taken when the run began) and the canvas.
using DrawPrintedPageFn = std::function<void(Canvas &canvas, int page)>;

struct PrintOutcome {
    int PageCount = 0;
    int SentPages = 0;       // jobs handed over, pages 1 to SentPages
    int FailedPage = 0;      // the page whose job was refused or could not begin; 0 none
    bool Cancelled = false;  // stopped by the user before page SentPages + 1
    // Why nothing, or not everything, was printed (the canvas's text): the
    // queue refused or was missing before the first job (FailedPage 0 and
    // SentPages 0), page FailedPage's job failed, or the queue had gone or
    // stopped taking jobs after the last.
    QString Error;
    bool Complete() const { return !Cancelled && Error.isEmpty() && SentPages == PageCount; }
};

// Prints pages 1 to `pageCount` on `printer` in order, each ended by EndDoc
// (its own job), on the calling thread. After each job handed over,
// `afterJob(page)` is called and may return false to stop before the next. The first
// failed job ends the run: later pages would leave a gap in the printout.
PrintOutcome PrintPages(Canvas &printer, int pageCount, const DrawPrintedPageFn &draw,
                        const std::function<bool(int page)> &afterJob = {});

// The queue a canvas prints to, as the user knows it ("PDF"); a test's
// output file; empty for a stand-in canvas.
QString PrintTargetName(Canvas &printer);

// One document printed on a worker thread. Made, started and deleted on the
// program's thread, one at a time (Active()). While it runs, the printer
// canvas it was given, and the program's printer behind it, belong to the
// worker: the program's thread must not draw on it, change it or ask it
// anything until finished() has been delivered.
class PrintRun : public QObject {
    Q_OBJECT
public:
    PrintRun(Canvas &printer, int pageCount, DrawPrintedPageFn draw, QObject *parent = nullptr);
    ~PrintRun() override;  // waits for the worker, should it still run

    // The run in progress, from start() until finished() was delivered.
    static PrintRun *Active();

    int PageCount() const { return m_pageCount; }
    void start();
    // Any thread: no further job begins once the one being printed is
    // handed over.
    void cancel() { m_cancel.store(true); }
    bool cancelRequested() const { return m_cancel.load(); }
    bool running() const { return m_thread != nullptr; }
    // Blocks until the worker has ended (finished() still follows).
    void wait();
    // Once finished() has been delivered.
    const PrintOutcome &outcome() const { return m_outcome; }

    // Tests: `hook` sees every run on the program's thread just before its
    // worker starts, to connect to pageSent directly; empty removes it.
    static void SetStartHookForTests(std::function<void(PrintRun &)> hook);

signals:
    // Emitted on the worker after page `page`'s job was handed over; a
    // receiver on the program's thread gets it queued. A test may connect
    // directly to act exactly between two jobs.
    void pageSent(int page, int pageCount);
    // On the program's thread, once the worker has ended.
    void finished();

private:
    void workerEnded();

    Canvas &m_printer;
    const int m_pageCount;
    DrawPrintedPageFn m_draw;
    std::atomic<bool> m_cancel{false};
    QThread *m_thread = nullptr;
    PrintOutcome m_outcome;
};
