// Commands on the record as a whole: New, Open, Save, Save As, the exit
// prompt, the units with their optional conversion, and the menu items that
// open the other windows.
#include "frmmelkoma.h"
#include "readingsgrid.h"
#include "canvas/canvas.h"
#include "dialogs/dialogsentry.h"
#include "printing/printerchoice.h"
#include "widgets/savepath.h"
#include "widgets/prompt.h"
#include "exchange/exchangeentry.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"
#include "record/newrecord.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/tables.h"
#include "record/testfile.h"
#include "listwindows/resultlistentry.h"
#include "sheetpreview/datasheet.h"
#include "sheetpreview/sheetpdfsave.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
TestRecord &rec() { return MdlMelko().Record; }

const QString OpenFilter = QStringLiteral("透水試験(定常法)ファイル (*.CS*)|*.CS*|"
                                          "簡易揚水試験ファイル (*.AQT)|*.AQT|"
                                          "すべてのファイル (*.*)|*.*|");
const QString SaveAsFilter = QStringLiteral("透水試験(定常法)ファイル (*.") + QStringLiteral("CSE") +
                             QStringLiteral(")|*.") + QStringLiteral("CSE") + QStringLiteral("|");
const QString ExitSaveFilter = QStringLiteral("透水試験(定常法)ファイル (*.CSE)|*.CSE|"
                                              "すべてのファイル (*.*)|*.*|");
const QString DefaultExtension = QStringLiteral("CSE");

// site.AQT becomes site.CSE in the same folder; a name without extension
// gets one.
QString WithTestFileExtension(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return path.left(dot + 1) + DefaultExtension;
    return path + QLatin1Char('.') + DefaultExtension;
}
}  // namespace

// --- NewRecord / ShowRecord ---------------------------------------------------

void FrmMelkoMa::NewRecord()
{
    MelkoState &m = MdlMelko();
    TestRecord &r = m.Record;
    const QDate today = QDate::currentDate();
    ResetForNewRecord(r, m.Settings.MaxData, today);
    // The record is new; what follows only shows it.
    const QScopedValueRollback<bool> showing(m_showing, true);
    TitleName = NewRecordTitle;
    SetWindowTitleText();

    TxbSikenbi->setText(NewRecordDate(today));
    TxbJikoku->clear();
    TxbSikensya->setEditText(QString());
    TxbTdep[0]->setText(QStringLiteral("0.00"));
    TxbTdep[1]->setText(QStringLiteral("0.00"));
    TxbPWL[1]->setText(FormatNumber(DefaultHoleDiameter, QStringLiteral("0.000")));
    TxbPWL[2]->setText(QStringLiteral("0.000"));
    TxbPWL[5]->clear();
    TxbKyoukai[0]->clear();
    TxbKyoukai[1]->clear();
    TxtKiji->clear();
    clearGraph();

    Grid->ShowNewRecord();
    // The boxes filled above stored themselves and marked the record changed.
    r.DataChanged = false;
}

void FrmMelkoMa::ShowRecord()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    SetWindowTitleText();
    // Copies first: every text set below stores itself through its change event.
    const TestRecord shown = rec();
    TxbWName[0]->setEditText(shown.SurveyName);
    TxbWName[1]->setEditText(shown.PointName);
    TxbSikenbi->setText(shown.TestDate);
    TxbJikoku->setText(shown.TestTime);
    TxbSikensya->setEditText(shown.Tester);
    // The numbers show every decimal the file holds, at least their
    // pattern's: what the box stores back is the number read, not a rounded
    // one (a section depth of 5.125 m stays 5.125 through Open and Save).
    for (int i = 0; i < 2; ++i)
        TxbTdep[i]->setText(ExactNumberText(shown.SectionDepth[i], QStringLiteral("0.00")));
    TxbPWL[1]->setText(ExactNumberText(shown.HoleDiameter, QStringLiteral("0.000")));
    TxbPWL[2]->setText(ExactNumberText(shown.EquilibriumLevel, QStringLiteral("0.000")));
    TxbPWL[3]->setText(ExactNumberText(shown.PipeTopHeight, QStringLiteral("0.00")));
    TxbPWL[5]->setText(shown.Weather);
    for (int i = 0; i < 2; ++i)
        TxbKyoukai[i]->setText(shown.BoundaryDistance[i]);
    TxtKiji->setPlainText(shown.Remarks);
    // A box that already showed the same text sends no change event: the
    // numbers are stored from the boxes all the same.
    for (int f : {FTdep0, FTdep1, FPWL1, FPWL2, FPWL3})
        headerChanged(f);

    OptPackr[shown.TestMethod == 1 ? 1 : 0]->setChecked(true);
    OptWR[shown.AquiferClass == 1 ? 1 : 0]->setChecked(true);
    OptHkTime[shown.EquilibriumTiming == 1 ? 1 : 0]->setChecked(true);
    OptTani[qBound(0, int(shown.QuantityUnit), 2)]->setChecked(true);
    OptTani[qBound(0, int(shown.TimeUnit), 1) + 3]->setChecked(true);
}

