#include "exchangefield.h"
#include "widgets/editedbox.h"
#include "widgets/entrybox.h"
#include "record/numfmt.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace {
// Switching to another program and back, or a context menu, is not entering
// or leaving the field.
bool movesBetweenFields(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

ExchangeField::ExchangeField(const QString &pattern, QWidget *parent) : QLineEdit(parent), m_pattern(pattern)
{
    AllowAnyLength(this);
}

void ExchangeField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (!movesBetweenFields(e->reason()))
        return;
    StartEditCount(this);
    selectAll();
    // A click would put the cursor where it landed; select again once it is done.
    m_selectOnRelease = e->reason() == Qt::MouseFocusReason;
}

void ExchangeField::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (m_selectOnRelease && !hasSelectedText())
        selectAll();
    m_selectOnRelease = false;
}

void ExchangeField::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    m_selectOnRelease = false;
    // A field the user only passed through keeps its text as it was: a
    // stored "12.34567" seconds stays, not "12.3457".
    if (m_pattern.isEmpty() || !movesBetweenFields(e->reason()) || !EditedSinceFocus(this))
        return;
    const QString formatted = FormatText(text(), m_pattern);
    if (formatted != text())
        setText(formatted);
}
