// The readings grid: 15 visible rows over the record's table, the keys that
// walk through it, flow rate and volume derived from each other, Insert and
// Delete, and the check of the first level steps against the test method.
#include "frmmelkoma.h"
#include "dialogs/prompt.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/tables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
TestRecord &rec() { return MdlMelko().Record; }
constexpr int LevelBase = 100;  // gridIndex of R0(v) is LevelBase + v

void setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

float boxNumber(const QLineEdit *box) { return float(BoxNumber(box->text())); }
}  // namespace

int FrmMelkoMa::gridIndex(QObject *w) const
{
    for (int k = 0; k < 45; ++k)
        if (T0[k] == w)
            return k;
    for (int v = 0; v < 15; ++v)
        if (R0[v] == w)
            return LevelBase + v;
    return -1;
}

bool FrmMelkoMa::rowInTable(int r) const
{
    return r >= 1 && r <= rec().maxData();
}

int FrmMelkoMa::scrollLimit() const
{
    // The bottom visible row, ScrollMax + 1, never lies beyond the table.
    return qMax(14, qMin(ScrollMax, rec().maxData() - 1));
}

void FrmMelkoMa::connectGrid()
{
    for (int k = 0; k < 45; ++k) {
        T0[k]->installEventFilter(this);
        connect(T0[k], &QLineEdit::textChanged, this, [this, k] { gridChanged(k); });
    }
    for (int v = 0; v < 15; ++v) {
        R0[v]->installEventFilter(this);
        connect(R0[v], &QLineEdit::textChanged, this, [this, v] { gridChanged(LevelBase + v); });
    }
    connect(VScroll1, &QScrollBar::valueChanged, this, &FrmMelkoMa::scrollBarMoved);
    connect(CmdIns, &QPushButton::clicked, this, &FrmMelkoMa::insertRow);
    connect(CmdDel, &QPushButton::clicked, this, &FrmMelkoMa::deleteRow);
}

void FrmMelkoMa::gridChanged(int index)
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

void FrmMelkoMa::focusT0(int k)
{
    if (!rowInTable(recordRow(k % 15))) {
        tellTableFull();
        return;
    }
    focusWidget(T0[k]);
}

void FrmMelkoMa::focusR0(int v)
{
    if (!rowInTable(recordRow(v))) {
        tellTableFull();
        return;
    }
    focusWidget(R0[v]);
}

void FrmMelkoMa::tellTableFull()
{
    Prompt::message(this,
                    QStringLiteral("最大データ数（%1）に達しているため、これより先の行には入力できません。\r\n"
                                   "最大データ数はオプションで変更できます。")
                        .arg(rec().maxData()),
                    WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
}

void FrmMelkoMa::gridFocusIn(int index)
{
    if (index >= LevelBase) {
        const int v = index - LevelBase;
        // A level cannot be entered before its time.
        if (T0[v]->text().isEmpty()) {
            focusWidget(T0[v]);
            return;
        }
        CurrentGridIndex = v;
        R0[v]->selectAll();
    } else {
        CurrentGridIndex = index;
        T0[index]->selectAll();
    }
    CmdIns->setEnabled(true);
    CmdDel->setEnabled(true);
}

void FrmMelkoMa::gridLeave(int index)
{
    TestRecord &rc = rec();
    const int v = index >= LevelBase ? index - LevelBase : index % 15;
    const int r = recordRow(v);
    if (!rowInTable(r))
        return;
    Reading &rd = rc.Readings[r];

    if (index >= LevelBase) {
        rd.WaterLevel = boxNumber(R0[v]);
        setBoxText(R0[v], StoredNumberText(R0[v]->text(), rd.WaterLevel, GridFormats(3)));
        if (T0[v]->text().isEmpty())
            return;
        evaluateRecord();
        DrawGraph();
        methodCheck(r);
        return;
    }

    QLineEdit *box = T0[index];
    switch (index / 15) {
    case 0:
        if (SetElapsedTime(rc, r, boxNumber(box)))
            setBoxText(box, StoredNumberText(box->text(), rd.ElapsedTime, GridFormats(0)));
        else
            setBoxText(box, QString());
        if (rd.WaterLevel != 0) {
            evaluateRecord();
            DrawGraph();
        }
        break;
    case 1: {
        const bool derived = SetFlowRate(rc, r, boxNumber(box));
        setBoxText(box, StoredNumberText(box->text(), rd.FlowRate, GridFormats(1)));
        if (derived)
            setBoxText(T0[index + 15], FormatNumber(rd.Volume, GridFormats(2)));
        break;
    }
    case 2: {
        const bool derived = SetVolume(rc, r, boxNumber(box));
        setBoxText(box, StoredNumberText(box->text(), rd.Volume, GridFormats(2)));
        if (derived)
            setBoxText(T0[index - 15], FormatNumber(rd.FlowRate, GridFormats(1)));
        break;
    }
    }
}

void FrmMelkoMa::methodCheck(int r)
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
    const Prompt::Answer a = Prompt::message(this, MethodNames(other) + QStringLiteral("に変更しますか。"),
                                             QStringLiteral("試験方法が違います。"), Prompt::Buttons::YesNo);
    if (a == Prompt::Answer::Yes)
        OptPackr[other]->setChecked(true);
}

bool FrmMelkoMa::scrollDown()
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

bool FrmMelkoMa::scrollUp()
{
    if (RowOffset <= 0)
        return false;
    --RowOffset;
    RefreshGrid();
    return true;
}