// --- New, Open, Save, Save As -------------------------------------------------

void FrmMelkoMa::NewCommand()
{
    // An unsaved test is offered for saving first, as on exit.
    EntryCommit commit(this);
    if (!SaveChangesFirst())
        return;
    commit.WentThrough();
    rec().OpenPath.clear();
    NewRecord();
    rec().TimeAxisMax = 100;
    DrawGraph();
    focusWidget(TxbWName[1]);
}

void FrmMelkoMa::OpenCommand()
{
    EntryCommit commit(this);
    if (!SaveChangesFirst())
        return;
    Prompt::FileRequest request;
    request.Filter = OpenFilter;
    request.SelectedFilter = 0;
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled)
        return;
    if (OpenTestFile(answer.Path))
        commit.WentThrough();
}

bool FrmMelkoMa::OpenTestFile(const QString &path)
{
    // The file is read into a record of its own: one that cannot be read
    // leaves the test on screen as it was, and the user is told why.
    MelkoState &m = MdlMelko();
    TestRecord read = m.Record;
    FileError err;
    const ReadResult result = OpenTestRecord(read, path, m.Settings.MaxData, &err);
    if (result != ReadResult::Ok) {
        tellUnreadable(path, result, err);
        return false;
    }

    NewRecord();
    TestRecord &r = m.Record;
    r = read;
    // The readings are in the file's units: nothing to convert them from.
    m_prevTimeUnit = r.TimeUnit;
    m_prevQuantityUnit = r.QuantityUnit;
    TitleName = r.OpenPath;
    ShowRecord();
    Grid->RowOffset = 0;
    RefreshGrid();
    // The box the user was in now shows the file: leaving it is no entry
    // (it would store a shown, rounded value over the one read).
    if (QWidget *f = QWidget::focusWidget(); f && Grid->Index(f) >= 0)
        m_committed = f;
    focusWidget(TxbWName[1]);
    evaluateRecord();
    DrawGraph();
    UpdateUnitCaptions();
    // A file of the pumping-test program is not yet stored as a test file.
    r.DataChanged = !HasTestFileExtension(r.OpenPath);
    return true;
}

void FrmMelkoMa::tellUnreadable(const QString &path, ReadResult result, const FileError &err)
{
    QString text;
    if (result == ReadResult::UnknownHeader) {
        text = QStringLiteral("このファイルは透水試験（定常法）のデータファイルではありません。\r\n") + path;
    } else {
        text = QStringLiteral("ファイル ") + path + QStringLiteral(" を開けません。\r\n\r\n") + err.Description;
        // The reader's own texts are Japanese sentences without their stop;
        // the system's are not.
        if (!err.Description.isEmpty() && err.Description.back().unicode() >= 0x3000
            && !err.Description.endsWith(QChar(0x3002)))
            text += QChar(0x3002);
        if (err.Description == QStringLiteral("データ数が最大データ数を超えています"))
            text += QStringLiteral("\r\n最大データ数（%1）はオプションで変更できます。").arg(MdlMelko().Settings.MaxData);
    }
    Prompt::message(this, text, WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
}

bool FrmMelkoMa::writeRecord()
{
    FileError err;
    QString lost;
    if (!WriteTestFile(rec(), &err, &lost)) {
        Prompt::ShowFileError(this, err);
        return false;
    }
    Prompt::ShowReplacedCharacters(this, lost, WindowTitleText);
    return true;
}

void FrmMelkoMa::SaveCommand()
{
    EntryCommit commit(this);
    if (!confirmRowsKept())
        return;
    TestRecord &r = rec();
    if (!r.SavePath.isEmpty() && HasTestFileExtension(r.SavePath)) {
        evaluateRecord();
        if (writeRecord())
            commit.WentThrough();
    } else if (saveAsChosen()) {
        commit.WentThrough();
    }
}

bool FrmMelkoMa::replacesAnotherFile(const QString &path) const
{
    const QFileInfo chosen(path);
    if (!chosen.exists())
        return false;
    const QString own = rec().SavePath;
    return own.isEmpty() || chosen.canonicalFilePath() != QFileInfo(own).canonicalFilePath();
}

QString FrmMelkoMa::chooseSavePath(const QString &proposed, const QString &filter)
{
    Prompt::FileRequest request;
    request.Filter = filter;
    request.SelectedFilter = 0;
    request.ProposedName = proposed;
    // Another test's file is replaced only when the user says so; the
    // record's own file is simply saved again.
    return ChooseSavePath(this, request, DefaultExtension, WindowTitleText,
                          [this](const QString &path) { return replacesAnotherFile(path); });
}

bool FrmMelkoMa::saveAsTo(const QString &path)
{
    TestRecord &r = rec();
    const QString previous = r.SavePath;
    r.SavePath = path;
    evaluateRecord();
    if (!writeRecord()) {
        r.SavePath = previous;
        return false;
    }
    TitleName = r.SavePath;
    return true;
}

void FrmMelkoMa::SaveAsCommand()
{
    EntryCommit commit(this);
    if (confirmRowsKept() && saveAsChosen())
        commit.WentThrough();
}

bool FrmMelkoMa::saveAsChosen()
{
    TestRecord &r = rec();
    QString proposed = r.SavePath;
    if (!proposed.isEmpty() && !HasTestFileExtension(proposed))
        proposed = WithTestFileExtension(proposed);
    const QString path = chooseSavePath(proposed, SaveAsFilter);
    if (path.isEmpty())
        return false;
    if (!saveAsTo(path))
        return false;
    ShowRecord();
    r.DataChanged = false;
    return true;
}

namespace {
// "No.3～No.5、No.9": runs of rows, the first ten of them.
QString rowRuns(const QList<int> &rows)
{
    QStringList runs;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (runs.size() == 10) {
            runs << QStringLiteral("…");
            break;
        }
        QString run = QStringLiteral("No.") + QString::number(rows[i]);
        if (j > i)
            run += QStringLiteral("～No.") + QString::number(rows[j]);
        runs << run;
        i = j + 1;
    }
    return runs.join(QChar(0x3001));
}
}  // namespace

