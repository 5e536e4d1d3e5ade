#include "entrybox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include <limits>
#include <vector>

namespace {
bool IsFocusWidget(const QWidget *box) { return box->window()->focusWidget() == box; }

// One per window, for all its boxes.
class InactiveFocusWatch : public QObject {
public:
    static InactiveFocusWatch *of(QWidget *window)
    {
        for (QObject *child : window->children())
            if (auto *watch = dynamic_cast<InactiveFocusWatch *>(child))
                return watch;
        return new InactiveFocusWatch(window);
    }

    void add(QObject *receiver, std::function<void(QWidget *)> moved)
    {
        m_listeners.push_back({receiver, std::move(moved)});
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window's platform window exists from its first showing on.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attach();
        return false;
    }

private:
    explicit InactiveFocusWatch(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        attach();
    }

    void attach()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        if (m_handle)
            disconnect(m_handle, nullptr, this, nullptr);
        m_handle = handle;
        connect(handle, &QWindow::focusObjectChanged, this, [this](QObject *now) {
            // In the active window the focus events say it all.
            if (m_window->isActiveWindow())
                return;
            QWidget *w = qobject_cast<QWidget *>(now);
            // A listener may add others: those hear the next change, and the
            // one called is a copy the list cannot move away.
            const size_t count = m_listeners.size();
            for (size_t i = 0; i < count; ++i) {
                if (!m_listeners[i].receiver)
                    continue;
                const std::function<void(QWidget *)> moved = m_listeners[i].moved;
                moved(w);
            }
        });
    }

    struct Listener {
        QPointer<QObject> receiver;
        std::function<void(QWidget *)> moved;
    };
    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::vector<Listener> m_listeners;
};

class StartInView : public QObject {
public:
    explicit StartInView(QLineEdit *box) : QObject(box)
    {
        box->installEventFilter(this);
        // Setting a text, also the one already shown, puts the caret at its
        // end; where nobody types, the caret belongs at the start.
        connect(box, &QLineEdit::cursorPositionChanged, this, [box](int, int now) {
            if (now != 0 && !IsFocusWidget(box))
                box->setCursorPosition(0);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A message box or a menu in between is no leaving: the caret stays
        // where the user was typing.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                static_cast<QLineEdit *>(watched)->setCursorPosition(0);
        }
        return false;
    }
};
}  // namespace

void AllowAnyLength(QLineEdit *box) { box->setMaxLength(std::numeric_limits<int>::max()); }

void KeepStartInView(QLineEdit *box) { new StartInView(box); }

void WatchInactiveFocus(QWidget *window, QObject *receiver, std::function<void(QWidget *moved)> moved)
{
    InactiveFocusWatch::of(window)->add(receiver, std::move(moved));
}
