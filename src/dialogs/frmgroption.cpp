/*
 * Edits the options on m_staged, a copy of the live settings, so that leaving the window otherwise
 * than by "ＯＫ(&O)" leaves settings and record as they were. ShowOptionFields carries the copy into
 * the fields and TakeOptionFields carries the fields back. pressOK runs the way out in a fixed
 * order: tidy the boxes, take the fields, check the ranges, move the readings if the capacity
 * changed, apply the settings, evaluate the test again. A refusal on that way ends it early with
 * the window still open. The event filter adds the keyboard handling of the boxes and colour
 * lists.
 */
#include "frmgroption.h"
#include "widgets/entrybox.h"
#include "widgets/prompt.h"

#include "record/evaluate.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/settings.h"
#include "record/testrecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString WindowCaption = QStringLiteral("オプション");
}  // namespace

// Position and leading number of an entry must agree: ShowOptionFields selects by position, while
// TakeOptionFields reads the number at the start of the text. "12 明るい赤" stands at index 12 and is
// read back as 12, so an entry can't be moved or renumbered alone.
QStringList ColourListEntries()
{
    return {QStringLiteral("0 黒"), QStringLiteral("1 青"), QStringLiteral("2 緑"),
            QStringLiteral("3 シアン"), QStringLiteral("4 赤"), QStringLiteral("5 マゼンタ"),
            QStringLiteral("6 黄"), QStringLiteral("7 白"), QStringLiteral("8 灰色"),
            QStringLiteral("9 明るい青"), QStringLiteral("10 明るい緑"), QStringLiteral("11 明るいシアン"),
            QStringLiteral("12 明るい赤"), QStringLiteral("13 明るいマゼンタ"), QStringLiteral("14 明るい黄"),
            QStringLiteral("15 明るい白")};
}

