// The readings grid: 15 visible rows over the record's table, the keys that
// walk through it, flow rate and volume shown as the record derives them,
// Insert and Delete, and the check of the first level steps against the
// test method.
#include "readingsgrid.h"
#include "formwidgets.h"
#include "frmmelkoma.h"
#include "widgets/editedbox.h"
#include "widgets/entrybox.h"
#include "widgets/prompt.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/tables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
TestRecord &rec() { return MdlMelko().Record; }
constexpr int LevelBase = 100;  // Index of R0(v) is LevelBase + v

// The grid's place on the form, in twips: from the column heads to the
// buttons, from the numbers to the scroll bar.
constexpr int GridLeft = 6405, GridTop = 1560, GridRight = 10560, GridBottom = 6660;

void setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
    // A number longer than its box shows its start; the whole of it is a
    // tooltip away ("30000000.0" reads "300000" in a flow box).
    const int room = box->contentsRect().width() - 6;
    box->setToolTip(box->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

float boxNumber(const QLineEdit *box) { return float(BoxNumber(box->text())); }

// What a box shows of a stored value: every digit the single holds, so that
// reading the box gives back the very number stored.
QString shownValue(float value, int column) { return ExactNumberText(value, GridFormats(column)); }

// What a box the user left shows: the value it stored, or nothing when he
// emptied it.
QString shownStored(const QLineEdit *box, float stored, int column)
{
    return box->text().isEmpty() ? QString() : shownValue(stored, column);
}

void focusBox(QWidget *w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}
}  // namespace