bool FrmMelkoMa::confirmRowsKept()
{
    // The file holds the readings up to the first empty time; rows the user
    // filled in below it would silently stay behind.
    TestRecord &r = rec();
    evaluateRecord();
    const int gap = r.ReadingCount + 1;
    QList<int> left;
    for (int i = gap; i <= r.maxData(); ++i)
        if (ReadingUsed(r.Readings[size_t(i)]))
            left << i;
    if (left.isEmpty())
        return true;
    // A row inserted and not filled in ends the readings too, at its time
    // or, once that is typed, at its level.
    const Reading &end = r.Readings[size_t(qMin(gap, r.maxData()))];
    const QString empty = end.LevelEmpty && (end.ElapsedTime != 0 || gap == 1) ? QStringLiteral("孔内水位")
                                                                                : QStringLiteral("経過時間");
    const Prompt::Answer a = Prompt::message(
        this,
        QStringLiteral("No.%1 の%2が空欄のため、次の行は保存されません。\r\n").arg(gap).arg(empty) + rowRuns(left) +
            QStringLiteral("\r\n\r\nこのまま保存しますか。\r\n「いいえ」を選ぶと No.%1 の行に戻ります。").arg(gap),
        WindowTitleText, Prompt::Buttons::YesNo, Prompt::Icon::Warning, 1);
    if (a == Prompt::Answer::Yes)
        return true;
    Grid->ShowRow(gap);
    m_before = EntryBefore();  // the user goes on in that row, as the grid shows it
    return false;
}

// --- exit -----------------------------------------------------------------------

bool FrmMelkoMa::SaveChangesFirst()
{
    MelkoState &m = MdlMelko();
    TestRecord &r = m.Record;
    if (!r.DataChanged)
        return true;
    const Prompt::Answer a = Prompt::message(
        this,
        QStringLiteral("ファイル ") + TitleName + QStringLiteral(" の内容が変更されています。") +
            QStringLiteral("\r\n\r\n") + QStringLiteral("変更を保存しますか。"),
        WindowTitleText, Prompt::Buttons::YesNoCancel, Prompt::Icon::Warning);
    if (a == Prompt::Answer::Cancel)
        return false;
    if (a == Prompt::Answer::Yes) {
        if (!confirmRowsKept())
            return false;
        // A failed save stops the command: going on now would lose what the
        // user just asked to keep. A pumping-test file is never overwritten
        // in the test-file layout: it asks for a name.
        if (!r.SavePath.isEmpty() && HasTestFileExtension(r.SavePath)) {
            evaluateRecord();
            if (!writeRecord())
                return false;
        } else {
            const QString proposed = r.SavePath.isEmpty() ? QString() : WithTestFileExtension(r.SavePath);
            const QString path = chooseSavePath(proposed, ExitSaveFilter);
            if (path.isEmpty() || !saveAsTo(path))
                return false;
        }
    }
    return true;
}

