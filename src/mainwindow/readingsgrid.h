#pragma once
// The readings grid of the main window: 15 visible rows over the record's
// table with their column heads, the scroll bar and the Insert and Delete
// buttons. What the rows hold is the record's (record/readings.h); the grid
// keeps only where it stands over them.
#include <QHash>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class ReadingsUndo;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TwipScale;

class ReadingsGrid : public QWidget {
    Q_OBJECT
public:
    // The grid's part of the form, placed on it where the form has it.
    // `committed` is the window's entry whose leave handling a command
    // already ran: the grid sets it where the rows move under a box.
    // `showing` is set while the window fills its fields from the record:
    // then nothing is evaluated.
    ReadingsGrid(const TwipScale &tw, QWidget *&committed, const bool &showing, QWidget *form);

    // --- controls (names as the form has them)
    QLineEdit *T0[45] = {};  // time, flow rate and volume of the 15 rows
    QLineEdit *R0[15] = {};  // water level
    QLineEdit *Dno[15] = {};
    QPushButton *CmdIns = nullptr;
    QPushButton *CmdDel = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *Label4 = nullptr;  // the heads of the time, flow-rate and volume columns
    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;

    // --- where the grid stands
    int RowOffset = 0;
    int ScrollMax = 14;        // the largest RowOffset + 14 the user may scroll to
    int CurrentGridIndex = 0;  // T0 index 0-44, or R0 index 0-14

    // Redisplays the visible rows from the record and sets up the scroll bar.
    void RefreshGrid();
    // A new record: rows 1 to 15 empty, the scroll bar at the top and off.
    void ShowNewRecord();
    // Back to the top of a table that may have a new size (or new readings).
    void ToTop();
    // EvaluateTest on the record; more than 15 readings set ScrollMax to
    // their count. Nothing while the window shows a record.
    void EvaluateRecord();
    // The column heads for the record's units.
    void ShowUnitCaptions(const QString &timeName, const QString &quantityName);
    void SetRowButtonsEnabled(bool enabled);

    // The window's focus handling calls these for the grid's boxes.
    int Index(QObject *w) const;  // 0-44 T0, 100-114 R0, -1 other
    // The focus into a box, unless its row lies beyond the table (the user
    // is told so).
    void FocusEntry(int index);
    // Scrolls a record row into view, the focus on its time.
    void ShowRow(int row);
    void FocusIn(int index);
    void Leave(int index);
    bool Key(int index, QKeyEvent *key);

    // --- the clipboard (gridclipboard.cpp)
    // The window's one step back after a paste or an import.
    ReadingsUndo *Undo = nullptr;
    // Ctrl+V, Shift+Insert and Ctrl+Z in the box `index`; false when the
    // box handles the key itself (one value is pasted as typed text).
    bool ClipboardKey(int index, QKeyEvent *key);
    bool PasteFromClipboard(int index);
    // A block of cells stored from the record row and grid column on
    // (0 time, 1 flow rate, 2 volume, 3 level), as typing would store
    // them: one evaluation and one redraw, the first pasted row in view.
    void PasteText(int row, int column, const QString &text);
    // Rows picked by their numbers (record rows; 0 for none).
    void SelectRows(int first, int last);
    void ClearSelection();
    // Every row with a reading, for Ctrl+C (Ctrl+A on the row numbers).
    void SelectAllRows();
    int SelectionFirst() const { return m_selFirst; }
    int SelectionLast() const { return m_selLast; }
    QStringList ColumnHeads() const;
    QString SelectedRowsText() const;
    void CopySelectedRows();

signals:
    // Ctrl+Z or "元に戻す" outside typed text: the window takes back the
    // last paste or import.
    void undoRequested();
    // An entry was evaluated: the graph and result boxes show it again.
    void evaluated();
    // A row was inserted or deleted and the rest evaluated again.
    void rowsMoved();
    // The user agreed to change the test method to `method`.
    void methodChosen(int method);

private:
    int recordRow(int visibleRow) const { return visibleRow + RowOffset + 1; }
    bool rowInTable(int r) const;
    int scrollLimit() const;  // the largest RowOffset + 14 the table allows
    void changed(int index);
    void focusT0(int k);
    void focusR0(int v);
    bool scrollDown();  // one row; false when it cannot move
    bool scrollUp();
    void tellTableFull();
    void methodCheck(int r);
    void scrollBarMoved(int value);
    void storeFocusedBox();  // before the rows move under the focused box
    void showRows();         // the visible rows from the record, nothing evaluated
    void showDerived(int fromRow);
    void markRefused(QLineEdit *box, bool refused);
    void refuseTime(int v, int r);
    void toNextRow(int index);
    void tabForward(int index);
    void tabBack(int index);
    void leaveGrid(bool forward);
    void insertRow();
    void deleteRow();

    void setUpClipboard();
    void showSelection();
    void showBoxMenu(QLineEdit *box, int index, const QPoint &at);
    int lastSelectableRow() const;
    void scrollToRow(int row);
    int m_selAnchor = 0, m_selFirst = 0, m_selLast = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *&m_committed;
    const bool &m_showing;
    bool m_refreshing = false;  // the program fills the grid
    // Times refused for being before the row above, by record row: the box
    // shows them, marked, until the user types a valid time.
    QHash<int, QString> m_refused;
};
