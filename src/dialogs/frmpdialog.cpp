/*
 * Lets the user pick a printer, paper, copies and orientation, and stores the choice in the
 * settings. Picking a printer switches the program's printer at once, because its details are read
 * from there; the constructor therefore remembers the stored choice first, and pressCancel writes
 * it back. The codes to be stored live in m_paperSize, m_paperSource and m_orientation, while the
 * number of copies is read from its box. m_filling is raised while code fills the controls, so
 * that their signals aren't taken for input by the user. Both ways out set m_choiceMarked for the
 * caller.
 */
#include "frmpdialog.h"
#include "widgets/entrybox.h"
#include "printing/papercodes.h"
#include "widgets/twips.h"
#include "printing/printerchoice.h"

#include "printing/printer.h"
#include "record/numfmt.h"
#include "record/settings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString KindPrefix = QStringLiteral("種類:    ");
const QString PlacePrefix = QStringLiteral("場所:    ");

// The orientation symbol's page shapes, in twips inside its frame.
const QRect UprightPage = TwipScale().rect(360, 620, 420, 555);
const QRect LyingPage = TwipScale().rect(315, 675, 555, 420);

// The range is tested before rounding: 3.7 gives 4, but 0.6 and 999.4 lie outside 1 to 999 and
// give 1, as does a value that is not a number.
int validCopies(double n)
{
    return (n >= 1 && n <= 999) ? int(RoundHalfEven(n)) : 1;
}

// A code without an entry falls back to the entry with code 0, or to no selection when the list
// has none. This only concerns what is shown; the caller keeps the code itself.
void selectCode(QComboBox *list, int code)
{
    const int i = list->findData(code);
    list->setCurrentIndex(i >= 0 ? i : list->findData(0));
}
}  // namespace

