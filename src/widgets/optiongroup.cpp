/*
 * An event filter, owned by the group and living as long as it does, catches the access key and
 * moves the focus to the checked button.
 */
#include "optiongroup.h"

#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace {
class ChosenOnAccessKey : public QObject {
public:
    explicit ChosenOnAccessKey(QGroupBox *group) : QObject(group), m_group(group)
    {
        group->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The frame receives only its own access key as a shortcut event.
        if (event->type() != QEvent::Shortcut)
            return false;
        // Hidden or disabled buttons are passed over, since they could not take the focus.
        for (QRadioButton *button : m_group->findChildren<QRadioButton *>()) {
            if (button->isChecked() && button->isVisibleTo(m_group) && button->isEnabled()) {
                button->setFocus(Qt::ShortcutFocusReason);
                // Swallows the event, or the group box would then move the focus itself.
                return true;
            }
        }
        return false;
    }

private:
    QGroupBox *m_group;
};
}  // namespace

void FocusChosenOnAccessKey(QGroupBox *group) { new ChosenOnAccessKey(group); }
