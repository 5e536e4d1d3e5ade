/*
 * Lets the user say how the columns of a logger's text file are to be read, and shows at once
 * which readings and which test result would come of it. The bytes are decoded into m_lines, the
 * lines supply the column names, Settings() collects the controls into one LoggerSettings, and
 * updatePreview() imports with it into m_result and evaluates a copy of the record in m_preview.
 * The constructor guesses the starting values in that same order, since a later guess builds on
 * the earlier ones. While code fills controls, m_filling is set so that their signals do not start
 * previews half way.
 */
#include "frmtorikomi.h"
#include "frmmelkoma.h"
#include "canvas/canvas.h"
#include "readingsin/clipboardrows.h"
#include "record/evaluate.h"
#include "record/numfmt.h"
#include "record/tables.h"
#include "record/textfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Limits the raw text shown at the top of the dialog; the import itself works on the full m_lines.
constexpr int HeadLinesShown = 20;
// The order must match the entries of CmbSeparator, because its index is used directly as the
// index here.
const QChar Separators[] = {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';')};

// A character that is not in the table counts as the comma, index 0; a tab gives 1.
int separatorIndex(QChar c)
{
    for (int i = 0; i < 3; ++i)
        if (Separators[i] == c)
            return i;
    return 0;
}

// Looks for the words as parts of the heading without regard to case, so "min" is found in
// "Time(MIN)". An empty heading mentions none of them.
bool mentions(const QString &head, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (head.contains(QString::fromUtf8(w), Qt::CaseInsensitive))
            return true;
    return false;
}
}  // namespace

// The bytes are kept along with the record, because choosing another encoding decodes them again
// from the start.
FrmTorikomi::FrmTorikomi(const QString &path, const QByteArray &bytes, const TestRecord &record,
                         const AppSettings &settings, QWidget *parent)
    : QDialog(parent), m_bytes(bytes), m_record(record), m_settings(settings)
{
    setWindowTitle(QStringLiteral("データ取込 - ") + QFileInfo(path).fileName());
    build();
    const TextEncoding enc = DetectTextEncoding(bytes);
    {
        // The values set in this block would otherwise start a preview one by one, with columns
        // not yet chosen. The rollback ends with the block, and the preview then runs once.
        const QScopedValueRollback<bool> filling(m_filling, true);
        // The cast relies on build() adding the encodings in the order of the TextEncoding values.
        CmbEncoding->setCurrentIndex(int(enc));
        LblEncoding->setText(QStringLiteral("（判定: %1）").arg(EncodingName(enc)));
        decode();
        // The two guesses need each other: the separator is sought below the header, and the
        // header is recognised by means of a separator. The comma serves for a first header guess,
        // and the header is counted again with the separator found.
        const QChar sep = DetectSeparator(m_lines, GuessHeaderLines(m_lines, QLatin1Char(',')));
        CmbSeparator->setCurrentIndex(separatorIndex(sep));
        SpnHeader->setValue(GuessHeaderLines(m_lines, sep));
        TxbPipeTop->setText(FormatNumber(record.PipeTopHeight, QStringLiteral("0.00")));
        // The column boxes must be filled before the guess, which reads their number of entries
        // and selects among them.
        fillColumns();
        guessColumns();
    }
    // Must come before suggestThinning(), which judges by the number and times of the readings in
    // m_result.
    updatePreview();
    suggestThinning();
}