// Keeps a reference to the settings, which must outlive the window. The steps build on each other:
// the controls exist before they are filled, and the stored choice is shown last so that it covers
// the printer's own values.
FrmPDialog::FrmPDialog(AppSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    buildWindow();

    // 1. What "キャンセル(&Q)" puts back.
    m_remembered = {settings.ApliPrinter, settings.ApliPSize, settings.ApliPBin, settings.ApliPOrient,
                    settings.Copies};
    m_choiceMarked = false;
    // 2.
    EndOpenPrintJob();
    // 3. The system's printers in the system's order.
    const QStringList names = SystemPrinterNames();
    // The first items added to an empty list make entry 0 current and send the change signal.
    // Without the flag that would run showPrinter and make the first printer in the list the
    // program's printer.
    m_filling = true;
    m_CmbPrName->addItems(names);
    m_filling = false;
    if (names.isEmpty()) {
        // Without any printer the window still opens and says why it is empty.
        m_CmbPrName->setEnabled(false);
        m_CmbPrName->setPlaceholderText(QStringLiteral("(プリンタがありません)"));
        m_LblSyurui->setText(KindPrefix + QStringLiteral("プリンタがインストールされていません"));
        m_LblBasyo->setText(PlacePrefix);
        const QPrinter &printer = ProgramPrinter();
        fillPaperLists(ShownPaperSizeCode(PrinterPaperSizeCode(printer)),
                       ShownPaperSourceCode(PrinterPaperSourceCode(printer)));
        showCopies(printer.copyCount());
        showOrientation(PrinterOrientationCode(printer));
    } else {
        // 4. The stored printer, or the program's printer; a stored printer
        // that has gone is replaced by the one the program prints on now.
        QString name = settings.ApliPrinter.isEmpty() ? ProgramPrinter().printerName() : settings.ApliPrinter;
        if (!names.contains(name))
            name = names.contains(ProgramPrinter().printerName()) ? ProgramPrinter().printerName()
                                                                 : names.first();
        // The index is set silently and showPrinter called by hand, because the signal can't be
        // relied on: when the wanted printer is entry 0, the index doesn't change and no signal
        // comes.
        m_filling = true;
        m_CmbPrName->setCurrentIndex(names.indexOf(name));
        m_filling = false;
        showPrinter(name);
    }
    // 5. The stored choice over what the printer said.
    if (!settings.ApliPrinter.isEmpty()) {
        showCopies(settings.Copies);
        fillPaperLists(ShownPaperSizeCode(settings.ApliPSize), ShownPaperSourceCode(settings.ApliPBin));
        showOrientation(settings.ApliPOrient == 2 ? 2 : 1);
    }

    // Centred on the screen, wherever the owning window stands.
    adjustSize();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Makes the controls and connects them, but shows no printer data yet. The connections are live
// when it returns, so later filling by code has to raise m_filling.
void FrmPDialog::buildWindow()
{
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setObjectName(QStringLiteral("FrmPDialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto *frPrinter = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto *lblName = new QLabel(QStringLiteral("名前(&N):"), frPrinter);
    m_CmbPrName = new QComboBox(frPrinter);
    m_CmbPrName->setObjectName(QStringLiteral("CmbPrName"));
    m_CmbPrName->setMinimumWidth(300);
    lblName->setBuddy(m_CmbPrName);
    m_LblSyurui = new QLabel(KindPrefix, frPrinter);
    m_LblSyurui->setObjectName(QStringLiteral("LblSyurui"));
    m_LblBasyo = new QLabel(PlacePrefix, frPrinter);
    m_LblBasyo->setObjectName(QStringLiteral("LblBasyo"));
    auto *gp = new QGridLayout(frPrinter);
    gp->addWidget(lblName, 0, 0);
    gp->addWidget(m_CmbPrName, 0, 1);
    gp->addWidget(m_LblSyurui, 1, 1);
    gp->addWidget(m_LblBasyo, 2, 1);
    gp->setColumnStretch(1, 1);

    auto *frPaper = new QGroupBox(QStringLiteral("用紙"), this);
    auto *lblSize = new QLabel(QStringLiteral("サイズ(&Z):"), frPaper);
    m_CmbPSize = new QComboBox(frPaper);
    m_CmbPSize->setObjectName(QStringLiteral("CmbPSize"));
    lblSize->setBuddy(m_CmbPSize);
    auto *lblSource = new QLabel(QStringLiteral("給紙方法(&S):"), frPaper);
    m_CmbKyushi = new QComboBox(frPaper);
    m_CmbKyushi->setObjectName(QStringLiteral("CmbKyushi"));
    lblSource->setBuddy(m_CmbKyushi);
    auto *lblCopies = new QLabel(QStringLiteral("部数(&C)"), frPaper);
    m_TxbBusu = new QLineEdit(frPaper);
    m_TxbBusu->setObjectName(QStringLiteral("TxbBusu"));
    m_TxbBusu->setFixedWidth(48);
    m_TxbBusu->setAlignment(Qt::AlignRight);
    KeepStartInView(m_TxbBusu);
    lblCopies->setBuddy(m_TxbBusu);
    m_VScroll1 = new QScrollBar(Qt::Vertical, frPaper);
    m_VScroll1->setObjectName(QStringLiteral("VScroll1"));
    m_VScroll1->setRange(1, 999);
    // 1 at the bottom, 999 at the top.
    m_VScroll1->setInvertedAppearance(true);
    m_VScroll1->setInvertedControls(true);
    m_VScroll1->setFixedHeight(m_TxbBusu->sizeHint().height());
    auto *copiesRow = new QHBoxLayout;
    copiesRow->setSpacing(0);
    copiesRow->addWidget(m_TxbBusu);
    copiesRow->addWidget(m_VScroll1);
    copiesRow->addSpacing(6);
    copiesRow->addWidget(new QLabel(QStringLiteral("部 (1-999)"), frPaper));
    copiesRow->addStretch(1);
    auto *gs = new QGridLayout(frPaper);
    gs->addWidget(lblSize, 0, 0);
    gs->addWidget(m_CmbPSize, 0, 1);
    gs->addWidget(lblSource, 1, 0);
    gs->addWidget(m_CmbKyushi, 1, 1);
    gs->addWidget(lblCopies, 2, 0);
    gs->addLayout(copiesRow, 2, 1);

    // The orientation frame keeps the symbol at its fixed place and shape.
    auto *frOrient = new QGroupBox(QStringLiteral("印刷の向き"), this);
    frOrient->setFixedSize(190, 110);
    m_LblPOri = new QLabel(QStringLiteral("A"), frOrient);
    m_LblPOri->setObjectName(QStringLiteral("LblPOri"));
    QFont times(QStringLiteral("Times New Roman"));
    times.setStyleHint(QFont::Serif);
    times.setPointSize(18);
    m_LblPOri->setFont(times);
    m_LblPOri->setAlignment(Qt::AlignCenter);
    m_LblPOri->setFrameShape(QFrame::Box);
    m_LblPOri->setAutoFillBackground(true);
    QPalette pal = m_LblPOri->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_LblPOri->setPalette(pal);
    m_OptPOri[0] = new QRadioButton(QStringLiteral("縦(&P)"), frOrient);
    m_OptPOri[0]->setObjectName(QStringLiteral("OptPOri0"));
    m_OptPOri[1] = new QRadioButton(QStringLiteral("横(&L)"), frOrient);
    m_OptPOri[1]->setObjectName(QStringLiteral("OptPOri1"));
    // Placed by hand, as this frame has no layout; the frame's fixed size keeps them inside it.
    // showOrientation places the symbol in the same way.
    m_OptPOri[0]->move(90, 36);
    m_OptPOri[1]->move(90, 66);

    auto *cmdOK = new QPushButton(QStringLiteral("Ｏ　Ｋ (&O)"), this);
    cmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Enter presses this button even from the copies box, which then keeps the focus; pressOK
    // allows for that.
    cmdOK->setDefault(true);
    auto *cmdCancel = new QPushButton(QStringLiteral("キャンセル(&Q)"), this);
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto *middle = new QHBoxLayout;
    middle->addWidget(frPaper, 1);
    middle->addWidget(frOrient, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(frPrinter);
    all->addLayout(middle);
    all->addLayout(buttons);
    // Ties the window to the size its contents ask for, so it can't be resized and follows when a
    // long printer name widens the contents.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // An index of -1 means that nothing is selected, so there is no printer to show.
    connect(m_CmbPrName, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            showPrinter(m_CmbPrName->itemText(i));
    });
    connect(m_CmbPSize, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        const int code = m_CmbPSize->itemData(i).toInt();
        // Picking the entry for an unknown size leaves the last known code in force, and that is
        // what pressOK stores. The paper source below follows the same rule.
        if (code != PaperSizeUnknown)
            m_paperSize = code;
    });
    connect(m_CmbKyushi, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        const int code = m_CmbKyushi->itemData(i).toInt();
        if (code != PaperSourceUnknown)
            m_paperSource = code;
    });
    // `clicked` is sent for the user's action but not for setChecked, so showOrientation can set
    // the button without calling itself again.
    connect(m_OptPOri[0], &QRadioButton::clicked, this, [this] { showOrientation(1); });
    connect(m_OptPOri[1], &QRadioButton::clicked, this, [this] { showOrientation(2); });
    connect(m_VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_TxbBusu->setText(QString::number(v));
    });
    // Moves the scroll bar along while the user types. The flag stops the bar from writing back
    // into the box, where "2.4" would turn into "2" under the user's hands. A number out of range
    // leaves the bar where it is until leaveCopies settles it. textEdited isn't sent for setText,
    // so showCopies doesn't come through here.
    connect(m_TxbBusu, &QLineEdit::textEdited, this, [this](const QString &text) {
        const double n = BoxNumber(text);
        if (n >= 1 && n <= 999) {
            m_filling = true;
            m_VScroll1->setValue(int(RoundHalfEven(n)));
            m_filling = false;
        }
    });
    m_TxbBusu->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &FrmPDialog::pressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmPDialog::pressCancel);
}

