/*
 * Edits the program's shared table of strata, twenty rows shown ten at a time, and reads or writes
 * it as a file. What is typed goes into the table at once through the change signals; m_showing is
 * set while the code itself fills the boxes, so that display never flows back as input.
 * eventFilter() follows the focus: it remembers the current line, rounds a depth and moves a used
 * name to the front of the name list when a box is left. That list has its own file, read on
 * opening and written on closing.
 */
#include "frmclm.h"

#include "widgets/editedbox.h"
#include "widgets/entrybox.h"
#include "widgets/onewindow.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"
#include "record/stratum.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString NameFile = QStringLiteral("STVITEM.TXT");

// Takes rows 1 to 20; there is no check for others. The & marks the last digit as the shortcut, so
// rows 3 and 13 share Alt+3, which works because only one page is on screen.
QString rowLabel(int row)
{
    static const char *const labels[20] = {"(&1)",  "(&2)",  "(&3)",  "(&4)",  "(&5)",
                                           "(&6)",  "(&7)",  "(&8)",  "(&9)",  "(1&0)",
                                           "(1&1)", "(1&2)", "(1&3)", "(1&4)", "(1&5)",
                                           "(1&6)", "(1&7)", "(1&8)", "(1&9)", "(2&0)"};
    return QString::fromLatin1(labels[row - 1]);
}

StratumTable &table() { return MdlMelko().Stratum; }
}  // namespace

