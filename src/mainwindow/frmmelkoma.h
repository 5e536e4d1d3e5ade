#pragma once
// The main window FrmMelkoMa: the header fields of the test, the readings
// grid, the h–t graph with s0 and k, the unit and form choices, the menus
// and the toolbar. The record itself lives in MdlMelko(); the window keeps
// only its own values (the history lists, the title name, the units the
// readings are converted from, whether it is showing a record), and its
// grid (readingsgrid.h) where it stands over the readings.
// The names of its controls (TxbSikenbi, OptHkTime …) are explained in
// docs/glossary.md.
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include "history.h"
#include "formwidgets.h"
#include "readingsin/readingsundo.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;
class QScrollBar;
class QLabel;
class QGroupBox;
class QToolBar;
class QAction;
class QKeyEvent;
class Canvas;
class ImageCanvas;
class GraphBox;
struct FileError;
enum class ReadResult;
struct TestRecord;
class ReadingsGrid;

// "透水試験（定常法）": the window's caption, and the title of its messages.
extern const QString WindowTitleText;
// "新規データ": the title of a test not yet read from or saved to a file.
extern const QString NewRecordTitle;

class FrmMelkoMa : public QMainWindow {
    Q_OBJECT
public:
    // Builds the form and runs the window's part of the start-up: history
    // lists, option buttons, a new record, the empty graph. The settings
    // and ProgramFolder must be in place before.
    explicit FrmMelkoMa(QWidget *parent = nullptr);
    ~FrmMelkoMa() override;

    // --- commands of the menus and the toolbar
    void NewCommand();
    void OpenCommand();
    // Open without the dialog: the file given on the command line. False
    // when it could not be read (the window then shows a new record).
    bool OpenTestFile(const QString &path);
    void SaveCommand();
    void SaveAsCommand();
    void DataSheetCommand();
    void SheetPdfCommand();  // the data sheet into a PDF file
    void ResultListCommand();
    void ExchangeCommand();
    void PrinterCommand();
    void OptionsCommand();
    void UsageCommand();
    void AboutCommand();
    // A data logger's file into the readings, and the step back after it
    // or after a paste (readingsimport.cpp).
    void ImportCommand();
    void UndoReadingsCommand();
    bool CanUndoReadings() const;

    // --- operations on the whole record and the window
    void NewRecord();
    void ShowRecord();
    void RefreshGrid();
    void DrawGraph();
    void UpdateUnitCaptions();
    void SetWindowTitleText();
    void UpdateHistory(int list);

    // The exit prompt with its saves and the writing of "CSTSET.INI" and
    // "PERMITEM.TXT". True when the program may end.
    bool ConfirmExit();
    // Asks to save a changed record; false when the user cancels or the save fails.
    bool SaveChangesFirst();

    // Runs the leave handling of the window's focused entry box without
    // moving the focus, so that a command sees what was typed last.
    void CommitFocusedEntry();
    // After a command that committed the box and then did not go through (a
    // question or a dialog cancelled): the box shows its text, caret and
    // selection as before, and the user types on as if nothing had come in
    // between. After one that went through and kept the box, or saved the
    // record before it was cancelled: its whole text is selected, as after
    // a click.
    void SettleCommittedEntry(bool wentThrough);

    // --- controls (names as the form has them)
    QComboBox *TxbWName[2] = {};
    QLineEdit *TxbSikenbi = nullptr;
    QLineEdit *TxbJikoku = nullptr;
    QComboBox *TxbSikensya = nullptr;
    QLineEdit *TxbPWL[6] = {};  // (0) and (4) are not used on this form
    QLineEdit *TxbTdep[2] = {};
    QLineEdit *TxbKyoukai[2] = {};
    QPlainTextEdit *TxtKiji = nullptr;
    QLineEdit *TxbTkeisu[2] = {};
    QRadioButton *OptPackr[2] = {};
    QRadioButton *OptHkTime[2] = {};
    QRadioButton *OptWR[2] = {};
    QRadioButton *OptJGSver[2] = {};
    QRadioButton *OptTani[5] = {};
    ReadingsGrid *Grid = nullptr;  // T0, R0, Dno, CmdIns, CmdDel, VScroll1 and the column heads
    QLabel *Label18 = nullptr;
    QLabel *LabelX2 = nullptr;
    QLabel *LabelY1 = nullptr;
    QLabel *LabelY2 = nullptr;
    QLabel *User1 = nullptr;
    GraphBox *Picture1 = nullptr;
    QToolBar *Toolbar1 = nullptr;

    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSaveAs = nullptr, *mnuSave = nullptr,
            *mnuEnd = nullptr, *mnuDSheet = nullptr, *mnuDList = nullptr, *mnuMkXML = nullptr,
            *mnuImport = nullptr, *mnuUndo = nullptr, *mnuPrnSet = nullptr, *mnuOption = nullptr, *mnuReadme = nullptr, *mnuAbout = nullptr,
            *mnuSavePdf = nullptr;

    // --- window values
    HistoryLists History;
    // What the caption and the save question name the test by: the file it
    // was opened from or last saved to, else NewRecordTitle.
    QString TitleName = NewRecordTitle;

    // The canvas DrawGraph draws on: Picture1's, unless a test puts its own.
    Canvas *GraphCanvas() const;
    void SetGraphCanvasForTest(Canvas *canvas) { m_testCanvas = canvas; }

