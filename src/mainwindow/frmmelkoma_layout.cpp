// The form of FrmMelkoMa as it was drawn: every position and size in twips.
#include "frmmelkoma.h"
#include "readingsgrid.h"
#include "canvas/canvas.h"
#include "widgets/entrybox.h"
#include "widgets/optiongroup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>

namespace {
// The form's client area below the menu bar, toolbar included: the form was
// drawn 10785 × 8490, which leaves room for the grid's scroll bar and the
// organisation label at the bottom right.
constexpr int FormWidth = 10785;
constexpr int FormHeight = 8490;
// Base colour of the read-only result boxes, which sets them apart from the boxes that take
// typing.
const QColor LightCyan(0xC0, 0xFF, 0xFF);
}  // namespace

// Makes a caption on m_form, which must therefore exist already and owns the label from then on.
// The pointer handed back matters where a buddy is set or where the text is changed later.
QLabel *FrmMelkoMa::label(const QString &text, int left, int top, int width, int height, Qt::Alignment align)
{
    auto *l = new QLabel(text, m_form);
    l->setGeometry(m_tw.rect(left, top, width, height));
    l->setAlignment(align);
    return l;
}

// Like label(), this needs m_form and leaves the ownership there. Position and size come in twips
// and go through m_tw, so no caller has to think in pixels.
QLineEdit *FrmMelkoMa::textBox(int left, int top, int width, int height, Qt::Alignment align)
{
    auto *e = new QLineEdit(m_form);
    e->setGeometry(m_tw.rect(left, top, width, height));
    e->setAlignment(align);
    AllowAnyLength(e);
    KeepStartInView(e);
    return e;
}

// A free function, so the parent and the twip scale are handed in instead of being read from the
// form.
static QComboBox *comboBox(QWidget *parent, const TwipScale &tw, int left, int top, int width, int height)
{
    auto *c = new QComboBox(parent);
    c->setEditable(true);
    // Without NoInsert, pressing Enter in the editable box would add the typed text to the
    // drop-down list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The list only offers older names; the box never completes what is
    // being typed from it, so the text stored is the text typed.
    c->setCompleter(nullptr);
    // The line edit exists because the box was made editable above; before that lineEdit() returns
    // null.
    AllowAnyLength(c->lineEdit());
    c->setGeometry(tw.rect(left, top, width, height));
    return c;
}

// Radio buttons with the same parent exclude one another, so a group box made here holds one
// independent choice, and its options must be created as its direct children.
static QGroupBox *frame(QWidget *parent, const TwipScale &tw, const QString &title, int left, int top, int width,
                        int height)
{
    auto *g = new QGroupBox(title, parent);
    g->setGeometry(tw.rect(left, top, width, height));
    FocusChosenOnAccessKey(g);
    return g;
}

// The position is relative to the frame, not to the form: an option at 240, 300 in a frame at
// 3330, 1365 appears at about 3570, 1665 on the form.
static QRadioButton *option(QGroupBox *frame, const TwipScale &tw, const QString &text, int left, int top,
                            int width, int height = 270)
{
    auto *o = new QRadioButton(text, frame);
    o->setGeometry(tw.rect(left, top, width, height));
    return o;
}

