#include "printjobs.h"

#include "printer.h"

#include <QThread>

namespace {
PrintRun *g_active = nullptr;

std::function<void(PrintRun &)> &startHook()
{
    static std::function<void(PrintRun &)> hook;
    return hook;
}
}  // namespace

PrintOutcome PrintPages(Canvas &printer, int pageCount, const DrawPrintedPageFn &draw,
                        const std::function<bool(int page)> &afterJob)
{
    PrintOutcome out;
    out.PageCount = pageCount;
    // A stand-in canvas (a test's) has no queue to ask.
    auto *queue = dynamic_cast<PrinterCanvas *>(&printer);
    if (queue && !queue->QueueTakesJobs()) {
        out.Error = queue->ErrorText();
        return out;
    }
    for (int page = 1; page <= pageCount; ++page) {
        draw(printer, page);
        if (!printer.EndDoc()) {
            out.FailedPage = page;
            out.Error = printer.ErrorText();
            if (out.Error.isEmpty())
                out.Error = QStringLiteral("印刷できませんでした。");
            return out;
        }
        out.SentPages = page;
        const bool goOn = !afterJob || afterJob(page);
        if (!goOn && page < pageCount) {
            out.Cancelled = true;
            break;
        }
    }
    // Jobs the scheduler took are lost all the same when their queue is
    // removed or stopped at once.
    if (queue && out.SentPages > 0 && !queue->QueueTakesJobs())
        out.Error = queue->ErrorText();
    return out;
}

QString PrintTargetName(Canvas &printer)
{
    auto *canvas = dynamic_cast<PrinterCanvas *>(&printer);
    return canvas ? canvas->QueueName() : QString();
}

PrintRun::PrintRun(Canvas &printer, int pageCount, DrawPrintedPageFn draw, QObject *parent)
    : QObject(parent)
    , m_printer(printer)
    , m_pageCount(pageCount)
    , m_draw(std::move(draw))
{
}

PrintRun::~PrintRun()
{
    if (m_thread) {
        m_cancel.store(true);
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (g_active == this)
        g_active = nullptr;
}

PrintRun *PrintRun::Active()
{
    return g_active;
}

void PrintRun::SetStartHookForTests(std::function<void(PrintRun &)> hook)
{
    startHook() = std::move(hook);
}

void PrintRun::start()
{
    if (m_thread || g_active)
        return;
    g_active = this;
    // The fonts the canvas measured with here are of this thread; the
    // worker makes its own and lets them go before it ends.
    m_printer.ReleaseFonts();
    m_thread = QThread::create([this] {
        m_outcome = PrintPages(m_printer, m_pageCount, m_draw, [this](int page) {
            emit pageSent(page, m_pageCount);
            return !m_cancel.load();
        });
        m_printer.ReleaseFonts();
    });
    m_thread->setObjectName(QStringLiteral("print run"));
    // Delivered on this object's thread, once the worker is done with the printer.
    connect(m_thread, &QThread::finished, this, &PrintRun::workerEnded, Qt::QueuedConnection);
    if (startHook())
        startHook()(*this);
    m_thread->start();
}

void PrintRun::wait()
{
    if (m_thread)
        m_thread->wait();
}

void PrintRun::workerEnded()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    g_active = nullptr;
    emit finished();
}