ReadingsGrid::ReadingsGrid(const TwipScale &tw, QWidget *&committed, const bool &showing, QWidget *form)
    : QWidget(form), m_committed(committed), m_showing(showing)
{
    const QRect area = tw.rect(GridLeft, GridTop, GridRight - GridLeft, GridBottom - GridTop);
    setGeometry(area);
    // Each control where the form puts it: the form's own pixel position,
    // taken relative to the grid.
    const auto place = [&](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(tw.rect(left, top, width, height).translated(-area.topLeft()));
    };
    const auto head = Qt::AlignHCenter | Qt::AlignBottom;
    const auto label = [&](const QString &text, int left, int width) {
        auto *l = new QLabel(text, this);
        place(l, left, GridTop, width, 630);
        l->setAlignment(head);
        return l;
    };
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto textBox = [&](int left, int top, int width) {
        auto *e = new QLineEdit(this);
        place(e, left, top, width, 270);
        e->setAlignment(right);
        AllowAnyLength(e);
        KeepStartInView(e);
        return e;
    };

    label(QStringLiteral("No."), 6405, 450);
    Label4 = label(QStringLiteral("経過時間(秒)(&T)"), 6885, 735);
    Label5 = label(QStringLiteral("秒流量(cc/秒)"), 7680, 735);
    Label8 = label(QStringLiteral("全流量(cc)"), 8430, 915);
    auto *levelHead = label(QStringLiteral("孔内水位ｈ GL m (&L)"), 9405, 780);
    for (QLabel *h : {Label4, Label5, Label8, levelHead})
        h->setWordWrap(true);

    for (int v = 0; v < 15; ++v) {
        const int top = 2220 + 270 * v;
        Dno[v] = textBox(6405, top, 450);
        Dno[v]->setReadOnly(true);
        Dno[v]->setFocusPolicy(Qt::NoFocus);
        QPalette p = Dno[v]->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        Dno[v]->setPalette(p);
        T0[v] = textBox(6885, top, 735);
        T0[15 + v] = textBox(7680, top, 735);
        T0[30 + v] = textBox(8430, top, 915);
        R0[v] = textBox(9405, top, 780);
    }
    Label4->setBuddy(T0[0]);
    levelHead->setBuddy(R0[0]);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    place(VScroll1, 10305, 2220, 255, 4050);
    VScroll1->setMinimum(14);
    VScroll1->setMaximum(14);
    VScroll1->setPageStep(10);
    VScroll1->setSingleStep(1);
    // The grid keeps the focus while the bar moves it: the box the user was
    // in is stored first (see scrollBarMoved).
    VScroll1->setFocusPolicy(Qt::NoFocus);

    CmdIns = new QPushButton(QStringLiteral("挿入(&I)"), this);
    place(CmdIns, 7620, 6330, 855, 330);
    CmdDel = new QPushButton(QStringLiteral("削除(&R)"), this);
    place(CmdDel, 8535, 6330, 855, 330);

    for (int k = 0; k < 45; ++k)
        connect(T0[k], &QLineEdit::textChanged, this, [this, k] { changed(k); });
    for (int v = 0; v < 15; ++v)
        connect(R0[v], &QLineEdit::textChanged, this, [this, v] { changed(LevelBase + v); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &ReadingsGrid::scrollBarMoved);
    connect(CmdIns, &QPushButton::clicked, this, &ReadingsGrid::insertRow);
    connect(CmdDel, &QPushButton::clicked, this, &ReadingsGrid::deleteRow);
    setUpClipboard();
}

void ReadingsGrid::ShowNewRecord()
{
    RowOffset = 0;
    m_refused.clear();
    for (int v = 0; v < 15; ++v) {
        Dno[v]->setText(QString::number(v + 1));
        const bool inTable = rowInTable(v + 1);
        for (QLineEdit *b : {T0[v], T0[15 + v], T0[30 + v], R0[v]}) {
            setBoxText(b, QString());
            b->setEnabled(inTable);
        }
        markRefused(T0[v], false);
    }
    ScrollMax = 14;
    const QSignalBlocker block(VScroll1);
    VScroll1->setMaximum(14);
    VScroll1->setValue(14);
    VScroll1->setEnabled(false);
}

void ReadingsGrid::ToTop()
{
    RowOffset = 0;
    m_refused.clear();
    ScrollMax = 14;
}

void ReadingsGrid::ShowUnitCaptions(const QString &t, const QString &q)
{
    Label4->setText(QStringLiteral("経過時間(") + t + QStringLiteral(")(&T)"));
    Label5->setText(t + QStringLiteral("流量(") + q + QStringLiteral("/") + t + QStringLiteral(")"));
    Label8->setText(QStringLiteral("全流量(") + q + QStringLiteral(")"));
}

void ReadingsGrid::SetRowButtonsEnabled(bool enabled)
{
    CmdIns->setEnabled(enabled);
    CmdDel->setEnabled(enabled);
}

void ReadingsGrid::FocusEntry(int index)
{
    if (index >= LevelBase)
        focusR0(index - LevelBase);
    else
        focusT0(index);
}

int ReadingsGrid::Index(QObject *w) const
{
    for (int k = 0; k < 45; ++k)
        if (T0[k] == w)
            return k;
    for (int v = 0; v < 15; ++v)
        if (R0[v] == w)
            return LevelBase + v;
    return -1;
}

bool ReadingsGrid::rowInTable(int r) const
{
    return r >= 1 && r <= rec().maxData();
}

int ReadingsGrid::scrollLimit() const
{
    // The bottom visible row, ScrollMax + 1, never lies beyond the table.
    return qMax(14, qMin(ScrollMax, rec().maxData() - 1));
}

void ReadingsGrid::changed(int index)
{
    // The grid showing the record (scrolling, a refresh) is no edit, even
    // where a shown value is the stored one rounded.
    if (m_refreshing)
        return;
    TestRecord &r = rec();
    const int v = index >= LevelBase ? index - LevelBase : index % 15;
    const int row = recordRow(v);
    if (!rowInTable(row))
        return;
    const Reading &rd = r.Readings[row];
    float stored;
    QLineEdit *box;
    if (index >= LevelBase) {
        box = R0[v];
        stored = rd.WaterLevel;
    } else {
        box = T0[index];
        const int column = index / 15;
        stored = column == 0 ? rd.ElapsedTime : column == 1 ? rd.FlowRate : rd.Volume;
    }
    if (boxNumber(box) != stored)
        r.DataChanged = true;
}

void ReadingsGrid::focusT0(int k)
{
    if (!rowInTable(recordRow(k % 15))) {
        tellTableFull();
        return;
    }
    focusBox(T0[k]);
}

void ReadingsGrid::focusR0(int v)
{
    if (!rowInTable(recordRow(v))) {
        tellTableFull();
        return;
    }
    focusBox(R0[v]);
}

void ReadingsGrid::tellTableFull()
{
    Prompt::message(window(),
                    QStringLiteral("最大データ数（%1）に達しているため、これより先の行には入力できません。\r\n"
                                   "最大データ数はオプションで変更できます。")
                        .arg(rec().maxData()),
                    WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
}

void ReadingsGrid::FocusIn(int index)
{
    ClearSelection();
    if (index >= LevelBase) {
        const int v = index - LevelBase;
        // A level cannot be entered before its time.
        if (T0[v]->text().isEmpty()) {
            focusBox(T0[v]);
            return;
        }
        CurrentGridIndex = v;
        StartEditCount(R0[v]);
        R0[v]->selectAll();
    } else {
        CurrentGridIndex = index;
        StartEditCount(T0[index]);
        T0[index]->selectAll();
    }
    SetRowButtonsEnabled(true);
}

void ReadingsGrid::Leave(int index)
{
    TestRecord &rc = rec();
    const int v = index >= LevelBase ? index - LevelBase : index % 15;
    const int r = recordRow(v);
    if (!rowInTable(r))
        return;
    Reading &rd = rc.Readings[r];
    QLineEdit *box = index >= LevelBase ? R0[v] : T0[index];
    // A box the user only passed through stores nothing: what it shows may
    // be the stored value rounded, and the reading must stay as measured.
    if (!EditedSinceFocus(box))
        return;
    box->setModified(false);  // stored now; leaving it again stores nothing

    if (index >= LevelBase) {
        rd.WaterLevel = boxNumber(R0[v]);
        rd.LevelEmpty = false;
        setBoxText(R0[v], shownStored(R0[v], rd.WaterLevel, 3));
        if (T0[v]->text().isEmpty())
            return;
        EvaluateRecord();
        emit evaluated();
        methodCheck(r);
        return;
    }

    switch (index / 15) {
    case 0: {
        const float typed = boxNumber(box);
        // An emptied box ends the readings at this row; a time before the
        // row above is refused and stays in the box for the user to mend.
        if (!box->text().isEmpty() && !SetElapsedTime(rc, r, typed)) {
            refuseTime(v, r);
            return;
        }
        if (box->text().isEmpty())
            rd.ElapsedTime = 0;
        m_refused.remove(r);
        markRefused(box, false);
        setBoxText(box, shownStored(box, rd.ElapsedTime, 0));
        FollowTimeSteps(rc, r);
        showDerived(r);
        if (rd.WaterLevel != 0) {
            EvaluateRecord();
            emit evaluated();
        }
        break;
    }
    case 1: {
        const bool derived = SetFlowRate(rc, r, boxNumber(box));
        setBoxText(box, shownStored(box, rd.FlowRate, 1));
        if (derived)
            setBoxText(T0[index + 15], shownValue(rd.Volume, 2));
        break;
    }
    case 2: {
        const bool derived = SetVolume(rc, r, boxNumber(box));
        setBoxText(box, shownStored(box, rd.Volume, 2));
        if (derived)
            setBoxText(T0[index - 15], shownValue(rd.FlowRate, 1));
        break;
    }
    }
}

void ReadingsGrid::refuseTime(int v, int r)
{
    // The typed time stays in the box, marked, until a valid one replaces
    // it; the row keeps the time it had.
    QLineEdit *box = T0[v];
    m_refused.insert(r, box->text());
    markRefused(box, true);
    const QString above = shownValue(rec().Readings[size_t(r - 1)].ElapsedTime, 0);
    // Row 1 has no row above: its time counts from the start of the test.
    const QString text = r == 1 ? QStringLiteral("No.1 の経過時間 %1 は 0 より小さいため入力できません。\r\n"
                                                 "0 以上の経過時間を入力してください。")
                                      .arg(box->text())
                                : QStringLiteral("No.%1 の経過時間 %2 は、前の行（No.%3）の経過時間 %4 より小さいため"
                                                 "入力できません。\r\n%4 以上の経過時間を入力してください。")
                                      .arg(r)
                                      .arg(box->text(), QString::number(r - 1), above);
    Prompt::message(window(), text, WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Warning);
}

void ReadingsGrid::methodCheck(int r)
{
    if (r != 2 && r != 3)
        return;
    TestRecord &rc = rec();
    const float before = rc.Readings[r - 1].WaterLevel;
    const float now = rc.Readings[r].WaterLevel;
    const bool pumping = rc.TestMethod == 0;
    // Pumping lowers the level in the hole, injection raises it.
    if (pumping ? before >= now : before <= now)
        return;
    const int other = pumping ? 1 : 0;
    const Prompt::Answer a = Prompt::message(window(), MethodNames(other) + QStringLiteral("に変更しますか。"),
                                             QStringLiteral("試験方法が違います。"), Prompt::Buttons::YesNo);
    if (a == Prompt::Answer::Yes)
        emit methodChosen(other);
}

bool ReadingsGrid::scrollDown()
{
    if (RowOffset + 14 >= ScrollMax)
        return false;
    if (!rowInTable(RowOffset + 16)) {
        tellTableFull();
        return false;
    }
    ++RowOffset;
    RefreshGrid();
    return true;
}

bool ReadingsGrid::scrollUp()
{
    if (RowOffset <= 0)
        return false;
    --RowOffset;
    RefreshGrid();
    return true;
}

bool ReadingsGrid::Key(int index, QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo))
        return ClipboardKey(index, key);
    const int k = key->key();
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    const bool level = index >= LevelBase;
    const int v = level ? index - LevelBase : index % 15;
    const int column = level ? 3 : index / 15;

    if (enter) {
        if (column == 0) {
            focusT0(index + 15);
        } else if (column == 1) {
            if (!T0[index]->text().isEmpty())
                focusR0(v);
            else
                focusT0(index + 15);
        } else if (column == 2) {
            focusR0(v);
        } else {
            toNextRow(index);
        }
        return true;
    }

    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        const bool back = k == Qt::Key_Backtab || shift;
        if (key->modifiers() & Qt::ControlModifier)
            leaveGrid(!back);  // Ctrl+Tab leaves the grid, as in a spreadsheet
        else if (!back)
            tabForward(index);
        else
            tabBack(index);
        return true;
    }

    if ((k == Qt::Key_Left || k == Qt::Key_Right) && shift) {
        const bool right = k == Qt::Key_Right;
        if (column == 3)
            focusT0(v);
        else if (right)
            column == 2 ? focusR0(v) : focusT0(index + 15);
        else
            column == 0 ? focusR0(v) : focusT0(index - 15);
        return true;
    }

    // The box keeps the focus while the rows move under it: what was typed
    // in it is stored for the row it showed first.
    if (k == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier)) {
        if (v < 14) {
            level ? focusR0(v + 1) : focusT0(index + 1);
        } else {
            Leave(index);
            if (scrollDown() && level)
                R0[14]->selectAll();
        }
        return true;
    }
    if (k == Qt::Key_Up && !(key->modifiers() & Qt::AltModifier)) {
        if (v > 0) {
            level ? focusR0(v - 1) : focusT0(index - 1);
        } else {
            Leave(index);
            scrollUp();
        }
        return true;
    }
    return false;
}

