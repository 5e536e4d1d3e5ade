/*
 * Prints one page directly or hands a set of pages to a PrintRun, and turns either outcome into a
 * message for the user. For a run, an application-wide event filter holds back input from before
 * the start, and a progress window joins in only if the run lasts past the delay. The run's
 * pageSent signal moves that window, and the window's cancel goes back to the run. Its finished
 * signal takes down window, filter and cursor first, then reports, then calls the caller's
 * function. Both ways of printing refuse to begin while PrintRun::Active() holds.
 */
#include "pageprint.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "canvas/canvas.h"

namespace {

// The window of a run: the page being printed and the queue, how far it has
// come, and the cancel. Closing it, or Esc, cancels too.
class PrintProgress : public QDialog {
public:
    PrintProgress(QWidget *parent, const QString &title, const QString &queue, PrintRun &run)
        : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
        , m_queue(queue)
        , m_run(run)
    {
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, run.PageCount());
        m_cancel = new QPushButton(QStringLiteral("キャンセル(&Q)"), this);
        layout->addWidget(m_label);
        layout->addWidget(m_bar);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
        showSent(0);
        // Measured after showSent(0) has filled the label, so a long queue name widens the window
        // beyond 320.
        setMinimumWidth(qMax(320, sizeHint().width()));
    }

    // The label names the page in work, one past those sent: with 2 of 5 sent it reads 3 / 5.
    // After the last page the minimum holds it at 5 / 5.
    void showSent(int sent)
    {
        m_bar->setValue(sent);
        // After a cancel the bar still advances, but the label keeps the text that reject() put
        // there.
        if (m_run.cancelRequested())
            return;
        const int page = qMin(sent + 1, m_run.PageCount());
        QString text = QStringLiteral("%1 / %2 頁を印刷しています。").arg(page).arg(m_run.PageCount());
        if (!m_queue.isEmpty())
            text += QStringLiteral("\nプリンタ: %1").arg(m_queue);
        m_label->setText(text);
    }

    // Button, Esc and closing all end here. QDialog::reject() is deliberately not called: the
    // window stays up, with its button disabled, until the run's finished handler deletes it.
    void reject() override
    {
        // The job being handed over goes out whole; no further one begins.
        m_run.cancel();
        m_cancel->setEnabled(false);
        m_label->setText(QStringLiteral("印刷を中止しています。"));
    }

private:
    QString m_queue;
    // Not owned: the run must outlive this window, so the finished handler deletes the window
    // before it releases the run.
    PrintRun &m_run;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

// While a run prints, no window but its progress window takes input, and no
// window closes: nothing else can print, or change what is being printed,
// before the progress window shows, nor after.
class InputBlock : public QObject {
public:
    // Null until the progress window is created, and null again once it is deleted; while null,
    // inAllowed() lets nothing through.
    QPointer<QDialog> allowed;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::Drop:
            return !inAllowed(receiver);
        case QEvent::Close:
            // Returning true alone would only stop delivery; ignoring the event also tells the
            // sender that the close was refused.
            if (receiver->isWidgetType() && !inAllowed(receiver)) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool inAllowed(QObject *receiver) const
    {
        if (!allowed)
            return false;
        if (auto *w = qobject_cast<QWidget *>(receiver))
            return w == allowed || allowed->isAncestorOf(w);
        // The application filter sees input at the native window before Qt passes it on to a
        // widget. Without this case the cancel button would get no clicks.
        if (auto *window = qobject_cast<QWindow *>(receiver))
            return window == allowed->windowHandle();
        return false;
    }
};

QPointer<QDialog> g_progress;  // shown
}  // namespace

QDialog *PrintProgressWindow()
{
    return g_progress && g_progress->isVisible() ? g_progress.data() : nullptr;
}