// Only observes the copies box: the base class still gets the event, and the box handles its focus
// as usual.
bool FrmPDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_TxbBusu) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_TxbBusu, &QLineEdit::selectAll);
        else if (event->type() == QEvent::FocusOut)
            leaveCopies();
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds both lists and makes the given codes the working ones. It lowers m_filling at the end
// whatever it was before, so a caller that needs the flag afterwards has to raise it again.
void FrmPDialog::fillPaperLists(int sizeCode, int sourceCode)
{
    m_filling = true;
    m_CmbPSize->clear();
    for (int code : PaperSizeListCodes())
        m_CmbPSize->addItem(PaperSizeName(code), code);
    m_CmbKyushi->clear();
    for (int code : PaperSourceListCodes())
        m_CmbKyushi->addItem(PaperSourceName(code), code);
    selectCode(m_CmbPSize, sizeCode);
    selectCode(m_CmbKyushi, sourceCode);
    m_filling = false;
    // Taken from the arguments, not from the lists: a code that selectCode couldn't find is still
    // kept and stored, although the list shows another entry.
    m_paperSize = sizeCode;
    m_paperSource = sourceCode;
}

// Makes `name` the program's printer and then shows what that printer reports. Paper, copies and
// orientation chosen for the previous printer are replaced by the new printer's values.
void FrmPDialog::showPrinter(const QString &name)
{
    // Has to come first, since the values below are read from ProgramPrinter().
    SelectProgramPrinter(name);
    const QPrinter &printer = ProgramPrinter();
    m_LblSyurui->setText(KindPrefix + PrinterDriverName(name));
    m_LblBasyo->setText(PlacePrefix + PrinterPlace(name));
    showCopies(printer.copyCount());
    fillPaperLists(ShownPaperSizeCode(PrinterPaperSizeCode(printer)),
                   ShownPaperSourceCode(PrinterPaperSourceCode(printer)));
    showOrientation(PrinterOrientationCode(printer));
}