void ReadingsGrid::toNextRow(int index)
{
    // From a level (or a row with no time) to the next row's time; at the
    // bottom row the grid scrolls by one, the level stored first.
    const int v = index >= LevelBase ? index - LevelBase : index % 15;
    if (!rowInTable(recordRow(v) + 1)) {
        // The table ends with this row: the box is taken as on leaving it,
        // and the focus stays.
        Leave(index);
        tellTableFull();
    } else if (v < 14) {
        focusT0(v + 1);
    } else {
        Leave(index);
        ++RowOffset;
        if (RowOffset + 14 > ScrollMax)
            ScrollMax = RowOffset + 14;
        RefreshGrid();
        focusBox(T0[14]);
        emit evaluated();
    }
}

void ReadingsGrid::tabForward(int index)
{
    if (index >= LevelBase) {
        toNextRow(index);
        return;
    }
    const int v = index % 15;
    if (index < 30)
        focusT0(index + 15);
    else if (!T0[v]->text().isEmpty())
        focusR0(v);
    else
        toNextRow(index);  // no level before its time: on to the next row
}

void ReadingsGrid::tabBack(int index)
{
    if (index >= LevelBase) {
        focusT0(30 + index - LevelBase);
        return;
    }
    if (index >= 15) {
        focusT0(index - 15);
        return;
    }
    // From a time to the level of the row above, scrolling at the top row.
    if (index > 0) {
        focusR0(index - 1);
    } else if (RowOffset > 0) {
        Leave(index);
        scrollUp();
        focusR0(0);
    }
}