void FrmTorikomi::suggestThinning()
{
    // A logger that records every second gives more rows than the table
    // holds: propose a round step that fits them, the last row included.
    const int maxData = m_record.maxData();
    // With fewer than three rows allowed, the division by maxData - 2 below would have a divisor
    // of zero or less.
    if (int(m_result.Readings.size()) <= maxData || maxData < 3)
        return;
    // The readings carry the record's time unit, where 1 means minutes, so the span is turned into
    // seconds for the thinning box.
    const double seconds = (double(m_result.Readings.back().ElapsedTime) - double(m_result.Readings.front().ElapsedTime))
        * (m_record.TimeUnit == 1 ? 60.0 : 1.0);
    // A step leaves at most span / step + 1 rows, and the last row may come on top, hence the 2.
    // If the table held 45 rows and the log ran 3600 s, need would be 3600 / 43, about 83.7, and
    // the step 120.
    const double need = seconds / double(maxData - 2);
    int step = 0;
    // The list must stay ascending, since the first step that is large enough is taken. A span of
    // zero gives 1.
    for (int nice : {1, 2, 3, 5, 10, 15, 20, 30, 60, 120, 180, 300, 600, 900, 1200, 1800, 3600})
        if (nice >= need) {
            step = nice;
            break;
        }
    if (step == 0)
        step = int(std::ceil(need / 3600.0)) * 3600;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        SpnSeconds->setValue(step);
        // Setting the number normally selects this button through its signal, but a step equal to
        // the number already shown, 60 at the start, sends none, so the button is checked here as
        // well.
        OptThin[2]->setChecked(true);
    }
    updatePreview();
}

void FrmTorikomi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The graph box gets its size on showing, which empties its picture.
    updatePreview();
}

FrmTorikomi::~FrmTorikomi() = default;

