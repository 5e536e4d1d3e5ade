#pragma once
// The program's one printer and the canvas that draws on it.
//
// The printer runs at 600 dpi (an office printer's resolution), so that
// DrawWidth, which counts printer dots, gives the frame widths the settings
// mean: 2 dots = 0.085 mm, 4 dots = 0.17 mm.
//
// Every page is a print job of its own: the first drawing operation of a page
// begins the job, EndDoc ends it. When the job cannot begin (no printer
// installed, the printer not reachable, an output file that cannot be
// written) the page's drawing is dropped and EndDoc returns false with
// ErrorText() telling why, so the caller can tell the user. The same holds
// when the job handed over was refused. Whether the queue is there and takes
// jobs at all is asked by the print run (printjobs.h), once before its first
// job and once after its last, not for every page.
//
// Threads: the printer and its canvas belong to the program's thread, except
// while a PrintRun prints on them: then they are its worker's until the run
// has finished, and the program's thread leaves them alone (the run blocks
// every window meanwhile).
#include "canvas/canvas.h"
#include "canvas/paper.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// Created on first use; the printer settings window and the printer choice
// change its printer, paper and orientation. Made once, safely from any
// thread; belongs to the program's thread (a debug build asserts it).
QPrinter &ProgramPrinter();

// Asking the print system is slow (with a print server, about as long as the
// rest of the start), so the start leaves the printer's set-up to a worker.
// `finish` waits for that worker and makes its result effective; it runs on
// the program's thread at the printer's first use, or when
// FinishProgramPrinterSetUp is called, whichever comes first, and only once.
void DeferProgramPrinterSetUp(std::function<void()> finish);
void FinishProgramPrinterSetUp();
// The printer as it is, without finishing a deferred set-up: for the set-up
// worker alone, while the program's thread leaves the printer to it.
QPrinter &ProgramPrinterForSetUp();

// True when the program's printer can print at all (a system printer, or a
// test's output file). Without any printer Qt falls back to PDF output with
// no file name, which cannot print.
bool ProgramPrinterUsable();

class PrinterCanvas;
PrinterCanvas &ProgramPrinterCanvas();

class PrinterCanvas : public Canvas {
public:
    explicit PrinterCanvas(QPrinter &printer);
    ~PrinterCanvas() override;

    float Width() const override;   // paper in twips
    float Height() const override;

    // The printable area is re-read from the printer when a page begins and
    // on SetScaleMode; call this after changing the printer's paper.
    void RefreshGeometry();

    void Cls() override {}
    bool EndDoc() override;
    QString ErrorText() const override { return m_error; }
    bool PageActive() const;  // a job has begun and not yet ended

    // Whether the printer's queue is there and takes jobs (else ErrorText()
    // says why); always true for file output.
    bool QueueTakesJobs();
    // The queue's name, or the file the jobs go to.
    QString QueueName() const;

protected:
    QRectF drawableDeviceRect() const override;
    double dotsPerInch() const override;
    const QPaintDevice *metricDevice() const override;  // the printer itself
    double metricDpi() const override;
    void output(const DrawnItem &item) override;

private:
    friend PrinterCanvas &ProgramPrinterCanvas();
    bool beginPage();

    QPrinter &m_printer;
    // The program printer's canvas follows the tests' output routing and
    // counts its jobs; a canvas on a printer of its own (a PDF drawn on a
    // worker thread) touches nothing shared.
    bool m_routed = false;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;  // the page's job could not begin
    QString m_error;
    QRectF m_drawable;
};

// The canvas the print commands draw on: the program's printer, unless a test
// has put a stand-in in its place.
Canvas &PrinterTarget();
PrinterCanvas &ProgramPrinterCanvas();
// Tests: draw "printed" pages on `canvas` (e.g. a RecordingCanvas) instead of
// the printer; nullptr restores the printer.
void SetPrinterTargetForTests(Canvas *canvas);

// Tests: route the printer's jobs to PDF files. When `path` contains "%1" it
// is replaced by the job number (1, 2, …), so each job keeps its own file;
// otherwise every job overwrites the one file. An empty path returns the
// printer to the system printer. A path in a folder that cannot be written
// makes the jobs fail, as an unreachable printer does.
void SetPrinterOutputFile(const QString &path);
QString PrinterOutputFile();

// Jobs ended successfully since the last reset, and the files they went to
// (file output only).
int PrintedJobCount();
QStringList PrintedJobFiles();
void ResetPrintedJobs();
