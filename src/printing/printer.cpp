/*
 * Holds one lazily made printer and a canvas that turns drawing calls into print jobs. Drawing
 * reaches output(), which opens a job through beginPage() when none is open; EndDoc() closes it,
 * reports the result and, on the routed canvas, counts it. A shared routing record can send that
 * canvas's jobs to PDF files or put another canvas in its place. ProgramPrinter() first runs a
 * pending set-up, so its callers see the chosen printer, while set-up code on a worker goes
 * through ProgramPrinterForSetUp().
 */
#include "printer.h"
#include "printqueue.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QCoreApplication>
#include <QThread>

#include <functional>

namespace {

// There is no lock here: EndDoc() changes the count and the file list on a print run's worker, so
// read them once the run has ended.
struct PrinterRouting {
    QString outputFile;  // tests: jobs go to PDF files
    int jobCount = 0;
    QStringList jobFiles;
    Canvas *target = nullptr;
};

PrinterRouting &routing()
{
    static PrinterRouting r;
    return r;
}

// With "out%1.pdf" and job 3 this gives "out3.pdf"; a pattern without "%1" comes back unchanged,
// so successive jobs share one file.
QString jobFileName(const QString &pattern, int job)
{
    QString name = pattern;
    if (name.contains(QLatin1String("%1")))
        name.replace(QLatin1String("%1"), QString::number(job));
    return name;
}

std::function<void()> &pendingSetUp()
{
    static std::function<void()> finish;
    return finish;
}

// Before an application object exists there is no thread to compare with, so any thread counts as
// the program's.
bool onProgramThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}  // namespace

void DeferProgramPrinterSetUp(std::function<void()> finish)
{
    // A set-up still waiting is run before the new one takes its place, otherwise its result would
    // be lost.
    FinishProgramPrinterSetUp();
    pendingSetUp() = std::move(finish);
}

void FinishProgramPrinterSetUp()
{
    // On another thread this returns silently and leaves the set-up pending for the program's
    // thread.
    if (!onProgramThread() || !pendingSetUp())
        return;
    // Taken out first: the set-up itself uses the printer.
    const std::function<void()> finish = std::move(pendingSetUp());
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // a nested call from finish() could run it again.
    pendingSetUp() = nullptr;
    finish();
}

QPrinter &ProgramPrinter()
{
    Q_ASSERT_X(onProgramThread(), "ProgramPrinter", "the program's printer belongs to the program's thread");
    FinishProgramPrinterSetUp();
    return ProgramPrinterForSetUp();
}

QPrinter &ProgramPrinterForSetUp()
{
    // Made once by whichever comes first, the program's thread or the
    // start's printer-choice worker. Never destroyed: it must outlive every
    // window that prints, and a printer torn down after the application
    // object is gone can crash.
    static QPrinter *const printer = [] {
        auto *p = new QPrinter(QPrinter::PrinterResolution);
        p->setResolution(ProgramPrinterResolution);
        p->setFullPage(false);
        p->setDocName(QStringLiteral("Melkova"));
        return p;
    }();
    return *printer;
}

bool ProgramPrinterUsable()
{
    QPrinter &p = ProgramPrinter();
    if (!routing().outputFile.isEmpty())
        return true;
    return !(p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty());
}

// ---------------------------------------------------------------- PrinterCanvas

PrinterCanvas::PrinterCanvas(QPrinter &printer)
    : m_printer(printer)
{
    RefreshGeometry();
    ResetScale();
}

PrinterCanvas::~PrinterCanvas()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PrinterCanvas::PageActive() const
{
    return m_painter && m_painter->isActive();
}