// Creates the controls by absolute position, hands them to the member pointers, then lists the
// input fields in m_fields and links the Tab order. It has to run before buildToolbar(), which
// puts the toolbar on the m_form created here.
void FrmMelkoMa::buildForm()
{
    InstallFontSubstitutes();
    // Set before anything is measured, because the widths and line heights taken further down come
    // from font().
    setFont(QFont(StandInFamily(FontNames::PGothic), 9));

    m_form = new QWidget(this);
    // The children are placed without a layout and would not follow a resize, hence the fixed
    // size. At 15 twips to the pixel, that is at 96 dpi, 10785 × 8490 comes to 719 × 566 pixels.
    m_form->setFixedSize(m_tw(FormWidth), m_tw(FormHeight));
    setCentralWidget(m_form);

    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;

    // --- left half: the test's header
    auto *l = label(QStringLiteral("調査件名(&K)"), 120, 450, 1215, 300, left);
    TxbWName[0] = comboBox(m_form, m_tw, 1395, 450, 4605, 300);
    // An access key such as &K in a label acts through its buddy, since the label itself takes no
    // focus. The variable l is reused for one caption after another, so the buddy must be set
    // before the next label() result is stored in it.
    l->setBuddy(TxbWName[0]);
    l = label(QStringLiteral("地点番号（地盤高）(&N)"), 120, 915, 1900, 300, left);
    TxbWName[1] = comboBox(m_form, m_tw, 2040, 915, 3960, 300);
    l->setBuddy(TxbWName[1]);
    l = label(QStringLiteral("試験年月日(&D)"), 120, 1455, 1350, 300, left);
    TxbSikenbi = textBox(1500, 1455, 1680, 300, centre);
    l->setBuddy(TxbSikenbi);
    label(QStringLiteral("時刻"), 120, 1830, 1350, 300, left);
    TxbJikoku = textBox(1500, 1830, 930, 300, centre);
    l = label(QStringLiteral("試 　験 　者(&M)"), 120, 2235, 1350, 300, left);
    TxbSikensya = comboBox(m_form, m_tw, 1500, 2235, 1500, 300);
    l->setBuddy(TxbSikensya);
    label(QStringLiteral("天　　　候 "), 120, 2625, 1350, 300, left);
    // TxbPWL is filled by meaning, not in screen order: 5 is the weather, 1 the bore diameter, 3
    // the pipe top height and 2 the level in equilibrium. Indexes 0 and 4 get no box in this
    // method, so a loop over the array has to allow for that.
    TxbPWL[5] = textBox(1500, 2625, 1500, 300, left);

    l = label(QStringLiteral("試験区間(&W)"), 120, 3120, 1100, 270, left);
    label(QStringLiteral("GL"), 1410, 3120, 300, 270, right);
    TxbTdep[0] = textBox(1740, 3120, 690, 270, right);
    TxbTdep[0]->setText(QStringLiteral("0.00"));
    l->setBuddy(TxbTdep[0]);
    label(QStringLiteral("～"), 2460, 3120, 240, 270, left);
    TxbTdep[1] = textBox(2100, 3450, 690, 270, right);
    TxbTdep[1]->setText(QStringLiteral("0.00"));
    label(QStringLiteral("ｍ"), 2820, 3450, 240, 270, left);

    l = label(QStringLiteral("試 験 孔 径 (&B)"), 120, 3885, 1400, 270, left);
    label(QStringLiteral("D="), 1530, 3885, 405, 270, right);
    TxbPWL[1] = textBox(1965, 3885, 735, 270, right);
    l->setBuddy(TxbPWL[1]);
    label(QStringLiteral("ｍ"), 2730, 3885, 240, 270, left);

    label(QStringLiteral("管 口 の 高 さ"), 120, 4305, 1400, 270, left);
    label(QStringLiteral("GL"), 1530, 4305, 405, 270, right);
    TxbPWL[3] = textBox(1965, 4305, 735, 270, right);
    TxbPWL[3]->setText(QStringLiteral("0.00"));
    label(QStringLiteral("ｍ"), 2730, 4305, 240, 270, left);

    // The variable g is reused for one frame after another; options created after this line belong
    // to the frame assigned last.
    auto *g = frame(m_form, m_tw, QStringLiteral("試験方法(&A)"), 3330, 1365, 2670, 660);
    OptPackr[0] = option(g, m_tw, QStringLiteral("揚水法"), 240, 300, 1080);
    OptPackr[1] = option(g, m_tw, QStringLiteral("注水法"), 1440, 300, 1080);

    l = label(QStringLiteral("平衡水位(&G)"), 3330, 2160, 1000, 270, left);
    label(QStringLiteral("h0 GL"), 4350, 2160, 630, 270, right);
    TxbPWL[2] = textBox(5010, 2160, 825, 270, right);
    l->setBuddy(TxbPWL[2]);
    label(QStringLiteral("ｍ"), 5865, 2160, 240, 270, left);

    g = frame(m_form, m_tw, QStringLiteral("平衡水位測定(&J)"), 3330, 2490, 2670, 660);
    OptHkTime[0] = option(g, m_tw, QStringLiteral("試験前"), 240, 300, 1080);
    OptHkTime[1] = option(g, m_tw, QStringLiteral("試験後"), 1440, 300, 1080);

    // The caption wraps after six characters; the blanks spread "距離" under them.
    l = new CharWrapLabel(QStringLiteral("試験区間端と帯水層境界の距　　　 離(&C)"), m_form);
    {
        const QFontMetrics fm(font());
        // The box is as wide as the wider of the first and the third caption line, plus one pixel.
        // The third is measured without its ampersand, which marks the access key and is not
        // drawn.
        const int w = qMax(fm.horizontalAdvance(QStringLiteral("試験区間端と")),
                           fm.horizontalAdvance(QStringLiteral("距　　　 離(C)"))) + 1;
        // Three lines of text: two rows of six characters, then the spread word with the access
        // key.
        l->setGeometry(m_tw(3330), m_tw(3270), w, 3 * fm.height());
    }
    label(QStringLiteral("上方"), 4620, 3270, 390, 270, left);
    label(QStringLiteral("下方"), 4620, 3600, 390, 270, left);
    TxbKyoukai[0] = textBox(5010, 3270, 735, 270, right);
    TxbKyoukai[1] = textBox(5010, 3600, 735, 270, right);
    l->setBuddy(TxbKyoukai[0]);
    label(QStringLiteral("ｍ"), 5775, 3600, 240, 270, left);

    g = frame(m_form, m_tw, QStringLiteral("帯水層区分(&V)"), 3330, 3945, 2670, 660);
    // The index carries the meaning, not the place: from left to right the buttons are 1 and 0.
    // The sheet format buttons further down run the same way, so do not renumber either pair to
    // match the screen.
    OptWR[1] = option(g, m_tw, QStringLiteral("L'≧4D"), 240, 300, 1080);
    OptWR[0] = option(g, m_tw, QStringLiteral("L'＜4D"), 1440, 300, 1080);

    // --- the graph and the results
    label(QStringLiteral("ｈ ～ t  図"), 1785, 4830, 1400, 225, left);
    Picture1 = new GraphBox(m_form);
    // The captions around the graph are fitted to this rectangle. Its left edge is at 600 twips,
    // and both level captions end at 570 (-30 + 600 and 120 + 450); its lower edge is at 7055, and
    // the time captions start just below, at 7110.
    Picture1->setGeometry(m_tw.rect(600, 5055, 3750, 2000));
    auto *vcap = new VerticalLabel(QStringLiteral("孔内水位　  ｈ ｍ"), m_form);
    vcap->setGeometry(m_tw.rect(225, 5355, 240, 1500));
    // The captions at the ends of the axes are kept as members because their texts depend on the
    // range drawn; the 0 at the origin of the time axis is fixed and its pointer is dropped.
    LabelY2 = label(QStringLiteral("0"), -30, 5010, 600, 210, right);
    LabelY1 = label(QStringLiteral("-100"), 120, 6915, 450, 210, right);
    label(QStringLiteral("0"), 585, 7110, 300, 210, left);
    LabelX2 = label(QStringLiteral("100"), 3840, 7110, 525, 210, right);
    // Starts empty, in the gap between the origin's 0 and the caption at the end of the time axis.
    Label18 = label(QString(), 1950, 7140, 1800, 210, left);

    label(QStringLiteral("水位差"), 4950, 5400, 825, 240, centre);
    label(QStringLiteral("s0="), 4560, 5655, 375, 270, right);
    TxbTkeisu[1] = textBox(4950, 5655, 825, 270, centre);
    label(QStringLiteral("ｍ"), 5805, 5655, 300, 270, left);
    label(QStringLiteral("透水係数"), 4950, 6195, 825, 240, centre);
    label(QStringLiteral("k="), 4560, 6450, 375, 270, right);
    TxbTkeisu[0] = textBox(4950, 6450, 825, 270, centre);
    label(QStringLiteral("ｍ/s"), 5805, 6450, 450, 270, left);
    for (QLineEdit *box : TxbTkeisu) {
        box->setReadOnly(true);
        // A click still gives focus, so a result can be selected and copied, while Tab passes
        // these boxes by.
        box->setFocusPolicy(Qt::ClickFocus);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, LightCyan);
        box->setPalette(p);
    }

    g = frame(m_form, m_tw, QStringLiteral("データシート様式(&E)"), 870, 7650, 2760, 600);
    OptJGSver[1] = option(g, m_tw, QStringLiteral("JGS1995"), 240, 270, 1100);
    OptJGSver[0] = option(g, m_tw, QStringLiteral("JGS2003"), 1500, 270, 1100);

    // --- right half: remarks and readings
    auto *kijiCap = new VerticalLabel(QStringLiteral("特記事項(&X)"), m_form);
    kijiCap->setGeometry(m_tw.rect(6315, 450, 270, 1005));
    TxtKiji = new QPlainTextEdit(m_form);
    TxtKiji->setGeometry(m_tw.rect(6585, 450, 3960, 1005));
    TxtKiji->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would insert a tab character into the remarks and the focus could not move on
    // from them by that key.
    TxtKiji->setTabChangesFocus(true);
    kijiCap->setBuddy(TxtKiji);

    // The grid has to exist before the Tab order is linked below, because that loop reads its T0
    // and R0 boxes.
    Grid = new ReadingsGrid(m_tw, m_committed, m_showing, m_form);

    g = frame(m_form, m_tw, QStringLiteral("水量単位(&Q)"), 6405, 6780, 2400, 1230);
    QFont raisedFont = font();
    raisedFont.setPointSizeF(6);
    // A radio button's caption is plain text and cannot raise a character, so a cubic unit is put
    // together from three pieces: the button with the base, a small "3" and the tail. An empty
    // tail, as for the litre, leaves the button as option() made it.
    auto unitOption = [&](int i, const QString &base, const QString &tail, int top) {
        OptTani[i] = option(g, m_tw, base, 240, top, 1500);
        if (tail.isEmpty())
            return;
        // Shrinks the button from 1500 twips to its own caption, as the rest of the text stands
        // beside it in separate labels.
        OptTani[i]->adjustSize();
        // The "3" stands right behind the caption's last letter, not behind
        // the button's margin.
        QStyleOptionButton opt;
        // initFrom() copies the general widget state such as rectangle and font; the caption is
        // not part of it and is set by hand.
        opt.initFrom(OptTani[i]);
        opt.text = base;
        const QRect contents = OptTani[i]->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, OptTani[i]);
        const int x = OptTani[i]->x() + contents.x() + OptTani[i]->fontMetrics().horizontalAdvance(base);
        auto *three = new ClickLabel(QStringLiteral("3"), OptTani[i], g);
        three->setFont(raisedFont);
        // The "3" is lifted by 45 twips and is 90 wide; the tail therefore starts 90 twips further
        // right, at the height of the button itself.
        three->setGeometry(x, OptTani[i]->y() - m_tw(45), m_tw(90), m_tw(180));
        auto *rest = new ClickLabel(tail, OptTani[i], g);
        rest->setGeometry(x + m_tw(90), OptTani[i]->y(), m_tw(600), OptTani[i]->height());
    };
    unitOption(0, QStringLiteral("cm"), QStringLiteral("(cc)"), 300);
    unitOption(1, QStringLiteral("リットル"), QString(), 600);
    unitOption(2, QStringLiteral("ｍ"), QStringLiteral("(ﾄﾝ)"), 900);

    g = frame(m_form, m_tw, QStringLiteral("時間単位(&U)"), 8925, 6780, 1635, 1230);
    // The time units share the OptTani array with the quantity units but sit in another frame: 0
    // to 2 and 3 to 4 are two separate choices, and one button of each can be on.
    OptTani[3] = option(g, m_tw, QStringLiteral("秒(sec)"), 240, 360, 1200);
    OptTani[4] = option(g, m_tw, QStringLiteral("分(min)"), 240, 720, 1200);

    User1 = label(QString(), 6990, 8205, 3480, 180, Qt::AlignRight | Qt::AlignVCenter);
    User1->setAttribute(Qt::WA_TranslucentBackground);

    // The F constants index the input fields, and the loop below walks the array by index, so
    // their values also fix the order in which Tab visits the header. A new constant needs its
    // widget assigned here.
    m_fields[FWName0] = TxbWName[0];
    m_fields[FWName1] = TxbWName[1];
    m_fields[FSikenbi] = TxbSikenbi;
    m_fields[FJikoku] = TxbJikoku;
    m_fields[FSikensya] = TxbSikensya;
    m_fields[FPWL5] = TxbPWL[5];
    m_fields[FTdep0] = TxbTdep[0];
    m_fields[FTdep1] = TxbTdep[1];
    m_fields[FPWL1] = TxbPWL[1];
    m_fields[FPWL3] = TxbPWL[3];
    m_fields[FPWL2] = TxbPWL[2];
    m_fields[FKyoukai0] = TxbKyoukai[0];
    m_fields[FKyoukai1] = TxbKyoukai[1];
    m_fields[FKiji] = TxtKiji;

    // Tab runs down the header, then the grid row by row.
    QWidget *prev = nullptr;
    // Links a widget behind the one passed before it, so the calls must come in the order Tab is
    // to follow. The first call has no predecessor and just remembers its widget.
    auto chain = [&](QWidget *w) {
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    };
    // The remarks are one of the fields but come last in the Tab order, after the grid, so they
    // are left out here and chained at the end.
    for (QWidget *w : m_fields)
        if (w != TxtKiji)
            chain(w);
    // T0 holds three columns of 15 boxes one after another, so one screen row is v, 15 + v and 30
    // + v. Row 0 gives T0[0], T0[15], T0[30], R0[0]; then Tab goes on to T0[1].
    for (int v = 0; v < 15; ++v) {
        chain(Grid->T0[v]);
        chain(Grid->T0[15 + v]);
        chain(Grid->T0[30 + v]);
        chain(Grid->R0[v]);
    }
    chain(TxtKiji);
}