void ReadingsGrid::leaveGrid(bool forward)
{
    // The first box outside the grid along the window's Tab chain.
    QWidget *from = forward ? static_cast<QWidget *>(R0[14]) : static_cast<QWidget *>(T0[0]);
    for (QWidget *w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == this || isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window())) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void ReadingsGrid::RefreshGrid()
{
    // Count first: a row typed since the last evaluation (the bottom row
    // after Enter, the rows of a pumping-test file) must show its level.
    EvaluateRecord();
    showRows();
    showSelection();
    const QSignalBlocker block(VScroll1);
    if (ScrollMax < 15) {
        VScroll1->setEnabled(false);
        VScroll1->setMaximum(14);
    } else {
        VScroll1->setEnabled(true);
        VScroll1->setMaximum(scrollLimit());
    }
    VScroll1->setValue(RowOffset + 14);
}

void ReadingsGrid::showRows()
{
    TestRecord &rc = rec();
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    for (int v = 0; v < 15; ++v) {
        const int r = recordRow(v);
        QLineEdit *boxes[4] = {T0[v], T0[15 + v], T0[30 + v], R0[v]};
        Dno[v]->setText(QString::number(r));
        if (!rowInTable(r)) {
            // Rows past the end of the table: nothing to show or enter.
            for (QLineEdit *b : boxes) {
                setBoxText(b, QString());
                b->setEnabled(false);
            }
            markRefused(T0[v], false);
            continue;
        }
        for (QLineEdit *b : boxes)
            b->setEnabled(true);
        const Reading &rd = rc.Readings[r];
        // A stored level is never hidden: leaving an empty box would store 0.
        const bool levelShown = !rd.LevelEmpty && (r <= rc.ReadingCount || rd.WaterLevel != 0);
        setBoxText(R0[v], levelShown ? shownValue(rd.WaterLevel, 3) : QString());
        const auto refused = m_refused.constFind(r);
        const bool timeShown = refused != m_refused.cend() || !(rd.ElapsedTime == 0 && r > 1);
        if (refused != m_refused.cend())
            setBoxText(T0[v], *refused);
        else
            setBoxText(T0[v], timeShown ? shownValue(rd.ElapsedTime, 0) : QString());
        markRefused(T0[v], refused != m_refused.cend());
        setBoxText(T0[15 + v], timeShown || rd.FlowRate != 0 ? shownValue(rd.FlowRate, 1) : QString());
        setBoxText(T0[30 + v], timeShown || rd.Volume != 0 ? shownValue(rd.Volume, 2) : QString());
    }
}

