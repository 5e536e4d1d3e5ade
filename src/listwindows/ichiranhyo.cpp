/*
 * Collects up to five series of test files, with a title and display options, and turns them into
 * a results list for preview, a text file or a delivery. The shared set-up in MdlMelko().List is
 * loaded into the boxes on opening. Title and options write back at each change, but the row boxes
 * are copied there only by SaveListSetup(), which CompileList() calls before it compiles. The
 * delivery works from a separate copy made by BoxSetup(). Focus drives the rest: the box last
 * entered decides which row, and which of the two browse buttons, is in use.
 */
#include "ichiranhyo.h"

#include "frmclm.h"
#include "delivery/deliverypdf.h"
#include "deliverydialog.h"
#include "widgets/inputmethodswitch.h"
#include "resultlist.h"

#include "dialogs/dialogsentry.h"
#include "widgets/entrybox.h"
#include "printing/pageprint.h"
#include "widgets/onewindow.h"
#include "printing/printerchoice.h"
#include "widgets/prompt.h"
#include "widgets/twips.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "record/newrecord.h"
#include "record/stratum.h"
#include "record/textfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {
// Geometry in this window is given in twips and converted by this scale; a bare number handed to
// setGeometry would count as pixels.
const TwipScale tw;

const QString ListSetupFile = QStringLiteral("CNTLIST.DAT");
}  // namespace