// Connects the menu entries to the command methods of the form and keeps their actions in members,
// so that they can be reached after this method ends.
void FrmMelkoMa::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *mnuFile = bar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuNew = mnuFile->addAction(QStringLiteral("新規作成(&N)"), this, &FrmMelkoMa::NewCommand);
    mnuFile->addSeparator();
    mnuOpen = mnuFile->addAction(QStringLiteral("開く(&O)"), this, &FrmMelkoMa::OpenCommand);
    mnuFile->addSeparator();
    mnuSaveAs = mnuFile->addAction(QStringLiteral("名前を付けて保存(&A)"), this, &FrmMelkoMa::SaveAsCommand);
    mnuSave = mnuFile->addAction(QStringLiteral("上書保存(&S)"), this, &FrmMelkoMa::SaveCommand);
    mnuFile->addSeparator();
    mnuImport = mnuFile->addAction(QStringLiteral("データ取込(&I)..."), this, &FrmMelkoMa::ImportCommand);
    // Ctrl+Z in a text box is the box's own; elsewhere it takes back a
    // paste or an import.
    mnuUndo = mnuFile->addAction(QStringLiteral("元に戻す(&U)"), this, &FrmMelkoMa::UndoReadingsCommand);
    mnuUndo->setShortcut(QKeySequence::Undo);
    // The entry shows whether there is something to take back at the moment the menu opens; the
    // state is not followed in between.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuUndo->setEnabled(CanUndoReadings()); });
    // A disabled action does not answer its shortcut, so the entry is enabled again once the menu
    // closes. Ctrl+Z can thus call UndoReadingsCommand() with nothing to take back.
    connect(mnuFile, &QMenu::aboutToHide, this, [this] { mnuUndo->setEnabled(true); });
    mnuFile->addSeparator();
    mnuSavePdf = mnuFile->addAction(QStringLiteral("データシートをPDFで保存(&D)..."), this, &FrmMelkoMa::SheetPdfCommand);
    mnuFile->addSeparator();
    // Ending goes through close(), so the window's close event runs and can still refuse it.
    mnuEnd = mnuFile->addAction(QStringLiteral("終了(&E)"), this, [this] { close(); });

    QMenu *mnuPrint = bar->addMenu(QStringLiteral("印刷(&P)"));
    mnuDSheet = mnuPrint->addAction(QStringLiteral("データシート(&D)"), this, &FrmMelkoMa::DataSheetCommand);
    mnuPrint->addSeparator();
    mnuDList = mnuPrint->addAction(QStringLiteral("一覧表(&L)"), this, &FrmMelkoMa::ResultListCommand);
    mnuPrint->addSeparator();
    mnuMkXML = mnuPrint->addAction(QStringLiteral("データ交換(XML)ファイル(&X)"), this, &FrmMelkoMa::ExchangeCommand);

    QMenu *mnuSettei = bar->addMenu(QStringLiteral("設定(&S)"));
    mnuPrnSet = mnuSettei->addAction(QStringLiteral("プリンタ(&P)"), this, &FrmMelkoMa::PrinterCommand);
    mnuSettei->addSeparator();
    mnuOption = mnuSettei->addAction(QStringLiteral("オプション(&O)"), this, &FrmMelkoMa::OptionsCommand);

    QMenu *mnuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuReadme = mnuHelp->addAction(QStringLiteral("使用方法(&R)"), this, &FrmMelkoMa::UsageCommand);
    mnuAbout = mnuHelp->addAction(QStringLiteral("バージョン情報(&V)"), this, &FrmMelkoMa::AboutCommand);
}