void PrinterCanvas::RefreshGeometry()
{
    // The geometry stays frozen while a page is open, so all items of one page are placed against
    // the same area.
    if (PageActive())
        return;
    // The printer choice may have reset the resolution with a new printer.
    if (m_printer.resolution() != ProgramPrinterResolution)
        m_printer.setResolution(ProgramPrinterResolution);
    const QRectF mm = m_printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Dots per millimetre: at 600 dpi this is about 23.62, so a printable width of 200 mm becomes
    // about 4724 dots. The rectangle starts at 0,0 because, with full-page mode off, the painter's
    // origin is the corner of the printable area.
    const double px = m_printer.resolution() / 25.4;
    m_drawable = QRectF(0, 0, mm.width() * px, mm.height() * px);
}

QRectF PrinterCanvas::drawableDeviceRect() const
{
    if (!PageActive())
        const_cast<PrinterCanvas *>(this)->RefreshGeometry();
    return m_drawable;
}

double PrinterCanvas::dotsPerInch() const
{
    return m_printer.resolution();
}

const QPaintDevice *PrinterCanvas::metricDevice() const
{
    return &m_printer;
}

double PrinterCanvas::metricDpi() const
{
    return m_printer.resolution();
}

// Measures the whole sheet, margins included, unlike m_drawable: A4's 210 mm give about 11906
// twips.
float PrinterCanvas::Width() const
{
    return float(MillimetresToTwips(m_printer.pageLayout().fullRect(QPageLayout::Millimeter).width()));
}

float PrinterCanvas::Height() const
{
    return float(MillimetresToTwips(m_printer.pageLayout().fullRect(QPageLayout::Millimeter).height()));
}

bool PrinterCanvas::beginPage()
{
    // An empty record stands in for the shared one, so a canvas that is not routed takes the
    // printer's own output settings.
    static const PrinterRouting unrouted;
    const PrinterRouting &r = m_routed ? routing() : unrouted;
    if (!r.outputFile.isEmpty()) {
        // The count grows when a job ends well, so a failed job's number is used again by the next
        // attempt.
        const QString file = jobFileName(r.outputFile, r.jobCount + 1);
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(file);
        if (!QFileInfo(file).absoluteDir().exists()) {
            m_error = QStringLiteral("印刷を開始できません。\n%1").arg(file);
            return false;
        }
    } else if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
        // No printer installed: Qt has fallen back to PDF output with
        // nowhere to write it.
        m_error = QStringLiteral("プリンタが見つかりません。");
        return false;
    }
    RefreshGeometry();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_painter.reset();
        const QString where = m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName()
                                                                             : m_printer.printerName();
        m_error = QStringLiteral("印刷を開始できません。\n%1").arg(where);
        return false;
    }
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_error.clear();
    return true;
}

QString PrinterCanvas::QueueName() const
{
    const PrinterRouting &r = routing();
    if (m_routed && !r.outputFile.isEmpty())
        return jobFileName(r.outputFile, r.jobCount + 1);
    return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : m_printer.printerName();
}

bool PrinterCanvas::QueueTakesJobs()
{
    // The routing is checked as well as the format, because beginPage() switches the printer to
    // PDF and before the first page it may still be native.
    if (m_printer.outputFormat() != QPrinter::NativeFormat || (m_routed && !routing().outputFile.isEmpty()))
        return true;
    const QString name = m_printer.printerName();
    switch (PrintQueueState(name)) {
    case QueueState::Accepting:
        return true;
    case QueueState::Rejecting:
        m_error = QStringLiteral("プリンタが印刷を受け付けていません。\n%1").arg(name);
        return false;
    case QueueState::Missing:
        break;
    }
    m_error = QStringLiteral("プリンタが見つかりません。\n%1").arg(name);
    return false;
}