// Creates the controls and connects their signals last, so that the starting values set on the way
// trigger nothing. The order of the entries in the combo boxes is part of the logic: Settings()
// passes most indexes on as codes.
void FrmTorikomi::build()
{
    auto *top = new QVBoxLayout(this);

    // The file as it is.
    auto *fileBox = new QGroupBox(QStringLiteral("ファイルの先頭"), this);
    auto *fileLay = new QVBoxLayout(fileBox);
    auto *opts = new QHBoxLayout;
    CmbEncoding = new QComboBox(fileBox);
    CmbEncoding->addItems({EncodingName(TextEncoding::Utf8Bom), EncodingName(TextEncoding::Utf8),
                           EncodingName(TextEncoding::Cp932)});
    LblEncoding = new QLabel(fileBox);
    CmbSeparator = new QComboBox(fileBox);
    CmbSeparator->addItems({QStringLiteral("カンマ"), QStringLiteral("タブ"), QStringLiteral("セミコロン")});
    SpnHeader = new QSpinBox(fileBox);
    SpnHeader->setRange(0, 999);
    opts->addWidget(new QLabel(QStringLiteral("文字コード(&E)"), fileBox));
    opts->addWidget(CmbEncoding);
    opts->addWidget(LblEncoding);
    opts->addSpacing(12);
    opts->addWidget(new QLabel(QStringLiteral("区切り(&S)"), fileBox));
    opts->addWidget(CmbSeparator);
    opts->addSpacing(12);
    opts->addWidget(new QLabel(QStringLiteral("見出し行数(&H)"), fileBox));
    opts->addWidget(SpnHeader);
    opts->addStretch();
    fileLay->addLayout(opts);
    TxtHead = new QPlainTextEdit(fileBox);
    TxtHead->setReadOnly(true);
    TxtHead->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtHead->setFixedHeight(150);
    fileLay->addWidget(TxtHead);
    top->addWidget(fileBox);

    // What the columns hold.
    auto *colBox = new QGroupBox(QStringLiteral("列の指定"), this);
    auto *grid = new QGridLayout(colBox);
    CmbTimeCol = new QComboBox(colBox);
    CmbTimeKind = new QComboBox(colBox);
    // The entries follow the LoggerSettings time kinds, as the index is stored in TimeKind
    // unchanged; the kinds of quantity and level below work the same way.
    CmbTimeKind->addItems({QStringLiteral("経過時間（秒）"), QStringLiteral("経過時間（分）"),
                           QStringLiteral("日時（最初の行を0とする）")});
    CmbQCol = new QComboBox(colBox);
    CmbQKind = new QComboBox(colBox);
    CmbQKind->addItems({QStringLiteral("流量"), QStringLiteral("前の行からの水量"), QStringLiteral("積算水量")});
    CmbQUnit = new QComboBox(colBox);
    // Index 0, 1 and 2 are the unit codes that guessColumns() also takes from the record; in the
    // next box 0 is per second and 1 per minute.
    CmbQUnit->addItems({QStringLiteral("cc"), QStringLiteral("㍑"), QStringLiteral("ﾄﾝ(m3)")});
    CmbQTime = new QComboBox(colBox);
    CmbQTime->addItems({QStringLiteral("/秒"), QStringLiteral("/分")});
    CmbLevelCol = new QComboBox(colBox);
    CmbLevelKind = new QComboBox(colBox);
    CmbLevelKind->addItems({QStringLiteral("孔内水位 GL m"), QStringLiteral("管口からの深さ m")});
    TxbPipeTop = new QLineEdit(colBox);
    TxbPipeTop->setAlignment(Qt::AlignRight);
    TxbPipeTop->setMaximumWidth(80);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("時間(&T)"), colBox), row, 0);
    grid->addWidget(CmbTimeCol, row, 1);
    grid->addWidget(CmbTimeKind, row, 2, 1, 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("流量・水量(&Q)"), colBox), row, 0);
    grid->addWidget(CmbQCol, row, 1);
    grid->addWidget(CmbQKind, row, 2);
    auto *unitLay = new QHBoxLayout;
    unitLay->addWidget(CmbQUnit);
    unitLay->addWidget(CmbQTime);
    unitLay->addStretch();
    grid->addLayout(unitLay, row, 3);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("水位(&L)"), colBox), row, 0);
    grid->addWidget(CmbLevelCol, row, 1);
    grid->addWidget(CmbLevelKind, row, 2);
    auto *pipeLay = new QHBoxLayout;
    pipeLay->addWidget(new QLabel(QStringLiteral("管口の高さ GL"), colBox));
    pipeLay->addWidget(TxbPipeTop);
    pipeLay->addWidget(new QLabel(QStringLiteral("ｍ"), colBox));
    pipeLay->addStretch();
    grid->addLayout(pipeLay, row, 3);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("間引き(&M)"), colBox), row, 0);
    auto *thinLay = new QHBoxLayout;
    // The three buttons share colBox as parent and so exclude one another. The second and third
    // have no caption of their own, because the number box and label behind them complete the
    // sentence.
    OptThin[0] = new QRadioButton(QStringLiteral("すべての行"), colBox);
    OptThin[1] = new QRadioButton(colBox);
    OptThin[2] = new QRadioButton(colBox);
    SpnEvery = new QSpinBox(colBox);
    // Starts at 2, since taking one row in every one would be the same as the first button.
    SpnEvery->setRange(2, 100000);
    SpnEvery->setValue(10);
    SpnSeconds = new QSpinBox(colBox);
    SpnSeconds->setRange(1, 1000000);
    SpnSeconds->setValue(60);
    OptThin[0]->setChecked(true);
    thinLay->addWidget(OptThin[0]);
    thinLay->addSpacing(12);
    thinLay->addWidget(OptThin[1]);
    thinLay->addWidget(SpnEvery);
    thinLay->addWidget(new QLabel(QStringLiteral("行ごと"), colBox));
    thinLay->addSpacing(12);
    thinLay->addWidget(OptThin[2]);
    thinLay->addWidget(SpnSeconds);
    thinLay->addWidget(new QLabel(QStringLiteral("秒ごとに1行"), colBox));
    thinLay->addStretch();
    grid->addLayout(thinLay, row, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    top->addWidget(colBox);

    // What the import gives.
    auto *prevBox = new QGroupBox(QStringLiteral("取込結果"), this);
    auto *prevLay = new QHBoxLayout(prevBox);
    // The four columns are fixed; updatePreview() sets the number of rows and their contents.
    GrdPreview = new QTableWidget(0, 4, prevBox);
    GrdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdPreview->verticalHeader()->setDefaultSectionSize(20);
    GrdPreview->horizontalHeader()->setDefaultSectionSize(90);
    GrdPreview->setMinimumWidth(430);
    prevLay->addWidget(GrdPreview, 1);
    auto *right = new QVBoxLayout;
    LblCount = new QLabel(prevBox);
    LblCount->setWordWrap(true);
    right->addWidget(LblCount);
    PicPreview = new GraphBox(prevBox);
    PicPreview->setFixedSize(375, 200);
    right->addWidget(PicPreview);
    LblAxes = new QLabel(prevBox);
    right->addWidget(LblAxes);
    right->addWidget(new QLabel(QStringLiteral("読み飛ばした行"), prevBox));
    TxtSkipped = new QPlainTextEdit(prevBox);
    TxtSkipped->setReadOnly(true);
    TxtSkipped->setLineWrapMode(QPlainTextEdit::NoWrap);
    right->addWidget(TxtSkipped, 1);
    prevLay->addLayout(right);
    top->addWidget(prevBox, 1);

    auto *buttons = new QDialogButtonBox(this);
    CmdOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CmdCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    resize(900, 760);

    // For controls that change the meaning of the columns but not their number or names: the
    // preview alone has to be worked out again.
    const auto again = [this] {
        if (!m_filling)
            updatePreview();
    };
    // Another encoding changes the lines and with them the headings, but the separator, the header
    // count and the chosen column positions stay. The guard silences the column boxes while they
    // are refilled; the one preview is called directly and so runs in spite of it.
    connect(CmbEncoding, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        const QScopedValueRollback<bool> filling(m_filling, true);
        decode();
        fillColumns();
        updatePreview();
    });
    // The separator and the header count decide how lines split and which line gives the names, so
    // the column boxes are refilled before the preview.
    const auto refill = [this] {
        if (m_filling)
            return;
        {
            const QScopedValueRollback<bool> filling(m_filling, true);
            fillColumns();
        }
        updatePreview();
    };
    connect(CmbSeparator, &QComboBox::currentIndexChanged, this, refill);
    connect(SpnHeader, &QSpinBox::valueChanged, this, refill);
    for (QComboBox *c : {CmbTimeCol, CmbTimeKind, CmbQCol, CmbQKind, CmbQUnit, CmbQTime, CmbLevelCol, CmbLevelKind})
        connect(c, &QComboBox::currentIndexChanged, this, again);
    connect(TxbPipeTop, &QLineEdit::textChanged, this, again);
    for (QRadioButton *o : OptThin)
        connect(o, &QRadioButton::toggled, this, again);
    // Changing a number also selects its button. If the button was off, checking it sends toggled,
    // and that starts the preview; calling updatePreview() here too would do the work twice.
    connect(SpnEvery, &QSpinBox::valueChanged, this, [this] { OptThin[1]->isChecked() ? updatePreview() : OptThin[1]->setChecked(true); });
    connect(SpnSeconds, &QSpinBox::valueChanged, this, [this] { OptThin[2]->isChecked() ? updatePreview() : OptThin[2]->setChecked(true); });
}