// Needs m_form from buildForm(). The bar covers the top 360 twips of the form, and the first
// header controls start at 450, so keep its height below that.
void FrmMelkoMa::buildToolbar()
{
    // The toolbar lies on the form itself, so that the form's twips start
    // at the top of the client area as they were drawn.
    Toolbar1 = new QToolBar(m_form);
    Toolbar1->setGeometry(0, 0, m_tw(FormWidth), m_tw(360));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // One row of the table below: the narrow strings are UTF-8, which is why the Japanese ones go
    // through fromUtf8(), and the command is a pointer to the same method that the menu entry
    // calls.
    struct Button {
        const char *key;
        const char *icon;
        const char *tip;
        void (FrmMelkoMa::*command)();
    };
    const Button buttons[] = {
        {"新規作成", "new", "[ファイル]-[新規作成]", &FrmMelkoMa::NewCommand},
        {"開く", "open", "[ファイル]-[開く]", &FrmMelkoMa::OpenCommand},
        {"保存", "saveas", "[ファイル]-[保存]", &FrmMelkoMa::SaveAsCommand},
        {"上書保存", "save", "[ファイル]-[上書保存]", &FrmMelkoMa::SaveCommand},
        {"データシート", "datasheet", "[印刷]-[データシート]", &FrmMelkoMa::DataSheetCommand},
        {"一覧表", "list", "[印刷]-[一覧表]", &FrmMelkoMa::ResultListCommand},
        {"プリンタ設定", "printer", "[印刷]-[プリンタ設定]", &FrmMelkoMa::PrinterCommand},
    };
    for (const Button &b : buttons) {
        QAction *a = Toolbar1->addAction(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(b.icon))),
                                         QString::fromUtf8(b.key));
        // The key serves as the action's text and also as its object name, by which the action can
        // be looked up.
        a->setObjectName(QString::fromUtf8(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        // Copied out of the table, because the table is local and gone when the button is clicked;
        // the lambda must not hold on to b.
        auto command = b.command;
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        // Keeps the buttons out of the Tab round and leaves the focus in the box being typed in
        // when one is clicked.
        if (QWidget *w = Toolbar1->widgetForAction(a))
            w->setFocusPolicy(Qt::NoFocus);
    }
}