void PrinterCanvas::output(const DrawnItem &item)
{
    // After a failed start the rest of the page is dropped here, without trying to begin again for
    // each item, until EndDoc() clears the flag.
    if (m_failed)
        return;
    if (!PageActive()) {
        // Copied before beginPage(), which refreshes m_drawable; the difference shows whether the
        // item's device coordinates are stale.
        const QRectF before = m_drawable;
        if (!beginPage()) {
            m_failed = true;
            return;
        }
        if (before != m_drawable) {
            // The paper changed since the item was measured: place it anew.
            DrawnItem moved = item;
            moved.devA = ToDevice(item.x1, item.y1);
            moved.devB = item.kind == DrawnItem::CircleItem ? moved.devA : ToDevice(item.x2, item.y2);
            // Overwrites the copied device points in place, so devPoints must already hold an
            // entry for each of the item's points.
            for (qsizetype i = 0; i < item.points.size(); ++i)
                moved.devPoints[i] = ToDevice(float(item.points[i].x()), float(item.points[i].y()));
            RenderItem(*m_painter, moved, dotsPerInch());
            return;
        }
    }
    RenderItem(*m_painter, item, dotsPerInch());
}

bool PrinterCanvas::EndDoc()
{
    if (m_failed) {
        // Clearing the flag lets the next page try a new job; m_error is kept so the caller can
        // still read the reason.
        m_failed = false;
        return false;
    }
    if (!PageActive())
        return true;  // nothing drawn: no job
    const bool native = m_printer.outputFormat() == QPrinter::NativeFormat;
    bool ok = m_painter->end();
    m_painter.reset();
    // Qt does not look whether the scheduler took the job.
    if (ok && native && PrintSystemRefusedLastRequest()) {
        m_error = QStringLiteral("印刷できませんでした。\n%1").arg(m_printer.printerName());
        return false;
    }
    if (!ok) {
        m_error = QStringLiteral("印刷できませんでした。");
        return false;
    }
    if (!m_routed)
        return true;
    PrinterRouting &r = routing();
    ++r.jobCount;
    // Without "%1" in the path the same name is added once per job, so the list can hold
    // duplicates.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        r.jobFiles.append(m_printer.outputFileName());
    return true;
}

// ---------------------------------------------------------------- routing

PrinterCanvas &ProgramPrinterCanvas()
{
    Q_ASSERT_X(onProgramThread(), "ProgramPrinterCanvas", "the printer's canvas belongs to the program's thread");
    static PrinterCanvas *const canvas = [] {
        // ProgramPrinter() may run the pending set-up while this static is still being
        // initialised, so a set-up must not ask for this canvas itself: re-entering the
        // initialisation is undefined.
        auto *c = new PrinterCanvas(ProgramPrinter());
        c->m_routed = true;
        return c;
    }();
    return *canvas;
}

Canvas &PrinterTarget()
{
    if (routing().target)
        return *routing().target;
    return ProgramPrinterCanvas();
}

// The pointer is kept without ownership, so the canvas must stay alive until nullptr or another
// canvas is set.
void SetPrinterTargetForTests(Canvas *canvas)
{
    routing().target = canvas;
}

// A non-empty path is merely stored and reaches the printer at the next beginPage(), while an
// empty one switches the printer back at once. With no system printer the format is left alone, so
// a printer in PDF mode without a file name makes ProgramPrinterUsable() return false.
void SetPrinterOutputFile(const QString &path)
{
    routing().outputFile = path;
    if (path.isEmpty()) {
        QPrinter &p = ProgramPrinter();
        p.setOutputFileName(QString());
        if (!QPrinterInfo::availablePrinters().isEmpty()) {
            p.setOutputFormat(QPrinter::NativeFormat);
            if (p.printerName().isEmpty())
                p.setPrinterName(QPrinterInfo::defaultPrinterName());
        }
    }
}

QString PrinterOutputFile()
{
    return routing().outputFile;
}

int PrintedJobCount()
{
    return routing().jobCount;
}

QStringList PrintedJobFiles()
{
    return routing().jobFiles;
}

// Numbering restarts at 1 while the output path stays set, so later jobs write over the earlier
// numbered files.
void ResetPrintedJobs()
{
    routing().jobCount = 0;
    routing().jobFiles.clear();
}