FrmClm::FrmClm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so the destructor also runs after closeEvent(); m_namesSaved
    // keeps the names from being written twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("地層区分"));

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("地層区分ファイル"), this));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("ClmFName"));
    m_fileName->setMinimumWidth(380);
    outer->addWidget(m_fileName);

    auto *grid = new QGridLayout;
    auto *depthHeading = new QLabel(QStringLiteral("深度（ｍ）(&D)"), this);
    auto *nameHeading = new QLabel(QStringLiteral("地　層　名(&K)"), this);
    grid->addWidget(depthHeading, 0, 1);
    grid->addWidget(nameHeading, 0, 2);
    for (int i = 0; i < 10; ++i) {
        m_rowLabel[i] = new QLabel(this);
        m_depth[i] = new QLineEdit(this);
        m_depth[i]->setObjectName(QStringLiteral("SouDep_%1").arg(i));
        m_depth[i]->setAlignment(Qt::AlignRight);
        AllowAnyLength(m_depth[i]);
        KeepStartInView(m_depth[i]);
        m_depth[i]->setMaximumWidth(90);
        m_name[i] = new QComboBox(this);
        m_name[i]->setObjectName(QStringLiteral("Kubun_%1").arg(i));
        m_name[i]->setEditable(true);
        AllowAnyLength(m_name[i]->lineEdit());
        // Enter must not add the typed text to this one list. New names enter through nameLeft(),
        // which refills all ten lists.
        m_name[i]->setInsertPolicy(QComboBox::NoInsert);
        m_name[i]->setMinimumWidth(220);
        m_rowLabel[i]->setBuddy(m_depth[i]);
        grid->addWidget(m_rowLabel[i], i + 1, 0);
        grid->addWidget(m_depth[i], i + 1, 1);
        grid->addWidget(m_name[i], i + 1, 2);
        // The combo box and its edit line are both watched, as focus and key events can show up at
        // either.
        m_depth[i]->installEventFilter(this);
        m_name[i]->installEventFilter(this);
        m_name[i]->lineEdit()->installEventFilter(this);

        // Runs at each keystroke, so the save buttons find the table up to date without collecting
        // the boxes. The row is worked out when the signal comes, because the same box serves both
        // pages.
        connect(m_depth[i], &QLineEdit::textChanged, this, [this, i](const QString &t) {
            if (!m_showing)
                table().row(rowOf(i + 1)).Depth = float(BoxNumber(t));
        });
        connect(m_name[i], &QComboBox::editTextChanged, this, [this, i](const QString &t) {
            if (!m_showing)
                table().row(rowOf(i + 1)).Name = t;
        });
    }
    grid->setColumnStretch(2, 1);  // the row labels stay narrow, the names take the width
    depthHeading->setBuddy(m_depth[0]);
    nameHeading->setBuddy(m_name[0]);
    outer->addLayout(grid);

    auto *middle = new QHBoxLayout;
    auto *insert = new QPushButton(QStringLiteral("挿入(&I)"), this);
    auto *remove = new QPushButton(QStringLiteral("削除(&D)"), this);
    insert->setObjectName(QStringLiteral("CmdInDl_0"));
    remove->setObjectName(QStringLiteral("CmdInDl_1"));
    m_pageChoice[0] = new QRadioButton(QStringLiteral("1～10(&T)"), this);
    m_pageChoice[1] = new QRadioButton(QStringLiteral("11～20(&B)"), this);
    middle->addWidget(insert);
    middle->addWidget(remove);
    middle->addStretch();
    middle->addWidget(m_pageChoice[0]);
    middle->addWidget(m_pageChoice[1]);
    outer->addLayout(middle);
    connect(insert, &QPushButton::clicked, this, [this] { InsertRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteRow(); });
    // clicked comes from the user and not from setChecked(), so code that changes the page has to
    // set m_page and redraw by itself, as OpenFile() does.
    for (int p = 0; p < 2; ++p)
        connect(m_pageChoice[p], &QRadioButton::clicked, this, [this, p] {
            if (m_page == p + 1)
                return;
            m_page = p + 1;
            ShowStratumPage();
        });

    auto *bottom = new QHBoxLayout;
    const QString captions[5] = {QStringLiteral("クリア(&C)"), QStringLiteral("開く(&R)"),
                                 QStringLiteral("保存(&S)"), QStringLiteral("上書保存(&O)"),
                                 QStringLiteral("閉じる(&Q)")};
    QPushButton *buttons[5];
    for (int b = 0; b < 5; ++b) {
        buttons[b] = new QPushButton(captions[b], this);
        bottom->addWidget(buttons[b]);
    }
    buttons[0]->setObjectName(QStringLiteral("CmdClear"));
    buttons[1]->setObjectName(QStringLiteral("CmdOpen"));
    buttons[2]->setObjectName(QStringLiteral("CmdNewSave_0"));
    buttons[3]->setObjectName(QStringLiteral("CmdNewSave_1"));
    buttons[4]->setObjectName(QStringLiteral("CmdCancel"));
    connect(buttons[0], &QPushButton::clicked, this, [this] { ClearTable(); });
    connect(buttons[1], &QPushButton::clicked, this, [this] { OpenFile(); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { Overwrite(); });
    connect(buttons[4], &QPushButton::clicked, this, &QWidget::close);
    outer->addLayout(bottom);

    m_fileName->installEventFilter(this);
    connect(m_fileName, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_showing)
            table().FileName = t;
    });

    // Opening: the name list, page 1 with empty rows blank, the file name.
    const QString namePath = ProgramFile(NameFile);
    // Comes before the reading, so that there is a name file to read.
    EnsureStratumNameFile(namePath);
    m_names = ReadStratumNames(namePath);
    fillNameLists();
    m_pageChoice[0]->setChecked(true);
    ShowStratumPage(true);
    m_showing = true;
    m_fileName->setText(table().FileName);
    m_showing = false;

    // The size must be settled first, because centring uses the window's own rectangle.
    adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    OneOpenWindow<FrmClm>::Register(this);
}

FrmClm::~FrmClm()
{
    // Destroyed with its owner, without a close: the names are kept all the same.
    if (!m_namesSaved)
        WriteStratumNames(ProgramFile(NameFile), m_names);
}

FrmClm *FrmClm::Opened() { return OneOpenWindow<FrmClm>::Opened(); }

// There is one window at a time: if it is already open it is brought forward, and the owner passed
// in is not used.
FrmClm *FrmClm::Open(QWidget *owner)
{
    FrmClm *w = Opened() ? Opened() : new FrmClm(owner);
    BringForward(w);
    return w;
}

// Fills the ten boxes from the rows of the current page. A depth of 0 counts as empty and shows as
// a blank box. With blankEmptyRows the name of such a row is hidden as well but stays in the
// table, since m_showing stops the change signals.
void FrmClm::ShowStratumPage(bool blankEmptyRows)
{
    m_showing = true;
    for (int i = 0; i < 10; ++i) {
        const StratumRow &row = table().row(rowOf(i + 1));
        m_rowLabel[i]->setText(rowLabel(rowOf(i + 1)));
        m_depth[i]->setText(row.Depth == 0 ? QString() : FormatNumber(row.Depth, QStringLiteral("0.00")));
        m_name[i]->setEditText(blankEmptyRows && row.Depth == 0 ? QString() : row.Name);
    }
    m_showing = false;
}

