/*
 * Runs the modal window in which the exchange information is edited, stored in an INI file and
 * written out as XML. The window edits MdlMelko().Exchange, which is shared with the XML writer:
 * ShowExchangeFields copies it into the widgets and TakeExchangeFields copies the widgets back.
 * Typing alone changes nothing there, so both the XML and the finish button take the fields first.
 * Only the finish button writes the INI file.
 */
#include "frmborexchange.h"
#include "exchangefield.h"
#include "exchangexml.h"
#include "widgets/prompt.h"
#include "record/exchangeinfo.h"
#include "record/mdlmelko.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The constructor reads this file and okClicked writes it, so both must use the same name.
const QString IniName = QStringLiteral("CSTEXCH.INI");

// The buddy makes the letter after "&" a shortcut: Alt+T on the site name label moves to its
// field. The label has no parent yet; the layout it is put into gives it one.
QLabel *label(const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}
}  // namespace

FrmBorExchange::FrmBorExchange(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データ交換用XMLファイル作成"));
    setModal(true);
    buildWindow();

    MelkoState &m = MdlMelko();
    // Clearing comes first, so that values read from the INI file land on top of the fresh ones.
    // Whatever the shared information held before the window opened is dropped here.
    ClearExchangeInfo(m.Exchange, m.OrganisationName, m.Record.PointName);
    ReadExchangeIni(m.Exchange, ProgramFile(IniName));
    ShowExchangeFields();
    m_txbHyodai[HyodaiField::SiteName]->setFocus(Qt::OtherFocusReason);
}

QLineEdit *FrmBorExchange::TxbHyodai(int i) const { return m_txbHyodai[i]; }
QComboBox *FrmBorExchange::CmbCode(int i) const { return m_cmbCode[i]; }

