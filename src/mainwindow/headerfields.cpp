// The header fields: what each stores, when, how it is formatted on leaving,
// and how Enter and the arrow keys walk through the form.
#include "frmmelkoma.h"
#include "readingsgrid.h"
#include "widgets/editedbox.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <cmath>

namespace {
// Ties the header boxes to the record through one field number, the index into m_fields. Each text
// change reaches headerChanged, which stores the plain values while the user types. headerLeave
// does what waits for a finished entry: names, history, distances, remarks, number formats and the
// new evaluation. It formats from values headerChanged has already stored, so the two depend on
// that order. The option buttons act as soon as they are switched, and headerKey moves the focus
// between the fields and on into the grid.
TestRecord &rec() { return MdlMelko().Record; }

QString fieldText(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    return QString();
}

// Rewrites a box only when its text really changes, as a change event
// would not fire for the same text either.
void setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}
}  // namespace

int FrmMelkoMa::headerField(QObject *w) const
{
    for (int f = 0; f < FieldCount; ++f)
        if (m_fields[f] == w)
            return f;
    return -1;
}

// The widgets are used without a null check, so m_fields has to be filled before this runs.
void FrmMelkoMa::connectHeader()
{
    for (int f = 0; f < FieldCount; ++f) {
        QWidget *w = m_fields[f];
        w->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            connect(c, &QComboBox::editTextChanged, this, [this, f] { headerChanged(f); });
            // A choice from the list counts as a change even when it shows
            // the text already there.
            connect(c, &QComboBox::activated, this, [this, f] { headerChanged(f); });
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            connect(e, &QLineEdit::textChanged, this, [this, f] { headerChanged(f); });
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            connect(t, &QPlainTextEdit::textChanged, this, [this, f] { headerChanged(f); });
        }
    }
    for (int i = 0; i < 2; ++i) {
        // Switching a pair fires toggled for both buttons; the test on `on` makes only the newly
        // chosen one act. A setChecked from code arrives here as well, which chooseAquiferClass
        // relies on.
        connect(OptPackr[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optPackrClick(i); });
        connect(OptHkTime[i], &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                rec().EquilibriumTiming = qint16(i);
        });
        connect(OptWR[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optWRClick(i); });
        connect(OptJGSver[i], &QRadioButton::toggled, this, [i](bool on) {
            // The form only changes what is printed; nothing is re-evaluated.
            if (on)
                MdlMelko().Settings.SheetVersion = qint16(i);
        });
    }
    for (int i = 0; i < 5; ++i)
        connect(OptTani[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) unitClick(i); });
}

// Marks the record as changed even for fields whose value is stored only on leaving. When
// headerLeave rewrites a box in its format, the change comes through here again, so the record
// then holds the number as formatted.
void FrmMelkoMa::headerChanged(int field)
{
    TestRecord &r = rec();
    r.DataChanged = true;
    const QString text = fieldText(m_fields[field]);
    switch (field) {
    case FSikenbi: r.TestDate = text; break;
    case FJikoku: r.TestTime = text; break;
    case FSikensya: r.Tester = text; break;
    case FPWL5: r.Weather = text; break;
    case FTdep0: r.SectionDepth[0] = float(BoxNumber(text)); break;
    case FTdep1: r.SectionDepth[1] = float(BoxNumber(text)); break;
    case FPWL1: r.HoleDiameter = float(BoxNumber(text)); break;
    case FPWL2: r.EquilibriumLevel = float(BoxNumber(text)); break;
    case FPWL3: r.PipeTopHeight = float(BoxNumber(text)); break;
    default: break;  // stored on leaving
    }
}

// StartEditCount goes with EditedSinceFocus in headerLeave, which tells a box that was edited from
// one only passed through. Selecting the whole text lets the first key replace it.
void FrmMelkoMa::headerFocusIn(int field)
{
    QWidget *w = m_fields[field];
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->lineEdit())
            c->lineEdit()->selectAll();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        StartEditCount(e);
        e->selectAll();
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        QTextCursor cur = t->textCursor();
        cur.movePosition(QTextCursor::Start);
        t->setTextCursor(cur);
    }
    Grid->SetRowButtonsEnabled(false);
}

void FrmMelkoMa::headerLeave(int field)
{
    TestRecord &r = rec();
    // A number box the user only passed through keeps what it holds: no
    // rewriting through its pattern, and the distances choose no class.
    if (auto *box = qobject_cast<QLineEdit *>(m_fields[field]); box && !EditedSinceFocus(box))
        return;
    switch (field) {
    case FWName0:
    case FWName1: {
        const int i = field - FWName0;
        const QString text = TxbWName[i]->currentText();
        QString &stored = i == 0 ? r.SurveyName : r.PointName;
        // Compared before it is overwritten, since `stored` refers to the record's own string.
        if (stored != text)
            r.DataChanged = true;
        stored = text;
        UpdateHistory(i);
        break;
    }
    case FSikensya:
        UpdateHistory(2);
        break;
    case FTdep0:
    case FTdep1: {
        QLineEdit *box = TxbTdep[field - FTdep0];
        setBoxText(box, StoredNumberText(box->text(), r.SectionDepth[field - FTdep0], QStringLiteral("0.00")));
        // Depths of 5.00 and 8.00 are evaluated. With 8.00 entered first and 5.00 still in the
        // second box, the earlier results stay until the pair is in order.
        if (r.SectionDepth[1] > r.SectionDepth[0] && r.SectionDepth[1] > 0) {
            evaluateRecord();
            DrawGraph();
        }
        break;
    }
    case FPWL1:
    case FPWL2: {
        QLineEdit *box = field == FPWL1 ? TxbPWL[1] : TxbPWL[2];
        setBoxText(box, StoredNumberText(box->text(), field == FPWL1 ? r.HoleDiameter : r.EquilibriumLevel,
                                         QStringLiteral("0.000")));
        evaluateRecord();
        DrawGraph();
        break;
    }
    case FPWL3:
        setBoxText(TxbPWL[3], StoredNumberText(TxbPWL[3]->text(), r.PipeTopHeight, QStringLiteral("0.00")));
        break;
    case FKyoukai0:
    case FKyoukai1:
        chooseAquiferClass(field - FKyoukai0);
        break;
    case FKiji:
        r.Remarks = TxtKiji->toPlainText();
        break;
    default:
        break;
    }
}