// Sets the working code, the button and the symbol together, so that they can't disagree. Code 2
// is shown as lying, any other as upright.
void FrmPDialog::showOrientation(int code)
{
    m_orientation = code;
    m_OptPOri[code == 2 ? 1 : 0]->setChecked(true);
    m_LblPOri->setGeometry(code == 2 ? LyingPage : UprightPage);
}

// Writes the box itself and doesn't leave it to the scroll bar: with "2.4" in the box and the bar
// already at 2, the bar wouldn't change and would send no signal.
void FrmPDialog::showCopies(int copies)
{
    const int n = validCopies(copies);
    m_filling = true;
    m_VScroll1->setValue(n);
    m_TxbBusu->setText(QString::number(n));
    m_filling = false;
}

void FrmPDialog::leaveCopies()
{
    const double n = BoxNumber(m_TxbBusu->text());
    if (n < 1 || n > 999)
        showCopies(1);
    else
        showCopies(validCopies(n));  // "２" or "2.4" shows the 2 copies printed
}

// Passes the working codes to the program's printer and stores the same ones in the settings, so
// that the two agree.
void FrmPDialog::pressOK()
{
    // When Enter or the button's shortcut brought us here, the box may still have the focus and
    // its text may not have been settled yet.
    leaveCopies();
    const int copies = validCopies(BoxNumber(m_TxbBusu->text()));
    SetProgramPrinterCodes(m_paperSize, m_paperSource, copies, m_orientation);
    // Without any printer the list is empty, and so is the name stored here; the constructor takes
    // that as no stored choice the next time.
    m_settings.ApliPrinter = m_CmbPrName->currentText();
    m_settings.ApliPSize = qint16(m_paperSize);
    m_settings.ApliPBin = qint16(m_paperSource);
    m_settings.Copies = copies;
    m_settings.ApliPOrient = qint16(m_orientation);
    m_choiceMarked = true;
    accept();
}

// Restores the settings but doesn't switch the program's printer back itself; m_choiceMarked tells
// the caller to apply the restored choice.
void FrmPDialog::pressCancel()
{
    m_settings.ApliPrinter = m_remembered.Printer;
    m_settings.ApliPSize = qint16(m_remembered.PaperSize);
    m_settings.ApliPBin = qint16(m_remembered.PaperSource);
    m_settings.ApliPOrient = qint16(m_remembered.Orientation);
    m_settings.Copies = m_remembered.Copies;
    m_choiceMarked = true;
    // The base class must be named here: the reject() of this class calls pressCancel, and the two
    // would call each other without end.
    QDialog::reject();
}

void FrmPDialog::reject()
{
    // A printer picked in the list has already become the program's printer;
    // leaving by Esc or the close box puts the previous choice back, as
    // "キャンセル(&Q)" does, rather than print on a printer never confirmed.
    pressCancel();
}
