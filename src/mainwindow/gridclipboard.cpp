// The readings grid and the clipboard: a block of cells a spreadsheet
// copied, pasted from the focused box onward; rows picked by their numbers
// and copied out with the column heads; the menus of the boxes and numbers.
#include "readingsgrid.h"
#include "frmmelkoma.h"
#include "widgets/prompt.h"
#include "readingsin/clipboardrows.h"
#include "record/mdlmelko.h"
#include "readingsin/pastereadings.h"
#include "readingsin/readingsundo.h"
#include "record/readings.h"
#include "record/tables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QRegularExpression>

namespace {
// Turns clipboard keys, menu entries and presses on the row numbers into changes of the record and
// of the row selection. One index names a box: 15 per column for the first three columns,
// LevelBase plus the visible row for the levels. PasteFromClipboard hands a block to PasteText,
// which the grid's own key and menu call too, with column 0. The selection runs from m_selFirst to
// m_selLast in record rows counted from 1, both 0 for none; m_selAnchor is the row Shift extends
// from.
TestRecord &rec() { return MdlMelko().Record; }
constexpr int LevelBase = 100;
const QString LevelHead = QStringLiteral("孔内水位ｈ GL m (&L)");

// A head as the user reads it: without its access key.
QString shownHead(QString text)
{
    // Takes the blank before the bracket too, so "孔内水位ｈ GL m (&L)" becomes "孔内水位ｈ GL m".
    static const QRegularExpression accessKey(QStringLiteral("\\s*\\(&.\\)"));
    text.remove(accessKey);
    text.remove(QLatin1Char('&'));
    return text.simplified();
}
}  // namespace

// The number boxes get no context menu, so that a right press arrives in eventFilter, which picks
// the row before it opens the row menu. The value boxes open showBoxMenu with their index instead.
void ReadingsGrid::setUpClipboard()
{
    setFocusPolicy(Qt::ClickFocus);
    for (int v = 0; v < 15; ++v) {
        Dno[v]->installEventFilter(this);
        Dno[v]->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    const auto boxMenu = [this](QLineEdit *box, int index) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box, index](const QPoint &pos) { showBoxMenu(box, index, box->mapToGlobal(pos)); });
    };
    for (int k = 0; k < 45; ++k)
        boxMenu(T0[k], k);
    for (int v = 0; v < 15; ++v)
        boxMenu(R0[v], LevelBase + v);
    // The wheel over any box of the rows turns the scroll bar.
    for (QLineEdit *box : T0)
        box->installEventFilter(this);
    for (QLineEdit *box : R0)
        box->installEventFilter(this);
}

// The level comes last, as column 3 does in PasteText.
QStringList ReadingsGrid::ColumnHeads() const
{
    return {shownHead(Label4->text()), shownHead(Label5->text()), shownHead(Label8->text()), shownHead(LevelHead)};
}

bool ReadingsGrid::ClipboardKey(int index, QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste))
        return PasteFromClipboard(index);
    if (key->matches(QKeySequence::Undo)) {
        // The box's own undo first; with nothing typed to take back, the
        // last paste or import.
        QLineEdit *box = index >= LevelBase ? R0[index - LevelBase] : T0[index];
        if (box->isUndoAvailable() || !Undo || !Undo->Available(rec()))
            return false;
        emit undoRequested();
        return true;
    }
    return false;
}

// False means nothing was done and the box can paste the text itself; showBoxMenu relies on this
// and then calls box->paste().
bool ReadingsGrid::PasteFromClipboard(int index)
{
    const QString text = QGuiApplication::clipboard()->text();
    const bool level = index >= LevelBase;
    if (!IsCellBlock(text)) {
        // One value goes into the box as text, as a text box takes it,
        // without the line end a spreadsheet copies after a cell.
        QString one = text;
        // "12.5\r\n" is cut to "12.5" and inserted in place of any selected text.
        while (one.endsWith(QLatin1Char('\n')) || one.endsWith(QLatin1Char('\r')))
            one.chop(1);
        if (one == text)
            return false;
        (level ? R0[index - LevelBase] : T0[index])->insert(one);
        return true;
    }
    // Index 32 is visible row 2, counted from 0, of column 2; index 104 is visible row 4 of the
    // levels, column 3.
    const int v = level ? index - LevelBase : index % 15;
    storeFocusedBox();
    PasteText(recordRow(v), level ? 3 : index / 15, text);
    return true;
}