QString PrintOutcomeText(const PrintOutcome &o)
{
    // The order of the tests matters: a cancelled run is reported as such even if it also carries
    // an error, which is then added below.
    if (o.Complete())
        return QString();
    if (o.Cancelled) {
        QString text = QStringLiteral("印刷を中止しました。\n全%1頁のうち%2頁を送りました。").arg(o.PageCount).arg(o.SentPages);
        if (!o.Error.isEmpty())
            text += QLatin1Char('\n') + o.Error;
        return text;
    }
    // A failed first page: nothing was printed, as with the page shown.
    if (o.FailedPage > 1) {
        // With page 3 of 5 refused and 2 sent, the text names page 3 of 5 and adds that pages 1 to
        // 2 went out.
        QString text = QStringLiteral("%1頁目（全%2頁）を印刷できませんでした。").arg(o.FailedPage).arg(o.PageCount);
        if (o.SentPages > 0)
            text += QStringLiteral("1～%1頁目は送りました。").arg(o.SentPages);
        return text + QLatin1Char('\n') + o.Error;
    }
    // No page was refused, yet the run is not complete: the error came with pages already handed
    // over, so the text warns that they may not print.
    if (o.FailedPage == 0 && o.SentPages > 0 && o.PageCount > 0)
        return o.Error + QStringLiteral("\n全%1頁を送りましたが、印刷されないことがあります。").arg(o.SentPages);
    return o.Error.isEmpty() ? QStringLiteral("印刷できませんでした。") : o.Error;
}

namespace {
bool tellUnlessComplete(const PrintCommand &command, const PrintOutcome &outcome)
{
    const QString text = PrintOutcomeText(outcome);
    if (text.isEmpty())
        return true;
    // A plain cancel is the user's own wish and gets the information icon; with an error it takes
    // the command's icon.
    const Prompt::Icon symbol = outcome.Cancelled && outcome.Error.isEmpty() ? Prompt::Icon::Information : command.Symbol;
    Prompt::message(command.Parent, text, command.Caption, Prompt::Buttons::Ok, symbol);
    return false;
}
}  // namespace

bool PrintShownPage(const PrintCommand &command, Canvas &printer, const DrawPrintedPageFn &draw)
{
    if (PrintRun::Active())
        return false;
    return tellUnlessComplete(command, PrintPages(printer, 1, draw));
}

bool PrintAllPagesOnWorker(const PrintCommand &command, Canvas &printer, int pageCount, DrawPrintedPageFn draw,
                           std::function<void(const PrintOutcome &)> done)
{
    if (PrintRun::Active())
        return false;
    auto *run = new PrintRun(printer, pageCount, std::move(draw));
    auto *block = new InputBlock;
    qApp->installEventFilter(block);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QString queue = PrintTargetName(printer);
    // The calling window could be destroyed during the run; the guarded pointer then turns null
    // instead of dangling.
    QPointer<QWidget> parent = command.Parent;

    // Shared by the handlers below; it stays null when the run ends before the delay is over, and
    // they allow for that.
    auto progress = std::make_shared<QPointer<PrintProgress>>();
    QTimer::singleShot(PrintProgressDelayMs, run, [run, block, progress, parent, queue, title = command.Title] {
        if (!run->running())
            return;
        auto *w = new PrintProgress(parent, title, queue, *run);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        *progress = w;
        block->allowed = w;
        g_progress = w;
        w->show();
    });
    QObject::connect(run, &PrintRun::pageSent, run, [progress](int page, int) {
        if (*progress)
            (*progress)->showSent(page);
    });
    // With run as context object, this executes in the thread the run object lives in, so widgets
    // may be touched here.
    QObject::connect(run, &PrintRun::finished, run, [run, block, progress, parent, command, done] {
        delete progress->data();
        g_progress = nullptr;
        // The filter has to go before the message box below, which would otherwise get no input
        // and could not be closed.
        qApp->removeEventFilter(block);
        delete block;
        QApplication::restoreOverrideCursor();
        const PrintOutcome outcome = run->outcome();
        run->deleteLater();
        PrintCommand told = command;
        told.Parent = parent.data();
        tellUnlessComplete(told, outcome);
        if (done)
            done(outcome);
    });
    // The program ending meanwhile: the job being handed over goes out
    // whole, and the worker is done with the printer before it goes.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, run, [run] {
        run->cancel();
        run->wait();
    });
    // Started last, when the filter and the connections are in place, so no signal is missed.
    run->start();
    // True means only that the run began; how it ended reaches the caller through done.
    return true;
}

void AskForA4PortraitUnless(QWidget *parent, int paperSizeCode, int orientationCode, const QString &caption)
{
    if (!IsA4Portrait(paperSizeCode, orientationCode))
        Prompt::message(parent, QStringLiteral("用紙設定をしてください(Ａ４縦)。"), caption, Prompt::Buttons::Ok);
}