    const TwipScale &twips() const { return m_tw; }

signals:
    // The exit prompt let the program end (the window is closing).
    void exitConfirmed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum Field {
        FWName0, FWName1, FSikenbi, FJikoku, FSikensya, FPWL5, FTdep0, FTdep1,
        FPWL1, FPWL3, FPWL2, FKyoukai0, FKyoukai1, FKiji, FieldCount
    };

    // form building (frmmelkoma_layout.cpp)
    void buildForm();
    void buildMenus();
    void buildToolbar();
    void connectHeader();
    void connectGrid();
    QLabel *label(const QString &text, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit *textBox(int left, int top, int width, int height, Qt::Alignment align);
    QWidget *m_form = nullptr;

    // header fields (headerfields.cpp)
    int headerField(QObject *w) const;
    QWidget *fieldWidget(int field) const { return m_fields[field]; }
    void headerFocusIn(int field);
    void headerLeave(int field);
    bool headerKey(int field, QKeyEvent *key);
    void headerChanged(int field);
    void chooseAquiferClass(int i);
    void optPackrClick(int i);
    void optWRClick(int i);
    void focusWidget(QWidget *w);
    QWidget *m_fields[FieldCount] = {};

    // The focus handling of the entry boxes (frmmelkoma.cpp): once per
    // entering and leaving, from the focus events of the active window or,
    // where the window is not active, from its focus widget changing.
    bool isEntry(QObject *w) const;
    void enterEntry(QWidget *w, bool selectAfterClick);
    void leaveEntry(QWidget *w);
    void runLeave(QWidget *w);  // what leaving the box stores and formats
    void inactiveFocusMoved(QWidget *now);
    QWidget *m_entered = nullptr;  // the entry box being typed in
    std::unique_ptr<QObject> m_focusWatch;  // gone before the window's own teardown

    // A command that commits the box being typed in, for its questions.
    class EntryCommit {
    public:
        explicit EntryCommit(FrmMelkoMa *w) : m_w(w) { w->CommitFocusedEntry(); }
        ~EntryCommit() { m_w->SettleCommittedEntry(m_wentThrough); }
        void WentThrough() { m_wentThrough = true; }
        EntryCommit(const EntryCommit &) = delete;
        EntryCommit &operator=(const EntryCommit &) = delete;

    private:
        FrmMelkoMa *m_w;
        bool m_wentThrough = false;
    };
    // The box as it was just before the last commit, and after it.
    struct EntryBefore {
        QPointer<QWidget> owner;     // the focus widget: the box, or its combo box
        QPointer<QLineEdit> box;
        QString text, committed;
        int cursor = 0, selectionStart = -1, selectionLength = 0, rowOffset = 0;
        bool modified = false;
        bool recordChanged = false;
    };
    EntryBefore m_before;

    // EvaluateTest on the record, the grid following the count.
    void evaluateRecord();
    // Set while the window fills its fields from the record (the start, a
    // new record, one shown after Open or Save As): the change events and
    // button clicks that this runs store what they show and evaluate
    // nothing, the grid's included.
    bool m_showing = false;

    // units and files (filecommands.cpp)
    void unitClick(int i);
    // The units before the last unit click: the readings are converted from
    // them. Once converted, and for a test just read, the record's own.
    qint16 m_prevTimeUnit = 0;
    qint16 m_prevQuantityUnit = 2;
    bool writeRecord();
    bool saveAsTo(const QString &path);
    bool saveAsChosen();  // true once saved
    // The save dialog, with a question before another existing file is replaced.
    QString chooseSavePath(const QString &proposed, const QString &filter);
    bool replacesAnotherFile(const QString &path) const;
    // Before a save: rows with values below the first empty time are not
    // written; the user is told which and may go back to them. True to save.
    bool confirmRowsKept();
    void tellUnreadable(const QString &path, ReadResult result, const FileError &err);

    // readings from elsewhere (readingsimport.cpp)
    void showReadingsFromTop();  // evaluated, from row 1, with the graph
    void showPipeTopHeight();    // the record's height in its box, after an import or its undo
    ReadingsUndo m_readingsUndo;

    // the graph (frmmelkoma.cpp)
    void clearGraph();  // empty picture, first axis captions, empty result boxes

    TwipScale m_tw;
    Canvas *m_testCanvas = nullptr;
    QWidget *m_committed = nullptr;  // entry whose leave handling a command already ran
    bool m_closing = false;
};

// The white graph box; it shows the drawing of its picture canvas.
// The graph box's picture: white, text with hard edges, and the fixed user
// scale x 0-375 left to right and y 200 at the top to 0 at the bottom.
std::unique_ptr<ImageCanvas> MakePicture1Canvas(QSize pixels);

// The h–t graph of the record on a picture of that scale: the fixed grid of
// 15 columns and 8 rows, the levels as a curve with a mark at each reading.
// The record's axes must span something (top ≠ bottom, time maximum > 0).
void DrawLevelGraph(Canvas &c, const TestRecord &rec);

class GraphBox : public QWidget {
public:
    explicit GraphBox(QWidget *parent);
    ~GraphBox() override;
    ImageCanvas *canvas() const { return m_canvas.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<ImageCanvas> m_canvas;
};