// Stores one distance and, once both are there, picks the class from their ratio to the hole
// diameter. An emptied box clears its stored distance and leaves the class as it was.
void FrmMelkoMa::chooseAquiferClass(int i)
{
    TestRecord &r = rec();
    QLineEdit *box = TxbKyoukai[i];
    if (box->text().isEmpty()) {
        r.BoundaryDistance[i].clear();
        return;
    }
    setBoxText(box, FormatText(box->text(), QStringLiteral("0.00")));
    r.BoundaryDistance[i] = box->text();
    // Also keeps a zero diameter out of the divisions below.
    if (r.HoleDiameter == 0 || TxbKyoukai[0]->text().isEmpty() || TxbKyoukai[1]->text().isEmpty())
        return;
    const double d = r.HoleDiameter;
    const double l1 = BoxNumber(TxbKyoukai[0]->text());
    const double l2 = BoxNumber(TxbKyoukai[1]->text());
    // With a diameter of 0.5, distances of 1.5 and -1 give ratios 3 and 2 and choose class 0; a
    // distance of 2 gives exactly 4 and chooses class 1. Checking the button runs optWRClick,
    // which evaluates and redraws; if it is already checked, nothing runs.
    if (std::abs(l1 / d) < 4 && std::abs(l2 / d) < 4)
        OptWR[0]->setChecked(true);
    else
        OptWR[1]->setChecked(true);
}

void FrmMelkoMa::optPackrClick(int i)
{
    rec().TestMethod = qint16(i);
    rec().DataChanged = true;
}

void FrmMelkoMa::optWRClick(int i)
{
    TestRecord &r = rec();
    r.AquiferClass = qint16(i);
    evaluateRecord();
    DrawGraph();
    r.DataChanged = true;
}

// List 0 holds the survey names, 1 the point names, 2 the testers. A text equal to the first entry
// needs no rebuilding.
void FrmMelkoMa::UpdateHistory(int list)
{
    QComboBox *box = list == 0 ? TxbWName[0] : list == 1 ? TxbWName[1] : TxbSikensya;
    const QString text = box->currentText();
    if (text == History.Entries[list][0])
        return;
    UpdateHistoryList(History.Entries[list], text);
    // Rebuilding the list leaves the text as it was: the record has not
    // changed, so the change events stay quiet.
    const QSignalBlocker block(box);
    // Kept because clear() empties the edit line and with it the caret position.
    const int cursor = box->lineEdit() ? box->lineEdit()->cursorPosition() : 0;
    box->clear();
    box->addItems(History.nonEmpty(list));
    box->setEditText(text);
    if (box->lineEdit())
        box->lineEdit()->setCursorPosition(cursor);
}

bool FrmMelkoMa::headerKey(int field, QKeyEvent *key)
{
    if (field == FKiji)
        return false;  // the remarks take Enter as a line break, arrows move the caret
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Alt with an arrow is left to the widget, so that a combo box can still open its list.
    const bool down = k == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier);
    const bool up = k == Qt::Key_Up && !(key->modifiers() & Qt::AltModifier);
    if (!enter && !down && !up)
        return false;

    // Enter and Down go forward, Up goes back as the form was filled in on paper.
    static const int forward[FieldCount] = {
        FWName1, FSikenbi, FJikoku, FSikensya, FPWL5, FTdep0, FTdep1,
        FPWL1, FPWL3, FPWL2, FKyoukai0, FKyoukai1, -1, -1};
    // Both tables are indexed by field number and have to follow the order of the field constants.
    // The way back is no mirror of the way forward: FSikenbi and FPWL5 are each reached from two
    // fields. The -1 entries must not be looked up; the remarks, Up on FWName0 and the forward
    // keys on FKyoukai1 are answered separately.
    static const int back[FieldCount] = {
        -1, FWName0, FWName1, FSikenbi, FSikenbi, FSikensya, FPWL5,
        FPWL5, FTdep0, FPWL1, FPWL3, FPWL2, FKyoukai0, -1};
    if (up) {
        if (field == FWName0)
            Grid->FocusEntry(114);  // R0(14)
        else
            focusWidget(m_fields[back[field]]);
        return true;
    }
    // Down skips the second depth and goes to the hole diameter, while Enter follows the table.
    if (field == FTdep0 && down) {
        focusWidget(TxbPWL[1]);
        return true;
    }
    // The last field leads into the grid's first box, index 0.
    if (field == FKyoukai1) {
        Grid->FocusEntry(0);
        return true;
    }
    focusWidget(m_fields[forward[field]]);
    return true;
}