void FrmTorikomi::decode()
{
    // The index is kept within the three encodings, because an empty selection is -1 and would not
    // be a valid TextEncoding.
    m_lines = SplitLines(DecodeText(m_bytes, TextEncoding(qBound(0, CmbEncoding->currentIndex(), 2))));
    QString head;
    const int shown = qMin<int>(HeadLinesShown, int(m_lines.size()));
    for (int i = 0; i < shown; ++i)
        head += QStringLiteral("%1: ").arg(i + 1, 3) + m_lines[i] + QLatin1Char('\n');
    if (m_lines.size() > shown)
        head += QStringLiteral("…（全%1行）").arg(m_lines.size());
    TxtHead->setPlainText(head);
}

// Offers the columns found under the present separator and header count, and keeps the chosen
// positions where they still exist. It refills boxes whose signals start a preview, so callers set
// m_filling first.
void FrmTorikomi::fillColumns()
{
    const QChar sep = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    const int header = SpnHeader->value();
    int columns = 0;
    // The widest of up to 20 lines below the header decides, so a single short line does not hide
    // a column.
    for (int i = header; i < m_lines.size() && i < header + 20; ++i)
        columns = qMax(columns, int(SplitFields(m_lines[i], sep).size()));
    // The names come from the last header line: with two header lines that is m_lines[1]. Without
    // a header, or with a count beyond the end of the file, the list is empty and the columns are
    // just numbered.
    const QStringList heads = header > 0 && header <= m_lines.size() ? SplitFields(m_lines[header - 1], sep) : QStringList();
    QStringList names;
    // At least one name is produced even for an empty file, so the time box has an entry to
    // select.
    for (int c = 0; c < qMax(1, columns); ++c) {
        const QString h = c < heads.size() ? heads[c] : QString();
        names << (h.isEmpty() ? QStringLiteral("%1列目").arg(c + 1) : QStringLiteral("%1列目: %2").arg(c + 1).arg(h));
    }
    const auto refillCombo = [&](QComboBox *box, bool withNone) {
        // Read before clear(), which resets the index. The position is kept, not the text, because
        // the names may differ after the refill; a position that no longer exists falls back to
        // the first entry.
        const int keep = box->currentIndex();
        box->clear();
        if (withNone)
            box->addItem(QStringLiteral("（なし）"));
        box->addItems(names);
        box->setCurrentIndex(keep >= 0 && keep < box->count() ? keep : 0);
    };
    // Time has no "none" entry, as a reading needs it. The other two have one in front, so their
    // index is the column number plus one.
    refillCombo(CmbTimeCol, false);
    refillCombo(CmbQCol, true);
    refillCombo(CmbLevelCol, true);
}