void ReadingsGrid::showDerived(int fromRow)
{
    // The flow rates and volumes of the visible rows from fromRow on, where
    // a box shows one: a box left empty by the user stays empty.
    const TestRecord &rc = rec();
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    for (int v = qMax(0, fromRow - RowOffset - 1); v < 15; ++v) {
        const int r = recordRow(v);
        if (!rowInTable(r))
            break;
        const Reading &rd = rc.Readings[size_t(r)];
        for (int column : {1, 2}) {
            QLineEdit *box = T0[column * 15 + v];
            const float value = column == 1 ? rd.FlowRate : rd.Volume;
            if (!box->text().isEmpty() || value != 0)
                setBoxText(box, shownValue(value, column));
        }
    }
}

void ReadingsGrid::markRefused(QLineEdit *box, bool refused)
{
    const QColor text = refused ? QColor(Qt::red) : palette().color(QPalette::Text);
    if (box->palette().color(QPalette::Text) != text) {
        QPalette p = box->palette();
        p.setColor(QPalette::Text, text);
        box->setPalette(p);
    }
    if (refused)
        box->setToolTip(QStringLiteral("前の行より小さい経過時間です。記録されていません。"));
}

void ReadingsGrid::storeFocusedBox()
{
    // The bar takes no focus, so the box the user was in still has it: what
    // was typed there is stored for the row it shows now, and its leaving
    // later, when it shows another row, is no entry.
    auto *w = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!w || Index(w) < 0)
        return;
    if (m_committed != w)
        Leave(Index(w));
    m_committed = w;
}