IchiranHyo::IchiranHyo(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing destroys the window, so a pointer to it must not be kept past that; Opened() is the
    // way to ask for it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("試験結果一覧表"));
    // One row below the form's own buttons holds the delivery command.
    setFixedSize(tw(7665), tw(5355 + 450));

    auto label = [this](const QString &text, int x, int y, int w = 1800) {
        auto *l = new QLabel(text, this);
        l->setGeometry(tw.rect(x, y, w, 240));
        return l;
    };
    QLabel *folderLabel = label(QStringLiteral("フォルダ名(&D)"), 1260, 240);
    QLabel *prefixLabel = label(QStringLiteral("ファイル名(&A)"), 3720, 210, 1500);
    QLabel *stratumLabel = label(QStringLiteral("地層区分ファイル(&B)"), 5640, 210, 1900);

    // The rows are not evenly spaced: the step is 435, but 420 from the third to the fourth. Hence
    // a table of positions instead of a formula.
    const int rowY[5] = {495, 930, 1365, 1785, 2220};
    const int markerY[5] = {540, 971, 1402, 1833, 2265};
    auto *markers = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_marker[i] = new QRadioButton(this);
        m_marker[i]->setObjectName(QStringLiteral("Opt1_%1").arg(i));
        m_marker[i]->setGeometry(tw.rect(210, markerY[i], 210, 195));
        // Markers take no focus themselves. They show the current row, and a click passes the
        // focus on to that row's folder box.
        m_marker[i]->setFocusPolicy(Qt::NoFocus);
        markers->addButton(m_marker[i], i);
        m_folder[i] = new QLineEdit(this);
        m_folder[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_folder[i]->setGeometry(tw.rect(465, rowY[i], 2500, 270));
        m_prefix[i] = new QLineEdit(this);
        m_prefix[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        m_prefix[i]->setGeometry(tw.rect(3135, rowY[i], 1050, 270));
        auto *range = label(QStringLiteral("00～99.CSE"), 4230, rowY[i] + 15, 1150);
        range->setObjectName(QStringLiteral("Label5_%1").arg(i));
        m_stratum[i] = new QLineEdit(this);
        m_stratum[i]->setObjectName(QStringLiteral("Text3_%1").arg(i));
        m_stratum[i]->setGeometry(tw.rect(5385, rowY[i], 1995, 270));
        // A click on a marker moves to its row, as the boxes' focus would.
        connect(m_marker[i], &QRadioButton::clicked, this, [this, i] { m_folder[i]->setFocus(); });
    }
    folderLabel->setBuddy(m_folder[0]);
    prefixLabel->setBuddy(m_prefix[0]);
    stratumLabel->setBuddy(m_stratum[0]);

    // The index matters to boxFocused(): button 0 serves the folder and file name boxes, button 1
    // the stratum file box.
    m_browse[0] = new QPushButton(QStringLiteral("参照(&R)"), this);
    m_browse[0]->setGeometry(tw.rect(465, 2610, 2520, 350));
    m_clear = new QPushButton(QStringLiteral("全クリア(&C)"), this);
    m_clear->setGeometry(tw.rect(3525, 2610, 1350, 345));
    m_browse[1] = new QPushButton(QStringLiteral("参照(&G)"), this);
    m_browse[1]->setGeometry(tw.rect(5400, 2610, 1995, 350));
    m_browse[0]->setObjectName(QStringLiteral("CmdSlct_0"));
    m_browse[1]->setObjectName(QStringLiteral("CmdSlct_1"));
    connect(m_browse[0], &QPushButton::clicked, this, [this] { browseTestFile(); });
    connect(m_browse[1], &QPushButton::clicked, this, [this] { browseStratumFile(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { clearRows(); });

    m_perMetre = new QCheckBox(QStringLiteral("区間１ｍ当たり換算揚水量で表示(&K)"), this);
    m_perMetre->setGeometry(tw.rect(495, 3330, 3300, 300));
    auto *frame = new QGroupBox(QStringLiteral("透水係数の指数表記（テキストファイル）"), this);
    frame->setGeometry(tw.rect(3900, 3150, 3480, 540));
    // Both buttons belong to the frame, so they exclude each other without touching the row
    // markers.
    m_kExpo[0] = new QRadioButton(QStringLiteral("1.00×10-5(&N)"), frame);
    m_kExpo[1] = new QRadioButton(QStringLiteral("1.00E-5(&E)"), frame);
    m_kExpo[0]->setGeometry(tw.rect(120, 240, 1700, 270));
    m_kExpo[1]->setGeometry(tw.rect(1860, 240, 1500, 270));
    // toggled, not clicked: the arrow keys inside the frame choose too.
    for (int i = 0; i < 2; ++i)
        connect(m_kExpo[i], &QRadioButton::toggled, this, [i](bool on) {
            // A change fires toggled twice, once for the button going off and once for the one
            // going on. The test lets just the latter store its index: choosing the second button
            // stores 1.
            if (on)
                MdlMelko().Settings.KExponent = qint16(i);
        });
    connect(m_perMetre, &QCheckBox::toggled, this,
            [](bool on) { MdlMelko().List.FlowPerMetre = on; });

    QLabel *titleLabel = label(QStringLiteral("表題(&H)"), 525, 3930, 800);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TxtHyodai"));
    m_title->setGeometry(tw.rect(1365, 3885, 6015, 300));
    titleLabel->setBuddy(m_title);
    connect(m_title, &QLineEdit::textChanged, this,
            [](const QString &t) { MdlMelko().List.ListTitle = t; });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label6"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setGeometry(tw.rect(1365, 4350, 6030, 270));

    auto button = [this](const QString &text, int x, int w) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(tw.rect(x, 4860, w, 345));
        return b;
    };
    QPushButton *chisou = button(QStringLiteral("地層区分(&F)"), 150, 1305);
    QPushButton *print = button(QStringLiteral("一覧表印刷(&P)"), 1515, 1410);
    QPushButton *text = button(QStringLiteral("テキストファイル出力(&T)"), 2985, 2130);
    QPushButton *printer = button(QStringLiteral("プリンタ(&S)"), 5175, 1200);
    QPushButton *cancel = button(QStringLiteral("閉じる(&Q)"), 6435, 1080);
    print->setObjectName(QStringLiteral("CmdCnPr_0"));
    text->setObjectName(QStringLiteral("CmdCnPr_1"));
    // The editor and the preview outlive this window: they belong to its owner.
    connect(chisou, &QPushButton::clicked, this, [this] { FrmClm::Open(parentWidget()); });
    // The number selects what follows the compilation: 0 opens the preview, 1 writes the text
    // file.
    connect(print, &QPushButton::clicked, this, [this] { CompileList(0); });
    connect(text, &QPushButton::clicked, this, [this] { CompileList(1); });
    // The printer settings end a page still open on the printer first.
    connect(printer, &QPushButton::clicked, this, [this] { ShowPrinterSettings(this); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    m_delivery = new QPushButton(QStringLiteral("電子成果品作成(&M)..."), this);
    m_delivery->setObjectName(QStringLiteral("CmdDelivery"));
    m_delivery->setGeometry(tw.rect(150, 5310, 2745, 345));
    connect(m_delivery, &QPushButton::clicked, this, [this] { MakeDelivery(); });

    // The filter brings focus changes and Enter from these sixteen boxes to eventFilter(). The
    // buttons are left out, so pressing a browse button does not change the current row.
    for (QLineEdit *box : {m_folder[0], m_prefix[0], m_stratum[0], m_folder[1], m_prefix[1],
                           m_stratum[1], m_folder[2], m_prefix[2], m_stratum[2], m_folder[3],
                           m_prefix[3], m_stratum[3], m_folder[4], m_prefix[4], m_stratum[4],
                           m_title}) {
        box->installEventFilter(this);
        AllowAnyLength(box);
    }

    // Opening: the set-up from "CNTLIST.DAT" when there is one, else as the run left it.
    ListSetup &setup = MdlMelko().List;
    // This is a reference to the shared set-up, so loading changes what the rest of the program
    // sees, not just this window.
    LoadListSetup(setup, ProgramFile(ListSetupFile));
    if (setup.ListTitle.isEmpty())
        setup.ListTitle = DefaultListTitle();
    for (int i = 0; i < 5; ++i) {
        m_folder[i]->setText(setup.SourceRow[i].Folder);
        m_prefix[i]->setText(setup.SourceRow[i].FilePrefix);
        m_stratum[i]->setText(setup.SourceRow[i].StratumFile);
    }
    // The handlers for title and options are already connected, so filling these controls writes
    // the shown values straight back into the shared state.
    m_title->setText(setup.ListTitle);
    m_status->setText(ListStatusIdle());
    m_perMetre->setChecked(setup.FlowPerMetre);
    // Any value other than 0 selects the second button, whose handler then stores 1: a setting of
    // 2 becomes 1 here.
    m_kExpo[MdlMelko().Settings.KExponent == 0 ? 0 : 1]->setChecked(true);
    // Marked by hand because the window is not shown yet: the focus event that would mark the row
    // comes once it is visible and active.
    m_marker[0]->setChecked(true);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    m_folder[0]->setFocus();
    OneOpenWindow<IchiranHyo>::Register(this);
}

IchiranHyo::~IchiranHyo() = default;

IchiranHyo *IchiranHyo::Opened() { return OneOpenWindow<IchiranHyo>::Opened(); }

// Focus events are looked at and then passed on, so the box still handles them itself. Enter is
// the one event kept from the box. Leaving the title closes the input method that boxFocused()
// opened for it.
bool IchiranHyo::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        boxFocused(box);
    } else if (box && event->type() == QEvent::FocusOut && box == m_title) {
        SetInputMethodOpen(m_title, false);
    } else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return enterPressed(box);
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the row of the entered box the current one and enables the browse button that fits it.
// Entering m_stratum[2], for example, sets row 2, checks marker 2 and enables button 1. The title
// belongs to no row: both browse buttons go off and the current row stays as it was.
void IchiranHyo::boxFocused(QLineEdit *box)
{
    // A mouse click places the cursor after the focus arrives; select afterwards.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
    // Selects at once as well, which is enough when the focus came from the keyboard.
    box->selectAll();
    m_browse[0]->setEnabled(false);
    m_browse[1]->setEnabled(false);
    if (box == m_title) {
        SetInputMethodOpen(m_title, true);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (box != m_folder[i] && box != m_prefix[i] && box != m_stratum[i])
            continue;
        m_currentSourceRow = qint16(i);
        m_marker[i]->setChecked(true);
        m_browse[box == m_stratum[i] ? 1 : 0]->setEnabled(true);
    }
}

// Moves along a row from folder to file name to stratum file, then to the next row. The title
// leads to the first folder box, but no row leads to the title.
bool IchiranHyo::enterPressed(QLineEdit *box)
{
    QLineEdit *next = nullptr;
    if (box == m_title)
        next = m_folder[0];
    for (int i = 0; i < 5 && !next; ++i) {
        // From the last stratum box, i is 4 and (4 + 1) % 5 gives 0, so the round starts again at
        // the first row.
        if (box == m_folder[i])
            next = m_prefix[i];
        else if (box == m_prefix[i])
            next = m_stratum[i];
        else if (box == m_stratum[i])
            next = m_folder[(i + 1) % 5];
    }
    if (next)
        next->setFocus(Qt::TabFocusReason);
    return true;  // Enter is swallowed
}

// Splits the chosen path into folder and file name prefix for the current row. "C:/DATA/ABC00.CSE"
// gives the folder "C:/DATA/" and the prefix "ABC".
void IchiranHyo::browseTestFile()
{
    Prompt::FileRequest request;
    request.Filter = QStringLiteral("透水試験(定常法)ファイル (*.CS*)|*.CS*|すべてのファイル (*.*)|*.*|");
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    // Relies on "/" as the separator in the answer; with another one the whole path would count as
    // the name.
    QStringList parts = answer.Path.split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    // The six characters cut off below are two digits, a dot and a three-letter extension, as in
    // "00.CSE". A shorter name leaves the row unchanged; one of exactly six gives an empty prefix.
    if (name.size() < 6)
        return;
    QString folder = parts.join(QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The row of the box last entered; the click on the browse button has not altered it.
    const int row = m_currentSourceRow;
    m_folder[row]->setText(folder);
    m_prefix[row]->setText(name.left(name.size() - 6));
    m_prefix[row]->setFocus(Qt::OtherFocusReason);
}

// Keeps the full path in one box, unlike browseTestFile(), and does not move the focus.
void IchiranHyo::browseStratumFile()
{
    Prompt::FileRequest request;
    request.Filter = QStringLiteral("地層区分ファイル (*.CLM)|*.CLM|すべてのファイル (*.*)|*.*|");
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    m_stratum[m_currentSourceRow]->setText(answer.Path);
}

// Empties the boxes alone. The shared set-up keeps its rows until SaveListSetup() runs, and title
// and options are not touched.
void IchiranHyo::clearRows()
{
    for (int i = 0; i < 5; ++i) {
        m_folder[i]->clear();
        m_prefix[i]->clear();
        m_stratum[i]->clear();
    }
    m_folder[0]->setFocus(Qt::OtherFocusReason);
}

// Copies the boxes into the shared set-up first and writes the file second. If writing fails the
// user is told, but the set-up in memory is already current, so CompileList() carries on with it.
void IchiranHyo::SaveListSetup()
{
    ListSetup &setup = MdlMelko().List;
    for (int i = 0; i < 5; ++i) {
        setup.SourceRow[i].Folder = m_folder[i]->text();
        setup.SourceRow[i].FilePrefix = m_prefix[i]->text();
        setup.SourceRow[i].StratumFile = m_stratum[i]->text();
    }
    setup.ListTitle = m_title->text();
    FileError err;
    QString lost;
    // The leading "::" calls the free function; inside this class the plain name would find this
    // method instead.
    if (!::SaveListSetup(setup, ProgramFile(ListSetupFile), &err, &lost))
        Prompt::ShowFileError(this, err);
    else
        Prompt::ShowReplacedCharacters(this, lost, windowTitle());
}

// Gives the set-up as the boxes show it without changing the shared one or its file. The options
// come along in the copy, since their handlers keep the shared set-up current.
ListSetup IchiranHyo::BoxSetup() const
{
    ListSetup setup = MdlMelko().List;
    for (int i = 0; i < 5; ++i) {
        setup.SourceRow[i].Folder = m_folder[i]->text();
        setup.SourceRow[i].FilePrefix = m_prefix[i]->text();
        setup.SourceRow[i].StratumFile = m_stratum[i]->text();
    }
    setup.ListTitle = m_title->text();
    return setup;
}

void IchiranHyo::MakeDelivery()
{
    const ListSetup setup = BoxSetup();
    if (DeliveryRowsOf(setup).isEmpty()) {
        Prompt::message(this, QStringLiteral("ファイル名が入力された系列がありません。"), QStringLiteral("電子成果品作成"),
                        Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    // show() returns at once, so the dialog must live on the heap and delete itself on closing.
    // The hooks have to be in place before the user can start the writing.
    auto *dialog = new DeliveryDialog(setup, this);
    dialog->PdfHooks = DeliveryPdfHooks(setup, MdlMelko().Settings, MdlMelko().OrganisationName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();  // application-modal: nothing else prints or edits the set-up meanwhile
}

// Sets the text at each call but paints at most about every 100 ms unless forced. With calls 40 ms
// apart, the ones at 0 and 120 ms are painted and those at 40 and 80 are not.
void IchiranHyo::showStatus(const QString &text, bool force)
{
    static QElapsedTimer lastPaint;
    m_status->setText(text);
    // The status line follows the compilation, a few times a second at most.
    if (force || !lastPaint.isValid() || lastPaint.elapsed() > 100) {
        // repaint() draws immediately; update() would wait for the event loop, which does not run
        // during the compilation.
        m_status->repaint();
        lastPaint.restart();
    }
}

// Saves the set-up, compiles into the shared table, reports files that were left out, then opens
// the preview or writes the text file according to kind. The save has to come first, because the
// compilation reads the rows from the shared set-up and not from the boxes.
void IchiranHyo::CompileList(int kind)
{
    SaveListSetup();
    MelkoState &m = MdlMelko();
    // The tests are read into a record of the compilation's own, and the
    // strata into a table of its own: what the main window and the stratum
    // editor show is what the user left there, and what they write later.
    TestRecord rec = m.Record;
    // The copy still holds the user's data at this point; the reset prepares it for the tests to
    // be read.
    ResetForNewRecord(rec, m.Settings.MaxData, QDate::currentDate());
    StratumTable stratum;
    ::CompileList(m.List, m.Table, rec, stratum, m.Settings, kind,
                  [this](const QString &s) { showStatus(s, false); });
    // Forced, since a text set within 100 ms of the last paint would otherwise not be drawn at
    // once.
    showStatus(ListStatusIdle(), true);
    // The folder boxes are filled again from the set-up, so they show the folders as they stand
    // after the compilation.
    for (int i = 0; i < 5; ++i)
        m_folder[i]->setText(m.List.SourceRow[i].Folder);
    reportSkippedFiles();

    if (kind == 0) {
        // The preview has to be opened before the paper question, which receives it as its first
        // argument.
        ResultList::Open(parentWidget());
        FinishPrinterChoice();
        AskForA4PortraitUnless(ResultList::Opened(), m.Settings.ApliPSize, m.Settings.ApliPOrient,
                               QStringLiteral("一覧表印刷メッセージ"));
        return;
    }
    // An open preview shows the list as it now stands.
    if (ResultList *preview = ResultList::Opened())
        preview->LayOutList();
    writeListTextFile();
}

// Gathers three kinds of trouble into one message and shows nothing when the three lists are
// empty. Each part adds a blank line before itself only if an earlier part wrote something.
void IchiranHyo::reportSkippedFiles()
{
    const QStringList &skipped = MdlMelko().Table.SkippedFiles;
    const QStringList &strata = MdlMelko().Table.UnreadStratumFiles;
    const QStringList &faulty = MdlMelko().Table.FaultyStratumFiles;
    if (skipped.isEmpty() && strata.isEmpty() && faulty.isEmpty())
        return;
    // The limit applies to the test files alone: of 20 skipped files, 15 are named and 5 counted.
    // Both stratum lists are written out in full.
    constexpr int shown = 15;
    QString text;
    if (!skipped.isEmpty()) {
        text = QStringLiteral("次のファイルは読み込めないため、一覧表に入れていません。\n");
        for (int i = 0; i < skipped.size() && i < shown; ++i)
            text += QLatin1Char('\n') + skipped.at(i);
        if (skipped.size() > shown)
            text += QStringLiteral("\nほか %1 ファイル").arg(skipped.size() - shown);
    }
    if (!strata.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("次の地層区分ファイルは読み込めないため、地層区分を空欄にしています。\n");
        for (const QString &f : strata)
            text += QLatin1Char('\n') + f;
    }
    if (!faulty.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("次の地層区分ファイルには読み取れない行があるため、地層区分が正しくないおそれがあります。\n");
        for (const QString &f : faulty)
            text += QLatin1Char('\n') + f;
    }
    Prompt::message(this, text, QStringLiteral("試験結果一覧表"), Prompt::Buttons::Ok,
                    Prompt::Icon::Information);
}

// Writes the shared table as it stands, so CompileList() has to have filled it before. Cancelling
// the file choice or declining to overwrite ends without a file.
void IchiranHyo::writeListTextFile()
{
    Prompt::FileRequest request;
    request.Save = true;
    request.Filter = QStringLiteral("テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*|");
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty()) {
        m_status->setText(ListStatusIdle());
        return;
    }
    if (QFileInfo::exists(answer.Path)
        && Prompt::message(this, answer.Path + QStringLiteral("  上書きしますか"),
                           QStringLiteral("同名のファイルがあります"), Prompt::Buttons::YesNo,
                           Prompt::Icon::Question)
               != Prompt::Answer::Yes)
        return;
    FileError err;
    QString lost;
    // After a failure the error is shown; after success the user hears of characters the file
    // could not hold as they were.
    if (!WriteListTextFile(answer.Path, MdlMelko().List, MdlMelko().Table, &err, &lost))
        Prompt::ShowFileError(this, err);
    else
        Prompt::ShowReplacedCharacters(this, lost, windowTitle());
    m_status->setText(ListStatusIdle());
}