// Goes by the words of the last header line and, failing that, by the position of the columns. It
// must follow fillColumns(), and the result is a proposal that can be changed in the dialog.
void FrmTorikomi::guessColumns()
{
    const QChar sep = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    const int header = SpnHeader->value();
    const QStringList heads = header > 0 && header <= m_lines.size() ? SplitFields(m_lines[header - 1], sep) : QStringList();
    const QStringList first = header < m_lines.size() ? SplitFields(m_lines[header], sep) : QStringList();
    const int columns = CmbTimeCol->count();

    // The value -1 means not found; with the shift by one below it selects the "none" entry.
    int q = -1, level = -1;
    // Column 0 is taken as the time and left out. The first match for each kind wins: "Time, Flow,
    // Depth" gives q = 1 and level = 2.
    for (int c = 1; c < heads.size(); ++c) {
        const QString &h = heads[c];
        if (level < 0 && mentions(h, {"水位", "深", "level", "depth", "head"}))
            level = c;
        else if (q < 0 && mentions(h, {"流量", "水量", "flow", "volume", "total", "積算"}))
            q = c;
    }
    // No heading helped, so the usual order of time, quantity, level is assumed.
    if (level < 0 && q < 0 && columns >= 3) {
        q = 1;
        level = 2;
    } else if (level < 0 && columns >= 2 && q != 1) {
        // The level goes to the last column unless the quantity is there, else to column 1: of
        // four columns, q = 2 gives level 3, and q = 3 gives level 1. With two columns and no
        // quantity it is column 1. When q is 1 this branch is not reached and the level stays at
        // "none".
        level = columns >= 3 && q != columns - 1 ? columns - 1 : 1;
    }
    CmbTimeCol->setCurrentIndex(0);
    CmbQCol->setCurrentIndex(q + 1);
    CmbLevelCol->setCurrentIndex(level + 1);

    const QString timeHead = heads.value(0);
    // A date and time in the first data row outweighs the heading; after that a mention of minutes
    // decides, and seconds are the fallback.
    if (!first.isEmpty() && IsTimeStamp(first[0]))
        CmbTimeKind->setCurrentIndex(LoggerSettings::DateTime);
    else if (mentions(timeHead, {"分", "min"}))
        CmbTimeKind->setCurrentIndex(LoggerSettings::ElapsedMinutes);
    else
        CmbTimeKind->setCurrentIndex(LoggerSettings::ElapsedSeconds);

    // value() gives an empty string where there is no such heading, so nothing below matches and
    // the defaults stay.
    const QString qHead = q >= 0 ? heads.value(q) : QString();
    // The volume since the previous row is not proposed here; it has to be chosen by hand.
    if (mentions(qHead, {"積算", "total", "累計"}))
        CmbQKind->setCurrentIndex(LoggerSettings::TotalVolume);
    else
        CmbQKind->setCurrentIndex(LoggerSettings::FlowRate);
    // The record's own units are the starting point and stay in force when the heading names none.
    int unit = m_record.QuantityUnit, per = m_record.TimeUnit;
    if (mentions(qHead, {"m3", "m³", "㎥", "ﾄﾝ"}))
        unit = 2;
    else if (mentions(qHead, {"L/", "(L)", "ℓ", "㍑", "リットル", "ﾘｯﾄﾙ", "l/min", "l/s"}))
        unit = 1;
    else if (mentions(qHead, {"cc", "cm3", "cm³", "mL"}))
        unit = 0;
    if (mentions(qHead, {"/min", "/分"}))
        per = 1;
    else if (mentions(qHead, {"/s", "/秒"}))
        per = 0;
    CmbQUnit->setCurrentIndex(qBound(0, unit, 2));
    CmbQTime->setCurrentIndex(qBound(0, per, 1));

    const QString lHead = level >= 0 ? heads.value(level) : QString();
    CmbLevelKind->setCurrentIndex(mentions(lHead, {"深", "depth", "管口"}) ? LoggerSettings::DepthBelowPipeTop
                                                                          : LoggerSettings::GroundLevel);
}