// Creates the widgets without parents, places them in layouts, and only then sets the Tab order,
// the key handling and the button connections. The later steps rely on the widgets already
// belonging to this window.
void FrmBorExchange::buildWindow()
{
    for (int i = 0; i < ExchangeFieldCount; ++i) {
        // The pattern decides how a field behaves when it is left: with an empty pattern its text
        // is never rewritten.
        m_txbHyodai[i] = new ExchangeField(ExchangeFieldPattern(i));
        m_txbHyodai[i]->setObjectName(QStringLiteral("TxbHyodai%1").arg(i));
    }
    for (int i = 0; i < ExchangeCodeCount; ++i) {
        m_cmbCode[i] = new QComboBox;  // a drop-down list: nothing can be typed into it
        m_cmbCode[i]->setEditable(false);
        m_cmbCode[i]->addItems(ExchangeCodeEntries(i));
        m_cmbCode[i]->setObjectName(QStringLiteral("CmbCode%1").arg(i));
    }
    ExchangeField *const *f = m_txbHyodai;

    // Widths in the proportions of the entries they take.
    const int wide = 380;
    using namespace HyodaiField;
    for (int i : {SiteName, SurveyCompany, Client, FolderName, PositionMethodNote, SketchFile})
        f[i]->setMinimumWidth(wide);
    for (int i : {LatitudeDegrees, LatitudeMinutes, LongitudeDegrees, LongitudeMinutes})
        f[i]->setFixedWidth(48);
    for (int i : {LatitudeSeconds, LongitudeSeconds})
        f[i]->setFixedWidth(90);
    for (int i : {Elevation, LocalX, LocalY, LocalDL})
        f[i]->setFixedWidth(90);
    m_cmbCode[0]->setMinimumWidth(240);
    m_cmbCode[1]->setMinimumWidth(240);
    m_cmbCode[2]->setMinimumWidth(140);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Both helpers share the counter `row`, so the rows appear in the order of the calls below.
    auto addRow = [&](QLabel *l, QWidget *w) {
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1, Qt::AlignLeft);
        ++row;
    };
    auto addLayoutRow = [&](QLabel *l, QLayout *w) {
        grid->addWidget(l, row, 0);
        grid->addLayout(w, row, 1, Qt::AlignLeft);
        ++row;
    };
    // Takes three neighbouring fields starting at `first`, so degrees, minutes and seconds must
    // keep consecutive indexes in HyodaiField. A new field between them would show up under the
    // wrong unit.
    auto degreesRow = [&](int first) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        const QString units[] = {QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")};
        for (int k = 0; k < 3; ++k) {
            h->addWidget(f[first + k]);
            h->addWidget(new QLabel(units[k]));
            if (k < 2)
                h->addSpacing(6);
        }
        h->addStretch();
        return h;
    };

    addRow(label(QStringLiteral("地　　点　　名　(&T)"), f[HyodaiField::SiteName]), f[HyodaiField::SiteName]);
    addRow(label(QStringLiteral("調 査 業 者 名(&G)"), f[HyodaiField::SurveyCompany]), f[HyodaiField::SurveyCompany]);
    addRow(label(QStringLiteral("発 注 機 関 名(&H)"), f[HyodaiField::Client]), f[HyodaiField::Client]);
    addRow(label(QStringLiteral("フ ォ ル ダ 名(&F)"), f[HyodaiField::FolderName]), f[HyodaiField::FolderName]);
    addLayoutRow(label(QStringLiteral("緯　　　　度(&I)"), f[HyodaiField::LatitudeDegrees]), degreesRow(HyodaiField::LatitudeDegrees));
    addLayoutRow(label(QStringLiteral("経　　　　度(&K)"), f[HyodaiField::LongitudeDegrees]), degreesRow(HyodaiField::LongitudeDegrees));
    addRow(label(QStringLiteral("緯度経度の取得方法コード(&B)"), m_cmbCode[0]), m_cmbCode[0]);
    addRow(label(QStringLiteral("緯度経度の取得方法の説明(&N)"), f[HyodaiField::PositionMethodNote]), f[HyodaiField::PositionMethodNote]);
    addRow(label(QStringLiteral("緯度経度の読み取り精度(&M)"), m_cmbCode[1]), m_cmbCode[1]);
    addRow(label(QStringLiteral("測　　地　　系(&S)"), m_cmbCode[2]), m_cmbCode[2]);
    {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(f[HyodaiField::Elevation]);
        h->addWidget(new QLabel(QStringLiteral("ｍ")));
        h->addStretch();
        addLayoutRow(label(QStringLiteral("標　　　　 　高(&D)"), f[HyodaiField::Elevation]), h);
    }

    // The optional items: local coordinates and the sketch of the test method.
    auto *frame = new QGroupBox(QStringLiteral("任意記述項目"));
    auto *frameGrid = new QGridLayout(frame);
    frameGrid->setHorizontalSpacing(10);
    {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        const QString names[] = {QStringLiteral("Ｘ"), QStringLiteral("Ｙ"), QStringLiteral("ＤＬ")};
        // As with the degrees, LocalX, LocalY and LocalDL must follow one another: k = 2 picks
        // LocalX + 2 for ＤＬ.
        for (int k = 0; k < 3; ++k) {
            if (k > 0)
                h->addSpacing(10);
            h->addWidget(new QLabel(names[k]));
            h->addWidget(f[HyodaiField::LocalX + k]);
        }
        h->addStretch();
        frameGrid->addWidget(label(QStringLiteral("ローカル座標(&L)"), f[HyodaiField::LocalX]), 0, 0);
        frameGrid->addLayout(h, 0, 1, Qt::AlignLeft);
        frameGrid->addWidget(label(QStringLiteral("試験方法スケッチファイル(&P)"), f[HyodaiField::SketchFile]), 1, 0);
        frameGrid->addWidget(f[HyodaiField::SketchFile], 1, 1);
    }

    m_cmdClear = new QPushButton(QStringLiteral("クリア(&C)"));
    m_cmdBEDfile = new QPushButton(QStringLiteral("XMLファイル作成(&X)"));
    m_cmdOK = new QPushButton(QStringLiteral("終了(&E)"));
    m_cmdCancel = new QPushButton(QStringLiteral("キャンセル(&Q)"));
    m_cmdClear->setObjectName(QStringLiteral("CmdClear"));
    m_cmdBEDfile->setObjectName(QStringLiteral("CmdBEDfile"));
    m_cmdOK->setObjectName(QStringLiteral("CmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdClear);
    buttons->addStretch();
    buttons->addWidget(m_cmdBEDfile);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    for (QPushButton *b : {m_cmdClear, m_cmdBEDfile, m_cmdOK, m_cmdCancel}) {
        b->setMinimumWidth(110);
        // No button is the window's default: Enter in a field only moves on.
        // Enter on a focused button presses it (see eventFilter).
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(frame);
    top->addSpacing(6);
    top->addLayout(buttons);
    // The window keeps the size its contents ask for and cannot be resized by the user.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The order in which Enter and the arrow keys walk through the entries. A widget that is not
    // listed here gets neither that movement nor a place in the Tab order set below.
    m_chain = {f[HyodaiField::SiteName], f[HyodaiField::SurveyCompany], f[HyodaiField::Client], f[HyodaiField::FolderName], f[HyodaiField::LatitudeDegrees], f[HyodaiField::LatitudeMinutes], f[HyodaiField::LatitudeSeconds], f[HyodaiField::LongitudeDegrees], f[HyodaiField::LongitudeMinutes], f[HyodaiField::LongitudeSeconds], m_cmbCode[0], f[HyodaiField::PositionMethodNote],
               m_cmbCode[1], m_cmbCode[2], f[HyodaiField::Elevation], f[HyodaiField::LocalX], f[HyodaiField::LocalY], f[HyodaiField::LocalDL], f[HyodaiField::SketchFile]};
    // Qt orders only widgets of the same window, so this must come after the layouts are attached
    // to the dialog, which is when the fields get their parent.
    for (int i = 0; i + 1 < m_chain.size(); ++i)
        setTabOrder(m_chain[i], m_chain[i + 1]);
    // Tab goes on from the last entry to the buttons, while Enter there returns to the first
    // entry, because the buttons are not in m_chain.
    setTabOrder(m_chain.last(), m_cmdClear);
    setTabOrder(m_cmdClear, m_cmdBEDfile);
    setTabOrder(m_cmdBEDfile, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    for (QWidget *w : m_chain)
        w->installEventFilter(this);

    connect(m_cmdClear, &QPushButton::clicked, this, &FrmBorExchange::clearClicked);
    connect(m_cmdBEDfile, &QPushButton::clicked, this, &FrmBorExchange::xmlClicked);
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmBorExchange::okClicked);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmBorExchange::ShowExchangeFields()
{
    const ExchangeInfo &info = MdlMelko().Exchange;
    for (int i = 0; i < ExchangeFieldCount; ++i)
        m_txbHyodai[i]->setText(info.Hyodai[i]);
    for (int i = 0; i < ExchangeCodeCount; ++i) {
        // A code is kept as the text of its entry, not as an index. A text that matches no entry
        // exactly gives -1, and the list then shows its default. The shared information keeps the
        // old text until TakeExchangeFields runs.
        const int n = m_cmbCode[i]->findText(info.Code[i], Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_cmbCode[i]->setCurrentIndex(n >= 0 ? n : ExchangeCodeDefault(i));
    }
}

// The reverse of ShowExchangeFields. Texts are taken as they stand, without a check of their
// contents.
void FrmBorExchange::TakeExchangeFields()
{
    ExchangeInfo &info = MdlMelko().Exchange;
    for (int i = 0; i < ExchangeFieldCount; ++i)
        info.Hyodai[i] = m_txbHyodai[i]->text();
    for (int i = 0; i < ExchangeCodeCount; ++i)
        info.Code[i] = m_cmbCode[i]->currentText();
}

// Sees the keys of the entries and buttons before the widgets do. Returning true swallows the key,
// so Enter cannot also reach the dialog; other keys go on to the widget.
bool FrmBorExchange::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (auto *button = qobject_cast<QPushButton *>(watched); button && enter) {
            button->click();
            return true;
        }
        // Gives -1 for the four buttons, which leaves their arrow keys to Qt.
        const int at = m_chain.indexOf(qobject_cast<QWidget *>(watched));
        if (at >= 0) {
            const bool textField = qobject_cast<QLineEdit *>(watched) != nullptr;
            // Keys on the number pad carry an extra modifier; without it they count as plain
            // arrows too.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (enter) {
                moveFocus(at, +1);
                return true;
            }
            switch (key->key()) {
            case Qt::Key_Down:
                // Only text fields give up their arrow keys. In a drop-down list Up and Down must
                // still change the selected entry, and with Shift, Ctrl or Alt held the key keeps
                // its usual meaning.
                if (textField && mods == Qt::NoModifier) {
                    moveFocus(at, +1);
                    return true;
                }
                break;
            case Qt::Key_Up:
                if (textField && mods == Qt::NoModifier) {
                    moveFocus(at, -1);
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Wraps around at both ends. With 19 entries, going back from 0 gives -1 % 19 = -1, then (-1 + 19)
// % 19 = 18, the last entry; adding n is needed because % keeps the minus sign in C++. The Tab
// reasons count as moving between fields, so an ExchangeField selects its text on entry and
// formats an edited number on leaving.
void FrmBorExchange::moveFocus(int from, int step)
{
    const int n = m_chain.size();
    m_chain[((from + step) % n + n) % n]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Resets the shared information at once, not only the widgets. The INI file stays as it is until
// the finish button writes it.
void FrmBorExchange::clearClicked()
{
    MelkoState &m = MdlMelko();
    ClearExchangeInfo(m.Exchange, m.OrganisationName, m.Record.PointName);
    ShowExchangeFields();
}

void FrmBorExchange::xmlClicked()
{
    // MakeExchangeXml reads the shared information and not the widgets, so without this step the
    // file would miss the latest typing. The window stays open whether or not a file was written.
    TakeExchangeFields();
    MakeExchangeXml(this);
}

// Stores the fields in the INI file and closes the window only if that worked.
void FrmBorExchange::okClicked()
{
    TakeExchangeFields();
    FileError err;
    QString lost;
    if (!WriteExchangeIni(MdlMelko().Exchange, ProgramFile(IniName), &err, &lost)) {
        // Closing now would lose what the user typed; the window stays so that
        // the user can try again or cancel.
        Prompt::ShowFileError(this, err);
        return;
    }
    // Shown before accept, while this window is still open as the message's owner. By now the file
    // is written, so the message does not stop the closing.
    Prompt::ShowReplacedCharacters(this, lost, windowTitle());
    accept();
}