void ReadingsGrid::scrollBarMoved(int value)
{
    storeFocusedBox();
    RowOffset = qMax(0, value - 14);
    RefreshGrid();
    // Rows picked by their numbers stay picked while the user scrolls to
    // the end of a range: the grid keeps the focus.
    if (!hasFocus() || m_selFirst == 0)
        focusR0(CurrentGridIndex % 15);
}

void ReadingsGrid::insertRow()
{
    TestRecord &rc = rec();
    storeFocusedBox();
    const int r0 = CurrentGridIndex % 15 + RowOffset + 1;
    if (!rowInTable(r0))
        return;
    const qint16 before = rc.ReadingCount;
    if (!InsertReading(rc, r0)) {
        Prompt::message(window(),
                        QStringLiteral("最大データ数（%1）に達しているため、行を挿入できません。\r\n"
                                       "最大データ数はオプションで変更できます。")
                            .arg(rc.maxData()),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    if (rc.ReadingCount > 15)
        ScrollMax = before;
    // A refused time moves with its row.
    QHash<int, QString> refused;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        refused.insert(it.key() >= r0 ? it.key() + 1 : it.key(), it.value());
    m_refused = refused;
    RefreshGrid();
    // The new row is empty and no reading: the graph ends above it.
    emit rowsMoved();
    focusT0(CurrentGridIndex % 15);
    rc.DataChanged = true;
}

void ReadingsGrid::deleteRow()
{
    TestRecord &rc = rec();
    storeFocusedBox();
    const int r0 = CurrentGridIndex % 15 + RowOffset + 1;
    if (!rowInTable(r0))
        return;
    DeleteReading(rc, r0);
    QHash<int, QString> refused;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        if (it.key() != r0)
            refused.insert(it.key() > r0 ? it.key() - 1 : it.key(), it.value());
    m_refused = refused;
    // The row that moved up has a new time step.
    FollowTimeSteps(rc, r0);
    if (ScrollMax > 14)
        --ScrollMax;
    RefreshGrid();
    emit rowsMoved();
    focusR0(CurrentGridIndex % 15);
    rc.DataChanged = true;
}

void ReadingsGrid::ShowRow(int row)
{
    if (!rowInTable(row))
        return;
    storeFocusedBox();
    if (row < RowOffset + 1) {
        RowOffset = row - 1;
    } else if (row > RowOffset + 15) {
        // The bar must reach the row: rows below the count do not raise
        // ScrollMax in the evaluation.
        RowOffset = row - 15;
        if (ScrollMax < row - 1)
            ScrollMax = row - 1;
    }
    RefreshGrid();
    focusBox(T0[row - RowOffset - 1]);
}

void ReadingsGrid::EvaluateRecord()
{
    // The boxes and buttons the window sets while it shows a record store
    // what they show; the record is evaluated once it is shown whole.
    if (m_showing)
        return;
    TestRecord &rc = rec();
    EvaluateTest(rc, MdlMelko().Settings);
    if (rc.ReadingCount > 15)
        ScrollMax = rc.ReadingCount;
}