// Turns the present state of the controls into the settings for the import; updatePreview() calls
// it anew for each run, so no second copy has to be kept in step.
LoggerSettings FrmTorikomi::Settings() const
{
    LoggerSettings s;
    s.HeaderLines = SpnHeader->value();
    s.Separator = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    s.TimeColumn = qMax(0, CmbTimeCol->currentIndex());
    s.TimeKind = CmbTimeKind->currentIndex();
    // Takes back the shift made by the "none" entry: index 0 becomes -1, meaning no such column,
    // and index 2 becomes column 1.
    s.QuantityColumn = CmbQCol->currentIndex() - 1;
    s.QuantityKind = CmbQKind->currentIndex();
    s.QuantityUnit = CmbQUnit->currentIndex();
    s.QuantityTimeUnit = CmbQTime->currentIndex();
    s.LevelColumn = CmbLevelCol->currentIndex() - 1;
    s.LevelKind = CmbLevelKind->currentIndex();
    s.PipeTopHeight = CellNumber(TxbPipeTop->text());
    // At most one of the two thinning values is set, since the buttons exclude one another; the
    // other keeps the default of LoggerSettings.
    if (OptThin[1]->isChecked())
        s.ThinEvery = SpnEvery->value();
    if (OptThin[2]->isChecked())
        s.ThinSeconds = SpnSeconds->value();
    s.RecordTimeUnit = m_record.TimeUnit;
    s.RecordQuantityUnit = m_record.QuantityUnit;
    return s;
}