void FrmClm::fillNameLists()
{
    m_showing = true;
    for (QComboBox *box : m_name) {
        // Clearing and refilling a combo box changes its edit text, so the text is kept and put
        // back. m_showing keeps the states in between out of the table.
        const QString text = box->currentText();
        box->clear();
        for (const QString &n : m_names)
            if (!n.isEmpty())
                box->addItem(n);
        box->setEditText(text);
    }
    m_showing = false;
}

void FrmClm::depthLeft(int line)
{
    QLineEdit *box = m_depth[line - 1];
    // A depth the user only passed through stays as the file holds it,
    // also where the box shows it rounded to two decimals.
    if (!EditedSinceFocus(box))
        return;
    // While typing, the table held the full number. Here the box is rewritten first and the table
    // then takes its value from the box: 12.3456 becomes 12.35 in both.
    const float typed = float(BoxNumber(box->text()));
    // Depths are held as the box shows them, to two decimals.
    box->setText(StoredNumberText(box->text(), typed, QStringLiteral("0.00")));
    table().row(rowOf(line)).Depth = float(BoxNumber(box->text()));
}

// Moves a used name to the front of the list and refills all the boxes. An empty name, or one that
// is already first, changes nothing, so a second call for the same box is harmless.
void FrmClm::nameLeft(int line)
{
    const QString text = m_name[line - 1]->currentText();
    if (text.isEmpty() || (!m_names.isEmpty() && m_names.first() == text))
        return;
    PromoteStratumName(m_names, text);
    fillNameLists();
}

// The focus change passes through eventFilter(), which makes this the current line and selects the
// text.
void FrmClm::focusDepth(int line)
{
    m_depth[line - 1]->setFocus(Qt::TabFocusReason);
}