bool FrmMelkoMa::gridKey(int index, QKeyEvent *key)
{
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
        } else if (!rowInTable(recordRow(v) + 1)) {
            // The table ends with this row: the level is taken as on leaving
            // the box, and the focus stays.
            gridLeave(index);
            m_committed = R0[v];
            tellTableFull();
        } else if (v < 14) {
            focusT0(v + 1);
        } else {
            TestRecord &rc = rec();
            const int r = recordRow(14);
            rc.Readings[r].WaterLevel = boxNumber(R0[14]);
            ++RowOffset;
            if (RowOffset + 14 > ScrollMax)
                ScrollMax = RowOffset + 14;
            RefreshGrid();
            // The box now shows the next row: leaving it is no entry.
            m_committed = R0[14];
            focusWidget(T0[14]);
            evaluateRecord();
            DrawGraph();
        }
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

    // The box keeps the focus while the rows move under it. What was typed
    // in it belongs to the row it showed; a box only passed over stores
    // nothing, so that scrolling never rounds a stored value to the shown one.
    QLineEdit *box = level ? R0[v] : T0[index];
    if (k == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier)) {
        if (v < 14) {
            level ? focusR0(v + 1) : focusT0(index + 1);
        } else {
            if (box->isModified())
                gridLeave(index);
            if (scrollDown() && level)
                R0[14]->selectAll();
        }
        return true;
    }
    if (k == Qt::Key_Up && !(key->modifiers() & Qt::AltModifier)) {
        if (v > 0) {
            level ? focusR0(v - 1) : focusT0(index - 1);
        } else {
            if (box->isModified())
                gridLeave(index);
            scrollUp();
        }
        return true;
    }
    return false;
}

void FrmMelkoMa::RefreshGrid()
{
    TestRecord &rc = rec();
    // Count first: a row typed since the last evaluation (the bottom row
    // after Enter, the rows of a pumping-test file) must show its level.
    evaluateRecord();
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
            continue;
        }
        for (QLineEdit *b : boxes)
            b->setEnabled(true);
        const Reading &rd = rc.Readings[r];
        // A stored level is never hidden: leaving an empty box would store 0.
        const bool levelShown = r <= rc.ReadingCount || rd.WaterLevel != 0;
        setBoxText(R0[v], levelShown ? FormatNumber(rd.WaterLevel, GridFormats(3)) : QString());
        setBoxText(T0[v], rd.ElapsedTime == 0 && r > 1 ? QString() : FormatNumber(rd.ElapsedTime, GridFormats(0)));
        const bool timeShown = !T0[v]->text().isEmpty();
        setBoxText(T0[15 + v], timeShown || rd.FlowRate != 0 ? FormatNumber(rd.FlowRate, GridFormats(1)) : QString());
        setBoxText(T0[30 + v], timeShown || rd.Volume != 0 ? FormatNumber(rd.Volume, GridFormats(2)) : QString());
    }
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

void FrmMelkoMa::storeFocusedBox()
{
    // The bar takes no focus, so the box the user was in still has it: what
    // was typed there is stored for the row it shows now, and its leaving
    // later, when it shows another row, is no entry.
    auto *w = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!w || gridIndex(w) < 0)
        return;
    if (m_committed != w && w->isModified())
        gridLeave(gridIndex(w));
    m_committed = w;
}

void FrmMelkoMa::scrollBarMoved(int value)
{
    storeFocusedBox();
    RowOffset = qMax(0, value - 14);
    RefreshGrid();
    focusR0(CurrentGridIndex % 15);
}

void FrmMelkoMa::insertRow()
{
    TestRecord &rc = rec();
    storeFocusedBox();
    const int r0 = CurrentGridIndex % 15 + RowOffset + 1;
    if (!rowInTable(r0))
        return;
    const qint16 before = rc.ReadingCount;
    if (!InsertReading(rc, r0)) {
        Prompt::message(this,
                        QStringLiteral("最大データ数（%1）に達しているため、行を挿入できません。\r\n"
                                       "最大データ数はオプションで変更できます。")
                            .arg(rc.maxData()),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    if (rc.ReadingCount > 15)
        ScrollMax = before;
    RefreshGrid();
    focusR0(CurrentGridIndex % 15);
    rc.DataChanged = true;
}

void FrmMelkoMa::deleteRow()
{
    TestRecord &rc = rec();
    storeFocusedBox();
    const int r0 = CurrentGridIndex % 15 + RowOffset + 1;
    if (!rowInTable(r0))
        return;
    DeleteReading(rc, r0);
    if (ScrollMax > 14)
        --ScrollMax;
    RefreshGrid();
    // Once the last level is gone the evaluation leaves the axes of the
    // deleted readings: the graph and s0 of those must not stay on screen.
    bool anyLevel = false;
    for (int i = 1; i <= qMin<int>(rc.ReadingCount, rc.maxData()) && !anyLevel; ++i)
        anyLevel = rc.Readings[size_t(i)].WaterLevel != 0;
    if (anyLevel)
        DrawGraph();
    else
        clearGraph();
    focusR0(CurrentGridIndex % 15);
    rc.DataChanged = true;
}

void FrmMelkoMa::showGridRow(int row)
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
    focusWidget(T0[row - RowOffset - 1]);
}

void FrmMelkoMa::evaluateRecord()
{
    TestRecord &rc = rec();
    EvaluateTest(rc, MdlMelko().Settings);
    if (!rc.Loading && rc.ReadingCount > 15)
        ScrollMax = rc.ReadingCount;
}
