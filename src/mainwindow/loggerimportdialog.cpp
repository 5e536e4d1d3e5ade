/*
 * Turns a logger's text file into readings under the user's choices and shows at once what they
 * give. The bytes are decoded into m_text and split into m_lines; Settings() collects the boxes
 * and updatePreview runs the lines through ImportLoggerLines into m_result, then evaluates a copy
 * of the record, m_preview. A file above WholeFileBytes shows its head first while a thread
 * decodes it from the start, and takeReaderText swaps the text in on the GUI thread. The guesses
 * run in a fixed order, encoding, separator, header lines, columns, as each reads what the earlier
 * ones settled. While m_filling is up, the guarded handlers return at once.
 */
#include "loggerimportdialog.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int HeadLinesShown = 20;
// In the order of the items of CmbSeparator: the box's row is the index here.
const QChar Separators[] = {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';')};

int separatorIndex(QChar c)
{
    for (int i = 0; i < 3; ++i)
        if (Separators[i] == c)
            return i;
    // Any other separator falls back to the comma, so that the box gets a valid row.
    return 0;
}

// Matches inside longer words too and ignores case: "min" is found in "Time(Min)". An empty head
// mentions nothing.
bool mentions(const QString &head, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (head.contains(QString::fromUtf8(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Heads and first values are read from the start of a line only: a line of
// megabytes has its columns at its start too.
constexpr qsizetype HeadChars = 4096;
// Cuts the displayed text only; the import gets the whole line.
constexpr qsizetype ShownLineChars = 300;

// The cut comes before the split, so a field that crosses it is shortened and later ones are
// missing. FieldCount sees the whole line, so there can be more columns than fields here: callers
// have to check the size or use value().
QStringList fieldsOf(QStringView line, QChar sep)
{
    return SplitFields(line.left(HeadChars).toString(), sep);
}

// Where a chunk of the file may end: after a line feed, which no multi-byte
// character of these encodings holds (in UTF-16 at a character boundary).
qsizetype chunkEnd(const QByteArray &bytes, qsizetype from, TextEncoding enc)
{
    // `from` is the least length wanted. The result is the end of the line that holds it, greater
    // than `from`, or the file's size when no line feed follows; a loop that continues from the
    // result therefore moves forward.
    const qsizetype n = bytes.size();
    if (from >= n)
        return n;
    if (enc == TextEncoding::Utf16Le || enc == TextEncoding::Utf16Be) {
        const char lf[2] = {enc == TextEncoding::Utf16Le ? '\n' : '\0', enc == TextEncoding::Utf16Le ? '\0' : '\n'};
        // Rounded down to an even offset (5 gives 4) so that whole code units are compared. At an
        // odd offset the big-endian bytes 01 00 0A 41 would show a line feed, 00 0A, across two
        // characters.
        for (qsizetype i = from & ~qsizetype(1); i + 1 < n; i += 2)
            if (bytes[i] == lf[0] && bytes[i + 1] == lf[1])
                return i + 2;
        return n;
    }
    // The line feed stays with the line it ends. A file without one is a single chunk, however
    // long.
    const qsizetype lf = bytes.indexOf('\n', from);
    return lf < 0 ? n : lf + 1;
}

// The unit of a quantity head, read from its unit text: "流量(L/min)",
// "Flow [cm3/s]", "区間流量(㍑)", "積算(m3)". False when it names none.
bool headUnit(const QString &head, int *unit, int *per)
{
    // Folds case and variant signs so that one spelling per unit is enough below: "Flow [CM³/S]"
    // is compared as "flow [cm3/s]".
    QString h = head.toLower();
    h.replace(QStringLiteral("³"), QStringLiteral("3"));
    h.replace(QStringLiteral("／"), QStringLiteral("/"));
    // `unit` is the row of CmbQUnit: 0 cc, 1 litre, 2 m3.
    struct Name {
        const char *text;
        int unit;
    };
    // Longer names first: "cm3" holds "m3", "ml" holds "l".
    static const Name volumes[] = {{"cm3", 0}, {"㎤", 0}, {"㏄", 0}, {"cc", 0}, {"ml", 0}, {"m3", 2}, {"㎥", 2}, {"ﾄﾝ", 2},
                                   {"㍑", 1}, {"ℓ", 1}, {"リットル", 1}, {"ﾘｯﾄﾙ", 1}, {"l", 1}};
    // The unit stands in brackets, or as a word of its own, or right after
    // a Japanese name ("流量L/min").
    static const QRegularExpression bracket(QStringLiteral("[(\\[（［]([^)\\]）］]*)[)\\]）］]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList candidates;
    for (auto it = bracket.globalMatch(h); it.hasNext();)
        candidates << it.next().captured(1).remove(QLatin1Char(' '));
    // The bracketed texts come first in the list, so a unit in brackets wins over a loose word:
    // "flow l [m3]" gives m3.
    candidates << h.split(blanks, Qt::SkipEmptyParts);
    for (const QString &c : candidates) {
        for (const Name &v : volumes) {
            const QString name = QString::fromUtf8(v.text);
            qsizetype at = -1;
            // The name has to be the whole candidate or stand before a slash; otherwise the "l"
            // entry would claim "level".
            if (c == name || c.startsWith(name + QLatin1Char('/'))) {
                at = 0;
            } else {
                // The glued form: in "流量l/min" the "l" is at 2, after a character from 0x3000 up
                // and before the slash, so it counts. In "total" the letter before it is Latin, so
                // it doesn't.
                const qsizetype i = c.indexOf(name);
                const qsizetype after = i + name.size();
                if (i > 0 && c[i - 1].unicode() >= 0x3000 && (after == c.size() || c[after] == QLatin1Char('/')))
                    at = i;
            }
            if (at < 0)
                continue;
            *unit = v.unit;
            // What follows the unit decides `per`, which is a row of CmbQTime when not negative:
            // "l/min" gives 1, "cm3/sec" gives 0, a bare "m3" gives -1 and "l/h" gives -2.
            const QString rest = c.mid(at + name.size());
            if (rest.startsWith(QLatin1Char('/'))) {
                const QString t = rest.mid(1);
                if (t == QLatin1String("min") || t == QStringLiteral("分") || t == QLatin1String("m"))
                    *per = 1;
                else if (t == QLatin1String("s") || t == QLatin1String("sec") || t == QStringLiteral("秒"))
                    *per = 0;
                else
                    *per = -2;  // another time unit: no flow of ours
            } else {
                *per = -1;  // a volume
            }
            return true;
        }
    }
    // Nothing has been written to the outputs: guessColumns presets them with the record's units
    // and relies on those staying.
    return false;
}

// The whole head has to match once blanks and dots are gone: "データ No." becomes "データno" and counts,
// while "Flow count" is no row number.
bool isRowNumberHead(const QString &head)
{
    QString h = HalfWidthNumberText(head).toLower();
    h.remove(QLatin1Char(' '));
    h.remove(QLatin1Char('.'));
    h.replace(QStringLiteral("ｎｏ"), QStringLiteral("no"));
    return h == QLatin1String("no") || h == QLatin1String("#") || h == QStringLiteral("№") || h == QStringLiteral("番号")
        || h == QStringLiteral("行") || h == QStringLiteral("行番号") || h == QStringLiteral("データno")
        || h == QLatin1String("index") || h == QLatin1String("number") || h == QLatin1String("count");
}
}  // namespace

// build() connects the signals before anything is filled in, so the block below holds m_filling up
// and calls decode() and the filling steps itself, in the order they depend on each other.
LoggerImportDialog::LoggerImportDialog(const QString &path, const QByteArray &bytes, const TestRecord &record,
                         const AppSettings &settings, QWidget *parent)
    : QDialog(parent), m_bytes(bytes), m_record(record), m_settings(settings)
{
    setWindowTitle(QStringLiteral("データ取込 - ") + QFileInfo(path).fileName());
    build();
    const TextEncoding enc = DetectTextEncoding(bytes);
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        // The items were added in the order of TextEncoding, so the enum value is the row.
        CmbEncoding->setCurrentIndex(int(enc));
        LblEncoding->setText(QStringLiteral("（判定: %1）").arg(EncodingName(enc)));
        decode();
        // The two guesses need each other: the header lines are counted with a comma first, the
        // separator is found below them, and the count is then repeated with that separator.
        const QChar sep = DetectSeparator(m_lines, GuessHeaderLines(m_lines, QLatin1Char(',')));
        CmbSeparator->setCurrentIndex(separatorIndex(sep));
        SpnHeader->setValue(GuessHeaderLines(m_lines, sep));
        // Set by code, this emits textChanged but not textEdited, so m_pipeTopEdited isn't raised
        // and PipeTopHeight() keeps giving the record's unrounded value.
        TxbPipeTop->setText(FormatNumber(record.PipeTopHeight, QStringLiteral("0.00")));
        fillColumns();
        guessColumns();
    }
    // suggestThinning reads m_result, so the preview has to be made before it.
    updatePreview();
    suggestThinning();
    // A stray arrow key on the encoding would garble the preview: the
    // window starts on the first choice the user makes.
    CmbTimeCol->setFocus();
}

void LoggerImportDialog::suggestThinning()
{
    // A logger that records every second gives more rows than the table
    // holds: propose a round step that fits them, the last row included.
    const int maxData = m_record.maxData();
    // Below three rows the divisor maxData - 2 would be zero or negative.
    if (int(m_result.Readings.size()) <= maxData || maxData < 3)
        return;
    // Elapsed times are in the record's time unit, where 1 is minutes; the steps below are in
    // seconds.
    const double seconds = (double(m_result.Readings.back().ElapsedTime) - double(m_result.Readings.front().ElapsedTime))
        * (m_record.TimeUnit == 1 ? 60.0 : 1.0);
    // At most maxData - 2 steps give maxData - 1 rows, which leaves one place for the last row.
    // With 3600 rows a second apart and room for 100: 3599 / 98 = 36.7, so the step becomes 60.
    const double need = seconds / double(maxData - 2);
    if (!std::isfinite(need))
        return;
    int step = 0;
    for (int nice : {1, 2, 3, 5, 10, 15, 20, 30, 60, 120, 180, 300, 600, 900, 1200, 1800, 3600})
        if (nice >= need) {
            step = nice;
            break;
        }
    if (step == 0) {
        // Whole hours, within what the box takes (a time of 1e30 s needs
        // more than any step can give).
        const double hours = std::ceil(need / 3600.0);
        step = hours < double(SpnSeconds->maximum()) / 3600.0 ? int(hours) * 3600 : SpnSeconds->maximum();
    }
    {
        // Keeps the radio buttons' toggled handlers quiet while the choice is half set; the
        // preview follows below with both values in place.
        const QScopedValueRollback<bool> filling(m_filling, true);
        SpnSeconds->setValue(step);
        OptThin[2]->setChecked(true);
    }
    updatePreview();
}

void LoggerImportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The graph box gets its size on showing, which empties its picture.
    updatePreview();
}

LoggerImportDialog::~LoggerImportDialog()
{
    // The thread's function uses this object, so it has to end before the members go. It looks at
    // m_cancel before each chunk, so the wait lasts no longer than the chunk in hand.
    if (m_reader) {
        m_cancel = true;
        m_reader->wait();
    }
}

// True until takeReaderText or decode() has disposed of the thread, so also for a moment after the
// decoding itself is done.
bool LoggerImportDialog::IsReading() const
{
    return m_reader != nullptr;
}

// No reader may be running here: m_readerText and m_readerComplete have no lock. The thread writes
// them and the GUI thread reads them only after wait(). decode() ends an earlier reader before it
// calls this.
void LoggerImportDialog::startReader(TextEncoding encoding)
{
    m_cancel = false;
    m_done = 0;
    m_readerText.clear();
    m_readerComplete = false;
    // Shares the data with m_bytes, so the thread gets a reference of its own without a second
    // copy of the file.
    const QByteArray bytes = m_bytes;
    m_reader = QThread::create([this, bytes, encoding] {
        // Chunks of a few megabytes, so that a stop is taken soon.
        constexpr qsizetype Chunk = 4 * 1024 * 1024;
        QString text;
        text.reserve(bytes.size());
        qsizetype pos = 0;
        while (pos < bytes.size() && !m_cancel) {
            // Each chunk runs to the first line feed at or after 4 MiB from its start. It thus
            // begins on a character boundary and can be decoded apart from the others.
            const qsizetype end = chunkEnd(bytes, pos + Chunk, encoding);
            text += DecodeText(bytes.mid(pos, end - pos), encoding);
            pos = end;
            m_done = pos;
            // Queued, so that the progress bar is touched on the GUI thread only.
            QMetaObject::invokeMethod(this, &LoggerImportDialog::readerProgress, Qt::QueuedConnection);
        }
        // Judged by the position and not by m_cancel: a stop that comes during the last chunk
        // still leaves a complete text.
        m_readerComplete = pos >= bytes.size();
        m_readerText = std::move(text);
    });
    connect(m_reader, &QThread::finished, this, &LoggerImportDialog::takeReaderText, Qt::QueuedConnection);
    BarReading->setRange(0, 1000);
    BarReading->setValue(0);
    BarReading->show();
    CmdStopReading->show();
    // Until the whole text is in, the result covers only the head of the file, so it can't be
    // accepted. updatePreview keeps to the same rule.
    CmdOk->setEnabled(false);
    m_reader->start();
}

void LoggerImportDialog::readerProgress()
{
    // A queued call can arrive after the reader has been taken, hence the test. Multiplying before
    // the integer division gives thousandths; the other way round the bar would stay at 0 until
    // the end.
    if (m_reader && !m_bytes.isEmpty())
        BarReading->setValue(int(1000 * m_done / m_bytes.size()));
}

void LoggerImportDialog::takeReaderText()
{
    if (!m_reader)
        return;  // taken already by FinishReading
    // finished() is emitted shortly before the thread has really ended, and deleting a QThread
    // that still runs aborts the program.
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    BarReading->hide();
    CmdStopReading->hide();
    // Replaces the head shown so far: the reader decoded from the first byte, so nothing is
    // appended. m_lines has to be made anew from the new text straight after.
    m_text = std::move(m_readerText);
    m_readerText.clear();
    m_complete = m_readerComplete;
    m_stopped = !m_complete;
    // Chunks end after a line break: a stopped reading has whole lines.
    m_lines = LineViews(m_text);
    {
        // The columns are refilled but not guessed again, nor is the header count: the user may
        // have set them while the reading went on, and fillColumns keeps the chosen rows.
        const QScopedValueRollback<bool> filling(m_filling, true);
        showHead();
        fillColumns();
    }
    updatePreview();
    suggestThinning();
}

// Blocks until the reader is through and takes its text here, without waiting for the event loop.
// The queued finished() that follows finds no reader and does nothing.
void LoggerImportDialog::FinishReading()
{
    if (m_reader) {
        m_reader->wait();
        takeReaderText();
    }
}

// Keeps the lines decoded so far, unlike decode(), which throws a running reader's text away.
void LoggerImportDialog::StopReading()
{
    if (m_reader) {
        m_cancel = true;
        FinishReading();
    }
}

// The box shows two decimals only. Until the user types in it the record's own number counts;
// otherwise a height of 1.234 would come back as 1.23 without having been touched.
float LoggerImportDialog::PipeTopHeight() const
{
    return m_pipeTopEdited ? CellNumber(TxbPipeTop->text()) : m_record.PipeTopHeight;
}

// Makes all widgets first and connects them at the end. The rows of the choice boxes are passed on
// as numbers by Settings(), so the order of their items can't be changed on its own.
void LoggerImportDialog::build()
{
    auto *top = new QVBoxLayout(this);

    // The file as it is.
    auto *fileBox = new QGroupBox(QStringLiteral("ファイルの先頭"), this);
    auto *fileLay = new QVBoxLayout(fileBox);
    auto *opts = new QHBoxLayout;
    CmbEncoding = new QComboBox(fileBox);
    // The row is the enum value, which decode() casts back.
    for (int e = 0; e < TextEncodingCount; ++e)
        CmbEncoding->addItem(EncodingName(TextEncoding(e)));
    LblEncoding = new QLabel(fileBox);
    CmbSeparator = new QComboBox(fileBox);
    CmbSeparator->addItems({QStringLiteral("カンマ"), QStringLiteral("タブ"), QStringLiteral("セミコロン")});
    SpnHeader = new QSpinBox(fileBox);
    SpnHeader->setRange(0, 999);
    // Each label's access key moves to its box.
    const auto label = [](const QString &text, QWidget *buddy, QWidget *parent) {
        auto *l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };
    opts->addWidget(label(QStringLiteral("文字コード(&E)"), CmbEncoding, fileBox));
    opts->addWidget(CmbEncoding);
    opts->addWidget(LblEncoding);
    opts->addSpacing(12);
    opts->addWidget(label(QStringLiteral("区切り(&S)"), CmbSeparator, fileBox));
    opts->addWidget(CmbSeparator);
    opts->addSpacing(12);
    opts->addWidget(label(QStringLiteral("見出し行数(&H)"), SpnHeader, fileBox));
    opts->addWidget(SpnHeader);
    opts->addStretch();
    BarReading = new QProgressBar(fileBox);
    BarReading->setFormat(QStringLiteral("読込中 %p%"));
    BarReading->setMaximumWidth(200);
    BarReading->hide();
    CmdStopReading = new QPushButton(QStringLiteral("読込中止"), fileBox);
    // Without this, Enter in one of the dialog's fields could press this button and stop the
    // reading.
    CmdStopReading->setAutoDefault(false);
    CmdStopReading->hide();
    opts->addWidget(BarReading);
    opts->addWidget(CmdStopReading);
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
    // Rows stand for LoggerSettings' ElapsedSeconds, ElapsedMinutes and DateTime.
    CmbTimeKind->addItems({QStringLiteral("経過時間（秒）"), QStringLiteral("経過時間（分）"),
                           QStringLiteral("日時（最初の行を0とする）")});
    CmbQCol = new QComboBox(colBox);
    CmbQKind = new QComboBox(colBox);
    // Rows stand for LoggerSettings' FlowRate, IntervalVolume and TotalVolume.
    CmbQKind->addItems({QStringLiteral("流量"), QStringLiteral("前の行からの水量"), QStringLiteral("積算水量")});
    CmbQUnit = new QComboBox(colBox);
    CmbQUnit->addItems({QStringLiteral("cc"), QStringLiteral("㍑"), QStringLiteral("ﾄﾝ(m3)")});
    CmbQTime = new QComboBox(colBox);
    // 0 is per second and 1 per minute, the same numbers as the record's TimeUnit.
    CmbQTime->addItems({QStringLiteral("/秒"), QStringLiteral("/分")});
    CmbLevelCol = new QComboBox(colBox);
    CmbLevelKind = new QComboBox(colBox);
    CmbLevelKind->addItems({QStringLiteral("孔内水位 GL m"), QStringLiteral("管口からの深さ m")});
    TxbPipeTop = new QLineEdit(colBox);
    TxbPipeTop->setAlignment(Qt::AlignRight);
    TxbPipeTop->setMaximumWidth(80);
    int row = 0;
    grid->addWidget(label(QStringLiteral("時間(&T)"), CmbTimeCol, colBox), row, 0);
    grid->addWidget(CmbTimeCol, row, 1);
    grid->addWidget(CmbTimeKind, row, 2, 1, 2);
    ++row;
    grid->addWidget(label(QStringLiteral("流量・水量(&Q)"), CmbQCol, colBox), row, 0);
    grid->addWidget(CmbQCol, row, 1);
    grid->addWidget(CmbQKind, row, 2);
    auto *unitLay = new QHBoxLayout;
    unitLay->addWidget(CmbQUnit);
    unitLay->addWidget(CmbQTime);
    unitLay->addStretch();
    grid->addLayout(unitLay, row, 3);
    ++row;
    grid->addWidget(label(QStringLiteral("水位(&L)"), CmbLevelCol, colBox), row, 0);
    grid->addWidget(CmbLevelCol, row, 1);
    grid->addWidget(CmbLevelKind, row, 2);
    auto *pipeLay = new QHBoxLayout;
    pipeLay->addWidget(new QLabel(QStringLiteral("管口の高さ GL"), colBox));
    pipeLay->addWidget(TxbPipeTop);
    pipeLay->addWidget(new QLabel(QStringLiteral("ｍ"), colBox));
    pipeLay->addStretch();
    grid->addLayout(pipeLay, row, 3);
    ++row;
    auto *thinLay = new QHBoxLayout;
    // The three share one parent, which makes Qt keep exactly one of them checked.
    OptThin[0] = new QRadioButton(QStringLiteral("すべての行"), colBox);
    OptThin[1] = new QRadioButton(colBox);
    OptThin[2] = new QRadioButton(colBox);
    SpnEvery = new QSpinBox(colBox);
    // Starts at 2, as every single row is the first choice already.
    SpnEvery->setRange(2, 100000);
    SpnEvery->setValue(10);
    SpnSeconds = new QSpinBox(colBox);
    SpnSeconds->setRange(1, 1000000);
    SpnSeconds->setValue(60);
    OptThin[0]->setChecked(true);
    grid->addWidget(label(QStringLiteral("間引き(&M)"), OptThin[0], colBox), row, 0);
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
    // One pixel for each unit of the graph's user scale, 375 by 200.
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

    // m_filling is read when the signal arrives, not when the connection is made.
    const auto again = [this] {
        if (!m_filling)
            updatePreview();
    };
    // A change that refills other choices first, quietly, then previews once.
    const auto refilling = [this](auto fill) {
        return [this, fill] {
            if (m_filling)
                return;
            {
                // The inner block ends before the preview, so the flag is back to false by then,
                // also if the filling throws.
                const QScopedValueRollback<bool> filling(m_filling, true);
                fill();
            }
            updatePreview();
        };
    };
    // fillColumns reads m_lines, so the decoding has to come first.
    connect(CmbEncoding, &QComboBox::currentIndexChanged, this, refilling([this] {
                decode();
                fillColumns();
            }));
    connect(CmdStopReading, &QPushButton::clicked, this, &LoggerImportDialog::StopReading);
    const auto refill = refilling([this] { fillColumns(); });
    connect(CmbSeparator, &QComboBox::currentIndexChanged, this, refill);
    connect(SpnHeader, &QSpinBox::valueChanged, this, refill);
    // CmbTimeCol is left out: it has a handler of its own below, and a second one would preview
    // twice.
    for (QComboBox *c : {CmbTimeKind, CmbQCol, CmbQKind, CmbQUnit, CmbQTime, CmbLevelCol, CmbLevelKind})
        connect(c, &QComboBox::currentIndexChanged, this, again);
    // The time kind follows the column chosen for the time.
    connect(CmbTimeCol, &QComboBox::currentIndexChanged, this, refilling([this] { guessTimeKind(); }));
    // textEdited reports the user's typing only, so filling the box from the record doesn't count
    // as an edit.
    connect(TxbPipeTop, &QLineEdit::textEdited, this, [this] { m_pipeTopEdited = true; });
    connect(TxbPipeTop, &QLineEdit::textChanged, this, again);
    for (QRadioButton *o : OptThin)
        connect(o, &QRadioButton::toggled, this, again);
    // Changing the number also picks its choice. If the button isn't checked yet, checking it
    // emits toggled, which makes the preview; if it is, no such signal comes and the preview is
    // called directly.
    connect(SpnEvery, &QSpinBox::valueChanged, this, [this] { OptThin[1]->isChecked() ? updatePreview() : OptThin[1]->setChecked(true); });
    connect(SpnSeconds, &QSpinBox::valueChanged, this, [this] { OptThin[2]->isChecked() ? updatePreview() : OptThin[2]->setChecked(true); });
}

// Sets m_text, m_lines and m_complete from the bytes under the chosen encoding. The column boxes
// still show the old text afterwards, so callers go on with fillColumns.
void LoggerImportDialog::decode()
{
    const TextEncoding enc = TextEncoding(qBound(0, CmbEncoding->currentIndex(), TextEncodingCount - 1));
    // A reader still at work decodes with the former encoding: it is stopped and its text dropped.
    if (m_reader) {
        m_cancel = true;
        m_reader->wait();
        delete m_reader;
        m_reader = nullptr;
        BarReading->hide();
        CmdStopReading->hide();
    }
    m_stopped = false;
    if (m_bytes.size() <= WholeFileBytes) {
        m_text = DecodeText(m_bytes, enc);
        m_complete = true;
    } else {
        // The first lines now, the whole file from the reader.
        const qsizetype end = chunkEnd(m_bytes, HeadBytes, enc);
        m_text = DecodeText(m_bytes.left(end), enc);
        m_complete = end >= m_bytes.size();
        if (!m_complete)
            startReader(enc);
    }
    m_lines = LineViews(m_text);
    showHead();
}

void LoggerImportDialog::showHead()
{
    QString head;
    const int shown = int(qMin<qsizetype>(HeadLinesShown, m_lines.size()));
    for (int i = 0; i < shown; ++i) {
        const QStringView line = m_lines[i];
        // The file's text is joined on and not passed through arg(), so a "%1" in it stays as it
        // is. The numbers start at 1 to match the count in the header box.
        head += QStringLiteral("%1: ").arg(i + 1, 3) + line.left(ShownLineChars).toString()
              + (line.size() > ShownLineChars ? QStringLiteral("…") : QString()) + QLatin1Char('\n');
    }
    // While the reader runs the number of lines isn't known yet, so the tail says that reading
    // goes on instead of giving a total.
    if (!m_complete && m_reader)
        head += QStringLiteral("…（読込中）");
    else if (m_lines.size() > shown)
        head += QStringLiteral("…（全%1行）").arg(m_lines.size());
    TxtHead->setPlainText(head);
}

void LoggerImportDialog::fillColumns()
{
    const QChar sep = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    const int header = SpnHeader->value();
    qsizetype columns = 0;
    // The widest of the first 20 data lines counts, since a single line may lack its last fields.
    for (qsizetype i = header; i < m_lines.size() && i < header + 20; ++i)
        columns = qMax(columns, FieldCount(m_lines[i], sep));
    columns = qMin<qsizetype>(columns, MaxColumnChoices);
    // With several header lines the last one names the columns. With none, or with more than the
    // file has lines, the columns get numbers only.
    const QStringList heads = header > 0 && header <= m_lines.size() ? fieldsOf(m_lines[header - 1], sep) : QStringList();
    QStringList names;
    // At least one column is offered, even for an empty file, so that the time box has a row to
    // stand on.
    for (int c = 0; c < qMax<qsizetype>(1, columns); ++c) {
        const QString h = c < heads.size() ? heads[c].left(40) : QString();
        // The head is put in last, so a percent sign and digit within it aren't taken for a place
        // to fill.
        names << (h.isEmpty() ? QStringLiteral("%1列目").arg(c + 1) : QStringLiteral("%1列目: %2").arg(c + 1).arg(h));
    }
    // Keeps the chosen row by its number, not by its text. A first filling (row -1) or a row that
    // no longer exists goes to row 0, which is "none" in the boxes that have it.
    const auto refillCombo = [&](QComboBox *box, bool withNone) {
        const int keep = box->currentIndex();
        box->clear();
        if (withNone)
            box->addItem(QStringLiteral("（なし）"));
        box->addItems(names);
        box->setCurrentIndex(keep >= 0 && keep < box->count() ? keep : 0);
    };
    refillCombo(CmbTimeCol, false);
    refillCombo(CmbQCol, true);
    refillCombo(CmbLevelCol, true);
}

// Needs the boxes filled, as it takes the number of columns from CmbTimeCol. The constructor calls
// it once; later refills leave the user's columns alone.
void LoggerImportDialog::guessColumns()
{
    const QChar sep = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    const int header = SpnHeader->value();
    const QStringList heads = header > 0 && header <= m_lines.size() ? fieldsOf(m_lines[header - 1], sep) : QStringList();
    const QStringList first = header < m_lines.size() ? fieldsOf(m_lines[header], sep) : QStringList();
    const QStringList second = header + 1 < m_lines.size() ? fieldsOf(m_lines[header + 1], sep) : QStringList();
    const int columns = CmbTimeCol->count();

    // A column of row numbers is never the time: by its head ("No.", "番号"),
    // or, without heads, by 1, 2, … beside a column of time stamps.
    const auto rowNumbers = [&](int c) {
        if (isRowNumberHead(heads.value(c)))
            return true;
        if (!heads.value(c).isEmpty() || first.value(c) != QLatin1String("1") || second.value(c) != QLatin1String("2"))
            return false;
        for (int o = 0; o < first.size(); ++o)
            if (o != c && IsTimeStamp(first[o]))
                return true;
        return false;
    };
    // The first column that isn't a row number; column 0 if all of them are.
    int time = 0;
    for (int c = 0; c < columns; ++c) {
        if (rowNumbers(c))
            continue;
        time = c;
        break;
    }

    int q = -1, level = -1;
    for (int c = 0; c < heads.size() && c < columns; ++c) {
        if (c == time || rowNumbers(c))
            continue;
        const QString &h = heads[c];
        // The level is tested first, so "Total head", which has a word of both lists, becomes the
        // level and not the quantity. The first match of each kind is kept.
        if (level < 0 && mentions(h, {"水位", "深", "level", "depth", "head"}))
            level = c;
        else if (q < 0 && mentions(h, {"流量", "水量", "flow", "volume", "total", "積算", "累計"}))
            q = c;
    }
    // Without heads that say it: the columns after the time, in the grid's order.
    QList<int> rest;
    for (int c = 0; c < columns; ++c)
        if (c != time && !rowNumbers(c))
            rest << c;
    // Time, then two unnamed columns: the first is the quantity, the second the level. If only the
    // level was named, the quantity stays at none.
    if (level < 0 && q < 0 && rest.size() >= 2) {
        q = rest[0];
        level = rest[1];
    } else if (level < 0 && !rest.isEmpty()) {
        // With a named quantity the last column left over is taken: for time 0, flow 1 and unnamed
        // 2 and 3 the level is 3.
        rest.removeAll(q);
        if (!rest.isEmpty())
            level = rest.size() >= 2 || q < 0 ? rest.last() : rest.first();
    }
    CmbTimeCol->setCurrentIndex(time);
    // Row 0 is "none", so column c is row c + 1, and -1 selects "none".
    CmbQCol->setCurrentIndex(q + 1);
    CmbLevelCol->setCurrentIndex(level + 1);
    // Called by hand, because the time box's handler is muted by m_filling here.
    guessTimeKind();

    // The kind of quantity by the head's words, its unit by the unit text.
    const QString qHead = q >= 0 ? heads.value(q) : QString();
    // The record's own units stand where the head names none.
    int unit = m_record.QuantityUnit, per = m_record.TimeUnit, kind = LoggerSettings::FlowRate;
    int headPer = 0;
    const bool named = headUnit(qHead, &unit, &headPer);
    if (named && headPer >= 0)
        per = headPer;
    // "積算" and its like go before the unit: "積算(m3)" is a running total although a bare volume
    // would otherwise mean an interval, as "Volume (ml)" does. "流量(L/min)" stays a flow with unit
    // 1 and time 1.
    if (mentions(qHead, {"積算", "累計", "total", "cumulative"}))
        kind = LoggerSettings::TotalVolume;
    else if (mentions(qHead, {"区間", "間隔", "interval"}) || (named && headPer == -1))
        kind = LoggerSettings::IntervalVolume;
    CmbQKind->setCurrentIndex(kind);
    CmbQUnit->setCurrentIndex(qBound(0, unit, 2));
    CmbQTime->setCurrentIndex(qBound(0, per, 1));

    const QString lHead = level >= 0 ? heads.value(level) : QString();
    CmbLevelKind->setCurrentIndex(mentions(lHead, {"深", "depth", "管口"}) ? LoggerSettings::DepthBelowPipeTop
                                                                          : LoggerSettings::GroundLevel);
}

// The first data line's value decides before the head does: a time stamp is a date even under a
// head with "min". Without either sign the times are taken as seconds.
void LoggerImportDialog::guessTimeKind()
{
    const QChar sep = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    const int header = SpnHeader->value();
    const int c = qMax(0, CmbTimeCol->currentIndex());
    const QString head = header > 0 && header <= m_lines.size() ? fieldsOf(m_lines[header - 1], sep).value(c) : QString();
    const QString value = header < m_lines.size() ? fieldsOf(m_lines[header], sep).value(c) : QString();
    if (IsTimeStamp(value))
        CmbTimeKind->setCurrentIndex(LoggerSettings::DateTime);
    else if (mentions(head, {"分", "min"}))
        CmbTimeKind->setCurrentIndex(LoggerSettings::ElapsedMinutes);
    else
        CmbTimeKind->setCurrentIndex(LoggerSettings::ElapsedSeconds);
}

// Turns rows into the importer's numbers; for quantity and level, row 0 ("none") becomes column
// -1. It only reads the boxes, so it can be called at any time after build().
LoggerSettings LoggerImportDialog::Settings() const
{
    LoggerSettings s;
    s.HeaderLines = SpnHeader->value();
    s.Separator = Separators[qBound(0, CmbSeparator->currentIndex(), 2)];
    s.TimeColumn = qMax(0, CmbTimeCol->currentIndex());
    s.TimeKind = CmbTimeKind->currentIndex();
    s.QuantityColumn = CmbQCol->currentIndex() - 1;
    s.QuantityKind = CmbQKind->currentIndex();
    s.QuantityUnit = CmbQUnit->currentIndex();
    s.QuantityTimeUnit = CmbQTime->currentIndex();
    s.LevelColumn = CmbLevelCol->currentIndex() - 1;
    s.LevelKind = CmbLevelKind->currentIndex();
    s.PipeTopHeight = PipeTopHeight();
    // The exclusive buttons let at most one of the two thinnings be set; the other keeps the
    // default of LoggerSettings.
    if (OptThin[1]->isChecked())
        s.ThinEvery = SpnEvery->value();
    if (OptThin[2]->isChecked())
        s.ThinSeconds = SpnSeconds->value();
    s.RecordTimeUnit = m_record.TimeUnit;
    s.RecordQuantityUnit = m_record.QuantityUnit;
    return s;
}

// Imports all of m_lines again on each call, so m_result matches the boxes whenever it returns.
// Handlers and fillings that change a choice have to end here.
void LoggerImportDialog::updatePreview()
{
    const LoggerSettings s = Settings();
    CmbQKind->setEnabled(s.QuantityColumn >= 0);
    CmbQUnit->setEnabled(s.QuantityColumn >= 0);
    // A volume has no time unit, so this box is open for a flow rate only.
    CmbQTime->setEnabled(s.QuantityColumn >= 0 && s.QuantityKind == LoggerSettings::FlowRate);
    CmbLevelKind->setEnabled(s.LevelColumn >= 0);
    TxbPipeTop->setEnabled(s.LevelColumn >= 0 && s.LevelKind == LoggerSettings::DepthBelowPipeTop);

    m_result = ImportLoggerLines(m_lines, s);
    // Works on a copy: m_record stays as it came in, and each preview starts from it again. The
    // readings have to be in place before EvaluateTest, which supplies the k text and the axes
    // used below.
    m_preview = m_record;
    ReplaceReadings(m_preview, m_result.Readings);
    EvaluateTest(m_preview, m_settings);

    const int maxData = m_record.maxData();
    const int n = int(m_result.Readings.size());
    // Rows beyond the table's maximum are left out of the grid, but the count below still names
    // them all.
    const int shown = qMin(n, maxData);
    const QString t = TimeUnitName(m_record.TimeUnit), q = QuantityUnitName(m_record.QuantityUnit);
    GrdPreview->setHorizontalHeaderLabels({QStringLiteral("経過時間(%1)").arg(t),
                                           QStringLiteral("%1流量(%2/%1)").arg(t, q),
                                           QStringLiteral("全流量(%1)").arg(q), QStringLiteral("孔内水位 GL m")});
    GrdPreview->setRowCount(shown);
    for (int i = 0; i < shown; ++i) {
        const Reading &r = m_result.Readings[size_t(i)];
        const float values[4] = {r.ElapsedTime, r.FlowRate, r.Volume, r.WaterLevel};
        for (int c = 0; c < 4; ++c) {
            // Items left from the last preview are used again; only new rows need fresh ones,
            // which then belong to the table.
            QTableWidgetItem *item = GrdPreview->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                GrdPreview->setItem(i, c, item);
            }
            // What the import will store, as the grid shows it (0.35 L/min
            // in litres per second is 0.0058333334, not "0.0").
            item->setText(ExactNumberText(values[c], GridFormats(c)));
        }
    }

    QString count = QStringLiteral("取込データ数 %1（データ行 %2）").arg(n).arg(m_result.DataRows);
    if (n > maxData)
        count += QStringLiteral("\n最大データ数（%1）を超える分は取り込めません。").arg(maxData);
    if (n == 0)
        count += QStringLiteral("\n取り込めるデータがありません。");
    if (!m_preview.KText.isEmpty() && n > 1)
        count += QStringLiteral("\nk=%1 ｍ/s").arg(m_preview.KText);
    LblCount->setText(count);
    if (m_reader)
        count += QStringLiteral("\n読込中です（先頭の行のみ）。");
    else if (m_stopped)
        count += QStringLiteral("\n読込を中止しました（先頭%1行のみ）。").arg(m_lines.size());
    // Too many readings don't block OK, an empty result does.
    CmdOk->setEnabled(n > 0 && !m_reader);

    QString skipped;
    for (const SkippedLine &sk : m_result.Skipped)
        skipped += QStringLiteral("%1行目: %2　%3\n").arg(sk.Line).arg(sk.Reason, sk.Text.left(80));
    // The list can hold fewer lines than were skipped; SkippedCount has the full number and the
    // difference is named at the end.
    if (m_result.SkippedCount > m_result.Skipped.size())
        skipped += QStringLiteral("ほか%1行\n").arg(m_result.SkippedCount - m_result.Skipped.size());
    TxtSkipped->setPlainText(skipped.isEmpty() ? QStringLiteral("なし") : skipped);

    Canvas &c = *PicPreview->canvas();
    // Both axes need an extent before the graph can be scaled.
    if (n > 0 && m_preview.LevelAxisTop - m_preview.LevelAxisBottom != 0 && m_preview.TimeAxisMax > 0) {
        DrawLevelGraph(c, m_preview);
        const QString level = QStringLiteral("0.00");
        LblAxes->setText(QStringLiteral("水位 GL %1 ～ %2 ｍ　時間 0 ～ %3 %4")
                             .arg(FormatNumber(m_preview.LevelAxisBottom, level), FormatNumber(m_preview.LevelAxisTop, level),
                                  FormatNumber(m_preview.TimeAxisMax, QStringLiteral("0")), t));
    } else {
        // Without clearing, the curve of the former choices would stay beside a result it doesn't
        // belong to.
        c.Cls();
        LblAxes->clear();
    }
}