// Rows before the point where PasteReadings stops are kept, so a paste can succeed in part: the
// grid is brought up to date first, then a message names the row that stopped it.
void ReadingsGrid::PasteText(int row, int column, const QString &text)
{
    QList<QStringList> rows = ClipboardRows(text);
    // Head rows go before anything is counted, so they use up no table rows.
    rows.erase(rows.begin(), rows.begin() + HeadRowCount(rows));
    TestRecord &rc = rec();
    if (rows.isEmpty() || !rowInTable(row))
        return;
    const int maxData = rc.maxData();
    // Ten rows pasted at row 95 end at row 104. With maxData 100 the user is asked; OK ends the
    // paste at row 100, Cancel leaves the record untouched.
    int last = row + int(rows.size()) - 1;
    if (last > maxData) {
        const QString question = QStringLiteral("貼り付ける%1行は最大データ数（%2）を超えます。\r\n"
                                                "%2行目までを貼り付けますか。\r\n"
                                                "最大データ数はオプションで変更できます。")
                                     .arg(rows.size())
                                     .arg(maxData);
        if (Prompt::message(window(), question, WindowTitleText, Prompt::Buttons::OkCancel, Prompt::Icon::Question)
            != Prompt::Answer::Ok)
            return;
        last = maxData;
    }

    // Has to run before PasteReadings changes the record. Commit follows only when at least one
    // row went in.
    if (Undo)
        Undo->Remember(rc);
    const PasteOutcome out = PasteReadings(rc, row, column, rows, last);
    if (out.rows() > 0) {
        rc.DataChanged = true;
        // Pasted levels are typed levels; pasted times give the rows below
        // new time steps.
        if (PasteColumns(column, 4).contains(3))
            for (int r = out.FirstRow; r <= out.LastRow; ++r)
                rc.Readings[size_t(r)].LevelEmpty = false;
        FollowTimeSteps(rc, out.FirstRow);
        m_refused.clear();
        ClearSelection();
        // One evaluation and one redraw for the whole block, with its first
        // row in view.
        if (row < RowOffset + 1 || row > RowOffset + 15) {
            // Offset 0 shows rows 1 to 15. For row 40, ScrollMax is raised to at least 39 and the
            // offset becomes 39, or scrollLimit() - 14 if that is lower.
            if (ScrollMax < row - 1)
                ScrollMax = row - 1;
            RowOffset = qBound(0, row - 1, scrollLimit() - 14);
        }
        RefreshGrid();
        emit evaluated();
        if (Undo)
            Undo->Commit(rc);
        // The limit above can leave the row further down the window: row 40 at offset 30 gives v
        // 9, so the focus goes to index 109 for the levels or 39 for column 2.
        const int v = row - RowOffset - 1;
        if (v >= 0 && v < 15)
            FocusEntry(column == 3 ? LevelBase + v : column * 15 + v);
    }

    if (out.Stop == PasteOutcome::TimeNotAfter) {
        const int r = out.StopRow;
        Prompt::message(window(),
                        QStringLiteral("%1行目の経過時間が前の行の経過時間より大きくないため、%1行目から後は貼り付けていません。")
                            .arg(r),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
    } else if (out.Stop == PasteOutcome::NoTime) {
        Prompt::message(window(),
                        QStringLiteral("%1行目には経過時間がないため、%1行目から後の水位は貼り付けていません。").arg(out.StopRow),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
    } else if (out.Stop == PasteOutcome::NoNumber) {
        Prompt::message(window(),
                        QStringLiteral("%1行目の「%2」は数値ではないため、%1行目から後は貼り付けていません。")
                            .arg(out.StopRow)
                            .arg(out.StopText.left(40)),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
    } else if (out.Stop == PasteOutcome::NotFinite) {
        Prompt::message(window(),
                        QStringLiteral("%1行目の流量または全流量が大きすぎるため、%1行目から後は貼り付けていません。").arg(out.StopRow),
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
    }

    // The first level steps against the test method, asked once.
    const bool levels = PasteColumns(column, 4).contains(3);
    if (levels && out.rows() > 0) {
        for (int r : {2, 3}) {
            if (r < out.FirstRow || r > out.LastRow)
                continue;
            // Under TestMethod 0 a level larger than the one before is questioned, otherwise a
            // smaller one: 1.20 followed by 1.35 in row 2 calls methodCheck(2) under method 0, and
            // row 3 is then skipped. Equal levels pass. Row r - 1 may be an older reading outside
            // the paste.
            const float before = rc.Readings[size_t(r - 1)].WaterLevel, now = rc.Readings[size_t(r)].WaterLevel;
            if (rc.TestMethod == 0 ? before < now : before > now) {
                methodCheck(r);
                break;
            }
        }
    }
}

// The ends may come in either order: 7 and 3 select 3 to 7. If the lower one is limited to 0, the
// whole selection becomes empty. The anchor is left alone, so callers that start a new selection
// set it first.
void ReadingsGrid::SelectRows(int first, int last)
{
    const int maxData = rec().maxData();
    m_selFirst = qBound(0, qMin(first, last), maxData);
    m_selLast = qBound(0, qMax(first, last), maxData);
    if (m_selFirst < 1)
        m_selFirst = m_selLast = 0;
    showSelection();
}

void ReadingsGrid::ClearSelection()
{
    if (m_selFirst == 0)
        return;
    m_selFirst = m_selLast = m_selAnchor = 0;
    showSelection();
}

// Only the 15 visible boxes are coloured, while the selection may reach beyond them. Scrolling
// gives a box another record row, so the colours fit only the RowOffset they were set for.
void ReadingsGrid::showSelection()
{
    for (int v = 0; v < 15; ++v) {
        const int r = recordRow(v);
        const bool on = m_selFirst > 0 && r >= m_selFirst && r <= m_selLast;
        QPalette p = Dno[v]->palette();
        p.setColor(QPalette::Base, on ? palette().color(QPalette::Highlight) : QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::Text, on ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
        Dno[v]->setPalette(p);
    }
}

QString ReadingsGrid::SelectedRowsText() const
{
    if (m_selFirst < 1)
        return QString();
    return CopyReadings(rec(), m_selFirst, m_selLast, ColumnHeads());
}

void ReadingsGrid::CopySelectedRows()
{
    const QString text = SelectedRowsText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// A wheel turn over any watched box is used up even while the scroll bar is disabled. A press on a
// number box is used up too, so the box itself does not get it.
bool ReadingsGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        if (VScroll1->isEnabled())
            QCoreApplication::sendEvent(VScroll1, event);
        return true;
    }
    int v = -1;
    for (int i = 0; i < 15; ++i)
        if (Dno[i] == watched)
            v = i;
    if (v < 0 || event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int r = recordRow(v);
    if (!rowInTable(r))
        return true;
    // With rows 5 to 9 picked, a right press on 7 keeps them all, while one on 12 picks row 12
    // alone.
    const bool inSelection = m_selFirst > 0 && r >= m_selFirst && r <= m_selLast;
    if (mouse->button() == Qt::RightButton && inSelection) {
        // Keep the rows picked for the menu.
    } else if ((mouse->modifiers() & Qt::ShiftModifier) && m_selAnchor > 0) {
        // The anchor stays put: after a press on 5, Shift with 9 picks 5 to 9, and Shift with 3
        // then picks 3 to 5.
        SelectRows(m_selAnchor, r);
    } else {
        m_selAnchor = r;
        SelectRows(r, r);
    }
    // The grid takes the focus, so that the box the user was in is left
    // (and stored) and Ctrl+C reaches the grid.
    setFocus(Qt::MouseFocusReason);
    if (mouse->button() == Qt::RightButton) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("コピー(&C)"), this, &ReadingsGrid::CopySelectedRows);
        menu.addAction(QStringLiteral("すべての行を選択(&A)"), this, &ReadingsGrid::SelectAllRows);
        QAction *paste = menu.addAction(QStringLiteral("貼り付け(&P)"), this, [this] {
            PasteText(m_selFirst, 0, QGuiApplication::clipboard()->text());
        });
        paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        QAction *undo = menu.addAction(QStringLiteral("元に戻す(&U)"), this, [this] { emit undoRequested(); });
        undo->setEnabled(Undo && Undo->Available(rec()));
        menu.exec(mouse->globalPosition().toPoint());
    }
    return true;
}

void ReadingsGrid::keyPressEvent(QKeyEvent *event)
{
    // The rows picked by their numbers.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        return;
    }
    if (event->matches(QKeySequence::Paste) && m_selFirst > 0) {
        PasteText(m_selFirst, 0, QGuiApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAllRows();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ClearSelection();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (shift && m_selFirst > 0 && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        // The end away from the anchor moves, past the visible rows too.
        const int end = m_selFirst == m_selAnchor ? m_selLast : m_selFirst;
        // With anchor 5 and rows 5 to 9 picked, Down moves the end from 9 to 10. With 3 to 5
        // picked the end is 3, and Down shrinks the selection to 4 to 5.
        const int to = qBound(1, end + (event->key() == Qt::Key_Down ? 1 : -1), lastSelectableRow());
        SelectRows(m_selAnchor, to);
        scrollToRow(to);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Takes the larger of the reading count and the last used row, so 12 and 14 give 14. An empty
// table still gives row 1.
int ReadingsGrid::lastSelectableRow() const
{
    const TestRecord &rc = rec();
    return qBound(1, qMax(int(rc.ReadingCount), LastUsedReading(rc)), rc.maxData());
}

void ReadingsGrid::SelectAllRows()
{
    m_selAnchor = 1;
    SelectRows(1, lastSelectableRow());
    setFocus(Qt::OtherFocusReason);  // Ctrl+C copies them
}

// Scrolls no further than needed: from offset 0, row 16 gives offset 1 and shows rows 2 to 16,
// while a row above the window becomes its top row. ScrollMax grows to at least row - 1 on the way
// down.
void ReadingsGrid::scrollToRow(int row)
{
    // The selection keeps the focus: the rows move, no box is entered.
    if (row >= RowOffset + 1 && row <= RowOffset + 15)
        return;
    if (row < RowOffset + 1) {
        RowOffset = row - 1;
    } else {
        RowOffset = row - 15;
        if (ScrollMax < row - 1)
            ScrollMax = row - 1;
    }
    RefreshGrid();
}

void ReadingsGrid::wheelEvent(QWheelEvent *event)
{
    // The wheel between the rows turns the scroll bar too.
    if (VScroll1->isEnabled())
        QCoreApplication::sendEvent(VScroll1, event);
}

void ReadingsGrid::showBoxMenu(QLineEdit *box, int index, const QPoint &at)
{
    // The box's own entries in the program's language, whatever Qt's
    // translations say; paste and undo know about the grid.
    QMenu menu(this);
    // The key name after the tab is only shown beside the entry; no shortcut is set on the action.
    const auto entry = [&](const QString &text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *a = menu.addAction(text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    // Read once, so that the entry does what it offered when the menu opened. The order is that of
    // ClipboardKey: the box's own typing first, then the grid's undo.
    const bool own = box->isUndoAvailable();
    entry(QStringLiteral("元に戻す(&U)"), QKeySequence::Undo, own || (Undo && Undo->Available(rec())), [this, box, own] {
        if (own)
            box->undo();
        else
            emit undoRequested();
    });
    menu.addSeparator();
    const bool selected = box->hasSelectedText();
    entry(QStringLiteral("切り取り(&T)"), QKeySequence::Cut, selected, [box] { box->cut(); });
    entry(QStringLiteral("コピー(&C)"), QKeySequence::Copy, selected, [box] { box->copy(); });
    entry(QStringLiteral("貼り付け(&P)"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
          [this, box, index] {
              if (!PasteFromClipboard(index))
                  box->paste();
          });
    entry(QStringLiteral("削除(&D)"), QKeySequence::Delete, selected, [box] { box->del(); });
    menu.addSeparator();
    entry(QStringLiteral("すべて選択(&A)"), QKeySequence::SelectAll, !box->text().isEmpty(), [box] { box->selectAll(); });
    menu.exec(at);
}