// Keeps references to both arguments, so settings and record must outlive the window.
FrmGrOption::FrmGrOption(AppSettings &settings, TestRecord &record, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_record(record)
{
    setObjectName(QStringLiteral("FrmGrOption"));
    setWindowTitle(WindowCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The event filter installed here gives a box its select-on-entry, its tidying on leaving and
    // its Enter and arrow keys; a box made without it would have none of these.
    auto makeBox = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setFixedWidth(70);
        box->setAlignment(Qt::AlignRight);
        KeepStartInView(box);
        box->installEventFilter(this);
        return box;
    };
    // The label and the unit are made without a parent; the page takes them over through its
    // layout. The buddy makes the "&" letter in the caption move the focus to the field.
    auto addRow = [](QGridLayout *g, int row, const QString &caption, QWidget *field, const QString &unit) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        g->addWidget(label, row, 0);
        // The unit stands right behind its box, whatever the width of the column.
        auto *h = new QHBoxLayout;
        h->addWidget(field);
        if (!unit.isEmpty())
            h->addWidget(new QLabel(unit));
        h->addStretch(1);
        g->addLayout(h, row, 1);
    };
    const QString pixels = QStringLiteral("ピクセル");

    m_TxbTousui0 = makeBox(QStringLiteral("TxbTousui0"));
    for (int i = 0; i < 5; ++i)
        m_TxbKenso[i] = makeBox(QStringLiteral("TxbKenso%1").arg(i));
    // Made without a parent, as it gets one when the layout of the first page takes it in.
    m_ChkUnitKansan = new QCheckBox(QStringLiteral("単位の変更に合わせて入力データを換算変更する"));
    m_ChkUnitKansan->setObjectName(QStringLiteral("ChkUnitKansan"));
    for (int i = 0; i < 3; ++i) {
        m_CmbLineCol[i] = new QComboBox(this);
        m_CmbLineCol[i]->setObjectName(QStringLiteral("CmbLineCol%1").arg(i));
        m_CmbLineCol[i]->installEventFilter(this);
    }

    auto *pageAll = new QWidget;
    auto *g0 = new QGridLayout(pageAll);
    addRow(g0, 0, QStringLiteral("水量の最大データ数(&M)"), m_TxbTousui0, QString());
    g0->addWidget(m_ChkUnitKansan, 1, 0, 1, 3);
    addRow(g0, 2, QStringLiteral("枠の細線の太さ(&F)"), m_TxbKenso[0], pixels);
    addRow(g0, 3, QStringLiteral("枠の太線の太さ(&B)"), m_TxbKenso[1], pixels);
    g0->setRowStretch(4, 1);
    g0->setColumnStretch(3, 1);

    auto *pageGraph = new QWidget;
    auto *g1 = new QGridLayout(pageGraph);
    addRow(g1, 0, QStringLiteral("ｈ～ｔ 曲線の太さ(&H)"), m_TxbKenso[2], pixels);
    addRow(g1, 1, QStringLiteral("Ｑ～ｔ 曲線の太さ(&K)"), m_TxbKenso[3], pixels);
    addRow(g1, 2, QStringLiteral("マーク●の大きさ(&M)"), m_TxbKenso[4], QStringLiteral("ポイント"));
    addRow(g1, 3, QStringLiteral("グラフ方眼の色(&G)"), m_CmbLineCol[0], QString());
    addRow(g1, 4, QStringLiteral("ｈ～ｔ 曲線の色(&V)"), m_CmbLineCol[1], QString());
    addRow(g1, 5, QStringLiteral("Ｑ～ｔ 線の色(&C)"), m_CmbLineCol[2], QString());
    g1->setRowStretch(6, 1);
    g1->setColumnStretch(3, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(pageAll, QStringLiteral("全体(&T)"));
    m_tabs->addTab(pageGraph, QStringLiteral("グラフ線(&S)"));

    auto *cmdInit = new QPushButton(QStringLiteral("初期値に戻す(&D)"), this);
    cmdInit->setObjectName(QStringLiteral("CmdInitialize"));
    // None of the three buttons may become the dialog's default, or Enter could press it while the
    // user is still moving from field to field.
    cmdInit->setAutoDefault(false);
    auto *cmdOK = new QPushButton(QStringLiteral("ＯＫ(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("CmdOK"));
    cmdOK->setAutoDefault(false);
    auto *cmdCancel = new QPushButton(QStringLiteral("キャンセル(&Q)"), this);
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdInit);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_tabs);
    all->addLayout(buttons);
    setFixedSize(440, 330);

    connect(cmdInit, &QPushButton::clicked, this, &FrmGrOption::pressInitialize);
    connect(cmdOK, &QPushButton::clicked, this, &FrmGrOption::pressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // One cycle for each tab page, so that Enter and the arrow keys never lead to a box on the
    // hidden page. The lists hold the pointers themselves and so can be filled only after the
    // boxes have been made.
    m_cycles = {{m_TxbTousui0, m_TxbKenso[0], m_TxbKenso[1]}, {m_TxbKenso[2], m_TxbKenso[3], m_TxbKenso[4]}};

    // Opening: the colour lists, the live options into the staging copy,
    // the staging copy into the fields, the first tab in front.
    for (auto *list : m_CmbLineCol)
        list->addItems(ColourListEntries());
    // The colour lists must have their entries by now, because ShowOptionFields selects in them by
    // index.
    m_staged = StageOptions(m_settings);
    ShowOptionFields();
    m_tabs->setCurrentIndex(0);
    m_TxbTousui0->setFocus();
}

// Runs at opening and again after "初期値に戻す(&D)". It overwrites whatever the fields hold, so input
// not yet taken into m_staged is lost.
void FrmGrOption::ShowOptionFields()
{
    const StagedOptions &st = m_staged;
    const QString whole = QStringLiteral("0");
    m_TxbTousui0->setText(FormatNumber(st.MaxData, whole));
    m_ChkUnitKansan->setChecked(st.UnitConversion != 0);
    m_TxbKenso[0]->setText(FormatNumber(st.WakuWidth1, whole));
    m_TxbKenso[1]->setText(FormatNumber(st.WakuWidth2, whole));
    m_TxbKenso[2]->setText(FormatNumber(st.GraphLineWid, whole));
    m_TxbKenso[3]->setText(FormatNumber(st.QLineWid, whole));
    // Remembered exactly as shown, so that TakeOptionFields can tell an untouched box from an
    // edited one. A size of 2.25 can't be read back from a text with one decimal.
    m_markSizeShown = FormatNumber(st.GraphMarkSize, QStringLiteral("0.0"));
    m_TxbKenso[4]->setText(m_markSizeShown);
    const qint16 colours[3] = {st.GraphColor, st.GraphLineCol, st.QLineCol};
    // A stored colour outside 0 to 15 has no entry, and index -1 leaves the list without a
    // selection.
    for (int i = 0; i < 3; ++i)
        m_CmbLineCol[i]->setCurrentIndex((colours[i] >= 0 && colours[i] <= 15) ? colours[i] : -1);
}

// The reverse of ShowOptionFields. It stores the numbers without judging them; checkRanges does
// that afterwards on m_staged.
void FrmGrOption::TakeOptionFields()
{
    StagedOptions &st = m_staged;
    auto whole = [](QLineEdit *box) { return WholeOption(BoxNumber(box->text())); };
    st.MaxData = whole(m_TxbTousui0);
    st.UnitConversion = m_ChkUnitKansan->isChecked() ? 1 : 0;
    st.WakuWidth1 = whole(m_TxbKenso[0]);
    st.WakuWidth2 = whole(m_TxbKenso[1]);
    st.GraphLineWid = whole(m_TxbKenso[2]);
    st.QLineWid = whole(m_TxbKenso[3]);
    // The mark size shows one decimal: one kept with more (a settings file
    // written by hand) stays as it is unless the box says another.
    if (m_TxbKenso[4]->text() != m_markSizeShown)
        st.GraphMarkSize = float(BoxNumber(m_TxbKenso[4]->text()));
    // Takes the number from the entry's text, not from its index: "4 赤" gives 4.
    auto colour = [](QComboBox *list) { return WholeOption(LeadingNumber(list->currentText())); };
    st.GraphColor = colour(m_CmbLineCol[0]);
    st.GraphLineCol = colour(m_CmbLineCol[1]);
    st.QLineCol = colour(m_CmbLineCol[2]);
}

// Watches the number boxes and the colour lists. Only the keys that move the focus are swallowed;
// the other events go on to the base class and then to the widget.
bool FrmGrOption::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // The filter sees the event before the box does. Waiting for the next turn of the event
        // loop lets the box finish its own focus and mouse handling first, which would otherwise
        // undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (box && event->type() == QEvent::FocusOut) {
        leaveBox(box);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter and Down go forward, Up goes back. Returning true keeps the key from the box and
        // from the dialog behind it.
        if (box && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
            moveInCycle(box, key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // In a colour list only Enter moves on, from the third list back to the first: (2 + 1) % 3
        // = 0. Up and Down stay with the list, which uses them to change the colour.
        if (!box && enter) {
            for (int i = 0; i < 3; ++i)
                if (watched == m_CmbLineCol[i]) {
                    m_CmbLineCol[(i + 1) % 3]->setFocus();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Finds the cycle that holds the box and goes `step` places along it, round the end. The cast
// relies on the caller passing a QLineEdit, as eventFilter does. A box in neither cycle leaves the
// focus where it is.
void FrmGrOption::moveInCycle(QObject *from, int step)
{
    for (const auto &cycle : m_cycles) {
        const int i = cycle.indexOf(static_cast<QLineEdit *>(from));
        if (i >= 0) {
            // Adding the size first keeps the left side of % from going negative: from box 0 with
            // step -1 in a cycle of three, (0 - 1 + 3) % 3 = 2, the last box.
            cycle[(i + step + cycle.size()) % cycle.size()]->setFocus();
            return;
        }
    }
}

// Called when a box loses the focus and once more for all boxes by pressOK. It changes the text
// alone; m_staged follows only in TakeOptionFields.
void FrmGrOption::leaveBox(QLineEdit *box)
{
    // Each box shows the number "ＯＫ(&O)" will take from it: the mark size
    // with one decimal, the widths whole through their pattern, the capacity
    // as the whole number taken (halves to the even neighbour).
    const QString typed = box->text();
    if (box == m_TxbTousui0)
        box->setText(StoredNumberText(typed, double(WholeOption(BoxNumber(typed))), QStringLiteral("0")));
    else
        box->setText(StoredNumberText(typed, BoxNumber(typed), box == m_TxbKenso[4] ? QStringLiteral("0.0")
                                                                                     : QStringLiteral("0")));
}

// The defaults reach the staging copy and the fields only, so "キャンセル(&Q)" after this still keeps
// the live settings.
void FrmGrOption::pressInitialize()
{
    SetDefaultSettings(m_staged);
    ShowOptionFields();
}

// Tells the user what is wrong and leads back to the box with its text selected, ready to be typed
// over. The page has to come to the front first, since a box on the hidden page can't be given the
// focus usefully.
void FrmGrOption::refuse(QLineEdit *box, const QString &text)
{
    Prompt::message(this, text, WindowCaption, Prompt::Buttons::Ok, Prompt::Icon::Warning);
    m_tabs->setCurrentIndex(box == m_TxbTousui0 || box == m_TxbKenso[0] || box == m_TxbKenso[1] ? 0 : 1);
    box->setFocus();
    box->selectAll();
}

// Judges m_staged, not the boxes, so TakeOptionFields must have run before. It stops at the first
// value out of range, so that the user sees one message at a time. Both limits are themselves
// accepted: a width of 1 or 50 passes, 0 and 51 are refused.
bool FrmGrOption::checkRanges()
{
    const StagedOptions &st = m_staged;
    if (st.MaxData < MaxDataLowest || st.MaxData > MaxDataHighest) {
        refuse(m_TxbTousui0, QStringLiteral("水量の最大データ数は %1 から %2 までの数を入力してください。")
                                 .arg(MaxDataLowest).arg(MaxDataHighest));
        return false;
    }
    // Ties a value to its box and its caption, so that one loop can check the four widths and
    // still send the user to the right box.
    struct Width { qint16 value; QLineEdit *box; const char *name; };
    const Width widths[4] = {{st.WakuWidth1, m_TxbKenso[0], "枠の細線の太さ"},
                             {st.WakuWidth2, m_TxbKenso[1], "枠の太線の太さ"},
                             {st.GraphLineWid, m_TxbKenso[2], "ｈ～ｔ 曲線の太さ"},
                             {st.QLineWid, m_TxbKenso[3], "Ｑ～ｔ 曲線の太さ"}};
    for (const Width &w : widths) {
        if (w.value < LineWidthLowest || w.value > LineWidthHighest) {
            refuse(w.box, QStringLiteral("%1は %2 から %3 ピクセルまでの数を入力してください。")
                              .arg(QString::fromUtf8(w.name)).arg(LineWidthLowest).arg(LineWidthHighest));
            return false;
        }
    }
    // Written as a negated "inside the range", which also refuses a value that is not a number;
    // such a value would slip through a test for "too small or too large".
    if (!(st.GraphMarkSize >= MarkSizeLowest && st.GraphMarkSize <= MarkSizeHighest)) {
        refuse(m_TxbKenso[4], QStringLiteral("マーク●の大きさは %1 から %2 ポイントまでの数を入力してください。")
                                  .arg(FormatNumber(MarkSizeLowest, QStringLiteral("0.0")))
                                  .arg(FormatNumber(MarkSizeHighest, QStringLiteral("0.0"))));
        return false;
    }
    return true;
}

// Returns false when the user keeps the old table; the record is then unchanged and pressOK must
// not go on. With readings up to row 120 and a new capacity of 100, the message names rows from
// 101 on as lost. Readings that just fill the new table raise no question.
bool FrmGrOption::takeOverReadings(int newMax)
{
    // The readings typed so far move into the new table; only when the new
    // capacity is too small for them does the user decide to drop the rest.
    const int lastUsed = LastUsedReading(m_record);
    if (lastUsed > newMax) {
        const QString text = QStringLiteral("入力済みの水量データは %1 行目まであります。\r\n"
                                            "最大データ数を %2 にすると、%3 行目以降のデータは失われます。\r\n\r\n"
                                            "よろしいですか。")
                                 .arg(lastUsed).arg(newMax).arg(newMax + 1);
        if (Prompt::message(this, text, WindowCaption, Prompt::Buttons::OkCancel, Prompt::Icon::Warning, 1)
            != Prompt::Answer::Ok) {
            m_tabs->setCurrentIndex(0);
            m_TxbTousui0->setFocus();
            return false;
        }
    }
    TakeOverReadings(m_record, newMax);
    return true;
}

// Each early return leaves the window open and the live settings unchanged, with the input still
// in the fields for correction.
void FrmGrOption::pressOK()
{
    // The boxes show what will be taken, also the one that still has the focus.
    leaveBox(m_TxbTousui0);
    for (QLineEdit *box : m_TxbKenso)
        leaveBox(box);
    TakeOptionFields();
    if (!checkRanges())
        return;
    // Compared while m_settings still holds the old capacity, and kept for the second use after
    // ApplySettings.
    const bool capacityChanged = m_staged.MaxData != m_settings.MaxData;
    if (capacityChanged && !takeOverReadings(m_staged.MaxData))
        return;
    // Comes after the last point where the user can still refuse, and before EvaluateTest, which
    // works with the settings passed to it.
    ApplySettings(m_settings, m_staged);
    if (capacityChanged)
        EvaluateTest(m_record, m_settings);
    accept();
}