bool FrmClm::eventFilter(QObject *watched, QEvent *event)
{
    auto lineOf = [this](QObject *o) {
        for (int i = 0; i < 10; ++i)
            if (o == m_depth[i] || o == m_name[i] || o == m_name[i]->lineEdit())
                return i + 1;
        return 0;
    };
    const int line = lineOf(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // A name box takes the focus itself and hands it to its edit line
        // directly, past this filter: select the edit line's text from here.
        if (auto *combo = qobject_cast<QComboBox *>(watched))
            watched = combo->lineEdit();
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            // Coming back from the dropped-down list or from another window is no new visit to the
            // box: the edit count goes on, so a change made before still counts in depthLeft().
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
                && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
                StartEditCount(edit);
            edit->selectAll();
            // The filter runs before the box handles the event itself, which can change the
            // selection, so the text is selected once more from the event loop.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        // Stays unchanged when the focus moves to a button. That is how InsertRow() and
        // DeleteRow() know which line is meant.
        if (line)
            m_currentLine = line;
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            break;  // the name list dropping down is no leaving
        if (line && watched == m_depth[line - 1])
            depthLeft(line);
        else if (line)  // the combo box or its edit line: promoting twice changes nothing
            nameLeft(line);
        break;
    case QEvent::KeyPress:
        if (keyPressed(watched, static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key has been used up and must not reach the box. In a name box only Enter
// is taken, which leaves the arrow keys to the combo box.
bool FrmClm::keyPressed(QObject *watched, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_fileName) {
        if (enter || key == Qt::Key_Down) {
            focusDepth(1);
            return true;
        }
        if (key == Qt::Key_Up) {
            m_pageChoice[0]->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    // Moves wrap round within the page. Down uses line % 10 + 1: 3 goes to 4, 10 to 1. Up uses
    // (line + 8) % 10 + 1: 5 goes to 4, 1 to 10.
    for (int i = 0; i < 10; ++i) {
        const int line = i + 1;
        if (watched == m_depth[i]) {
            if (enter)
                m_name[i]->setFocus(Qt::TabFocusReason);
            else if (key == Qt::Key_Down)
                focusDepth(line % 10 + 1);
            else if (key == Qt::Key_Up)
                focusDepth((line + 8) % 10 + 1);
            else
                return false;
            return true;
        }
        if (watched == m_name[i] || watched == m_name[i]->lineEdit()) {
            if (!enter)
                return false;
            focusDepth(line % 10 + 1);
            return true;
        }
    }
    return false;
}

// The table is changed first and the page redrawn from it; the focus then returns from the button
// to the same line.
void FrmClm::InsertRow()
{
    InsertStratumRow(table(), rowOf(m_currentLine));
    ShowStratumPage();
    focusDepth(m_currentLine);
}

void FrmClm::DeleteRow()
{
    DeleteStratumRow(table(), rowOf(m_currentLine));
    ShowStratumPage();
    focusDepth(m_currentLine);
}

void FrmClm::ClearTable()
{
    ClearStratumRows(table());
    table().FileName.clear();
    // The table is already empty here. Only the ten visible boxes need clearing, as the other page
    // is filled from the table when it is chosen.
    m_showing = true;
    m_fileName->clear();
    for (int i = 0; i < 10; ++i) {
        m_depth[i]->clear();
        m_name[i]->setEditText(QString());
    }
    m_showing = false;
    focusDepth(1);
}

void FrmClm::OpenFile()
{
    Prompt::FileRequest request;
    request.Filter = QStringLiteral("地層区分ファイル (*.CLM)|*.CLM|"
                                    "岩盤柱状図ファイル (*.GAN)|*.GAN|"
                                    "すべてのファイル (*.*)|*.*|");
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    // Set before the reading, because ReadStratumFile() is given the table and no separate path.
    table().FileName = answer.Path;
    StratumFileFault fault;
    ReadStratumFile(table(), nullptr, &fault);
    // A fault is reported but does not end the opening: the window goes on to show what the table
    // now holds.
    if (fault.isSet())
        Prompt::message(this, StratumFileFaultText(answer.Path, fault) + StratumFaultConsequence(),
                        windowTitle(), Prompt::Buttons::Ok, Prompt::Icon::Information);
    m_showing = true;
    m_fileName->setText(answer.Path);
    m_showing = false;
    m_page = 1;
    m_pageChoice[0]->setChecked(true);
    ShowStratumPage(true);
    focusDepth(1);
}

// Writes to the file named in the table, so callers set the name first. After a success the user
// is told of characters that had to be replaced.
void FrmClm::writeTable()
{
    FileError err;
    QString lost;
    if (!WriteStratumFile(table(), &err, &lost))
        Prompt::ShowFileError(this, err);
    else
        Prompt::ShowReplacedCharacters(this, lost, windowTitle());
}

// Overwrites without asking only if the name belongs to an existing file; an empty name, a folder
// or a file that is not there leads to SaveAs().
void FrmClm::Overwrite()
{
    if (!table().FileName.isEmpty() && QFileInfo(table().FileName).isFile()) {
        writeTable();
        return;
    }
    SaveAs();
}

void FrmClm::SaveAs()
{
    Prompt::FileRequest request;
    request.Save = true;
    request.ProposedName = table().FileName;
    request.Filter = QStringLiteral("地層区分ファイル (*.CLM)|*.CLM|すべてのファイル (*.*)|*.*|");
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    // The extension may alter the chosen name, so the box is filled from the table below and not
    // from the answer.
    table().FileName = WithClmExtension(answer.Path);
    writeTable();
    m_showing = true;
    m_fileName->setText(table().FileName);
    m_showing = false;
}

// Closing by the title bar moves no focus, so the box in use gets its leaving step here, before
// the name list is written. The table is not written to its file; it stays in MdlMelko().
void FrmClm::closeEvent(QCloseEvent *event)
{
    // The box being edited is left as it is: its name counts as used.
    if (QWidget *f = focusWidget())
        for (int i = 0; i < 10; ++i) {
            if (f == m_depth[i])
                depthLeft(i + 1);
            else if (f == m_name[i] || f == m_name[i]->lineEdit())
                nameLeft(i + 1);
        }
    FileError err;
    QString lost;
    if (!WriteStratumNames(ProgramFile(NameFile), m_names, &err, &lost))
        Prompt::ShowFileError(this, err);
    else
        Prompt::ShowReplacedCharacters(this, lost, windowTitle());
    // Set after a failed write too: the user has seen the error, and the destructor does not try
    // again.
    m_namesSaved = true;
    event->accept();
}
