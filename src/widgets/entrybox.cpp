#include "entrybox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <limits>

namespace {
class StartInView : public QObject {
public:
    explicit StartInView(QLineEdit *box) : QObject(box)
    {
        box->installEventFilter(this);
        // Setting a text, also the one already shown, puts the caret at its
        // end; where nobody types, the caret belongs at the start.
        connect(box, &QLineEdit::cursorPositionChanged, this, [box](int, int now) {
            if (now != 0 && !box->hasFocus())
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