bool FrmMelkoMa::ConfirmExit()
{
    EntryCommit commit(this);
    MelkoState &m = MdlMelko();
    TestRecord &r = m.Record;
    if (r.DataChanged) {
        if (!SaveChangesFirst())
            return false;
    } else {
        const Prompt::Answer a = Prompt::message(this, QStringLiteral("透水試験プログラムを終了します"),
                                                 WindowTitleText, Prompt::Buttons::OkCancel);
        if (a != Prompt::Answer::Ok)
            return false;
    }
    commit.WentThrough();

    // The settings file keeps the units last used.
    m.Settings.TimeUnit = r.TimeUnit;
    m.Settings.QuantityUnit = r.QuantityUnit;
    FinishPrinterChoice();
    FileError err;
    if (!WriteSettingsFile(m.Settings, ProgramFile(QStringLiteral("CSTSET.INI")), &err))
        Prompt::ShowFileError(this, err);
    if (History.anyEntry()) {
        FileError herr;
        if (!WriteHistoryFile(ProgramFile(QStringLiteral("PERMITEM.TXT")), History, &herr))
            Prompt::ShowFileError(this, herr);
    }
    return true;
}

// --- units ----------------------------------------------------------------------

void FrmMelkoMa::unitClick(int i)
{
    MelkoState &m = MdlMelko();
    TestRecord &r = m.Record;
    m_prevQuantityUnit = r.QuantityUnit;
    m_prevTimeUnit = r.TimeUnit;
    if (i < 3)
        r.QuantityUnit = qint16(i);
    else
        r.TimeUnit = qint16(i - 3);
    m.Settings.QuantityUnit = r.QuantityUnit;
    m.Settings.TimeUnit = r.TimeUnit;
    UpdateUnitCaptions();
    evaluateRecord();
    DrawGraph();
    r.DataChanged = true;
}

void FrmMelkoMa::UpdateUnitCaptions()
{
    const MelkoState &m = MdlMelko();
    TestRecord &r = MdlMelko().Record;
    const QString t = TimeUnitName(r.TimeUnit);
    const QString q = QuantityUnitName(r.QuantityUnit);
    Grid->ShowUnitCaptions(t, q);
    Label18->setText(QStringLiteral("時間　ｔ (") + t + QStringLiteral(")"));

    if (m.Settings.UnitConversion != 1)
        return;
    // A row typed since the last evaluation is converted with the others:
    // rows left in the old unit would read as wrong times and flows.
    evaluateRecord();
    if (qMax<int>(r.ReadingCount, LastUsedReading(r)) <= 1)
        return;
    // Once converted, the same values are not converted again by a later
    // caption update.
    ConvertReadingUnits(r, m_prevTimeUnit, m_prevQuantityUnit);
    m_prevTimeUnit = r.TimeUnit;
    m_prevQuantityUnit = r.QuantityUnit;
    RefreshGrid();
}

// --- the other windows ------------------------------------------------------------

void FrmMelkoMa::DataSheetCommand()
{
    CommitFocusedEntry();
    if (rec().ReadingCount <= 1)
        return;
    OpenDataSheet(this, [this] { RefreshGrid(); });
}

void FrmMelkoMa::SheetPdfCommand()
{
    // The sheet of the test as the data-sheet command would show it now.
    CommitFocusedEntry();
    MelkoState &m = MdlMelko();
    EvaluateTest(m.Record, m.Settings);
    if (m.Record.ReadingCount <= 1)
        return;
    SaveDataSheetPdf(this, m.Record, m.Settings.SheetVersion);
}

void FrmMelkoMa::ResultListCommand()
{
    // The list window opens on a new record; a test typed and not yet saved
    // is offered for saving before, as on exit. The compilation itself reads
    // the listed files into a record of its own.
    EntryCommit commit(this);
    if (!SaveChangesFirst())
        return;
    commit.WentThrough();
    NewRecord();
    OpenResultListSetup(this);
}

void FrmMelkoMa::ExchangeCommand()
{
    CommitFocusedEntry();
    OpenExchangeWindow(this);
}

void FrmMelkoMa::PrinterCommand()
{
    ShowPrinterSettings(this);
}

void FrmMelkoMa::OptionsCommand()
{
    const int before = rec().maxData();
    if (!ShowOptions(this))
        return;
    // A new table size: the grid starts again at the top; the readings the
    // options window carried over are counted again by RefreshGrid.
    if (rec().maxData() != before)
        Grid->ToTop();
    RefreshGrid();
    DrawGraph();
}

void FrmMelkoMa::UsageCommand()
{
    ShowUsage(this);
}

void FrmMelkoMa::AboutCommand()
{
    ShowAbout(this);
}