// Runs the whole import again from m_lines and shows the outcome in the table, the counts, the
// skipped lines and the graph. The results stay in m_result and m_preview.
void FrmTorikomi::updatePreview()
{
    const LoggerSettings s = Settings();
    // Controls without effect under the present choice are greyed: a volume has no "per second",
    // and the pipe top height counts just for depths measured from it.
    CmbQKind->setEnabled(s.QuantityColumn >= 0);
    CmbQUnit->setEnabled(s.QuantityColumn >= 0);
    CmbQTime->setEnabled(s.QuantityColumn >= 0 && s.QuantityKind == LoggerSettings::FlowRate);
    CmbLevelKind->setEnabled(s.LevelColumn >= 0);
    TxbPipeTop->setEnabled(s.LevelColumn >= 0 && s.LevelKind == LoggerSettings::DepthBelowPipeTop);

    m_result = ImportLoggerLines(m_lines, s);
    // Starts from the unchanged record at each run, so that nothing from the previous preview's
    // evaluation is left in the copy.
    m_preview = m_record;
    m_preview.Loading = false;
    ReplaceReadings(m_preview, m_result.Readings);
    EvaluateTest(m_preview, m_settings);

    const int maxData = m_record.maxData();
    const int n = int(m_result.Readings.size());
    // The table stops at the record's maximum, while n keeps the full number for the messages
    // below.
    const int shown = qMin(n, maxData);
    const QString t = TimeUnitName(m_record.TimeUnit), q = QuantityUnitName(m_record.QuantityUnit);
    GrdPreview->setHorizontalHeaderLabels({QStringLiteral("経過時間(%1)").arg(t),
                                           QStringLiteral("%1流量(%2/%1)").arg(t, q),
                                           QStringLiteral("全流量(%1)").arg(q), QStringLiteral("孔内水位 GL m")});
    GrdPreview->setRowCount(shown);
    for (int i = 0; i < shown; ++i) {
        const Reading &r = m_result.Readings[size_t(i)];
        // The order must agree with the headings above and with the column number given to
        // GridFormats().
        const float values[4] = {r.ElapsedTime, r.FlowRate, r.Volume, r.WaterLevel};
        for (int c = 0; c < 4; ++c) {
            // Cells are reused from run to run; a row that setRowCount() has just added has no
            // items yet and gets them here.
            QTableWidgetItem *item = GrdPreview->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                GrdPreview->setItem(i, c, item);
            }
            item->setText(FormatNumber(values[c], GridFormats(c)));
        }
    }

    QString count = QStringLiteral("取込データ数 %1（データ行 %2）").arg(n).arg(m_result.DataRows);
    if (n > maxData)
        count += QStringLiteral("\n最大データ数（%1）を超える分は取り込めません。").arg(maxData);
    if (n == 0)
        count += QStringLiteral("\n取り込めるデータがありません。");
    // A coefficient is shown if the evaluation gave one and at least two readings stand behind it.
    if (!m_preview.KText.isEmpty() && n > 1)
        count += QStringLiteral("\nk=%1 ｍ/s").arg(m_preview.KText);
    LblCount->setText(count);
    // Without readings there is nothing to take over, so OK stays disabled until a choice of
    // settings yields some.
    CmdOk->setEnabled(n > 0);

    QString skipped;
    // Reason and text go into one arg() call, so that a "%2" or "%3" within the file's own text is
    // not taken for a place marker.
    for (const SkippedLine &sk : m_result.Skipped)
        skipped += QStringLiteral("%1行目: %2　%3\n").arg(sk.Line).arg(sk.Reason, sk.Text.left(80));
    TxtSkipped->setPlainText(skipped.isEmpty() ? QStringLiteral("なし") : skipped);

    Canvas &c = *PicPreview->canvas();
    // A graph needs an axis with some length in both directions; a level range of zero or a time
    // range that does not exceed zero leaves it out.
    if (n > 0 && m_preview.LevelAxisTop - m_preview.LevelAxisBottom != 0 && m_preview.TimeAxisMax > 0) {
        DrawLevelGraph(c, m_preview);
        const QString level = QStringLiteral("0.00");
        LblAxes->setText(QStringLiteral("水位 GL %1 ～ %2 ｍ　時間 0 ～ %3 %4")
                             .arg(FormatNumber(m_preview.LevelAxisBottom, level), FormatNumber(m_preview.LevelAxisTop, level),
                                  FormatNumber(m_preview.TimeAxisMax, QStringLiteral("0")), t));
    } else {
        // Wipes the graph of the previous run, which would otherwise stay beside settings it no
        // longer belongs to.
        c.Cls();
        LblAxes->clear();
    }
}
