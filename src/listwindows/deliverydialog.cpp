/*
 * Lets the user number and locate the borings of a results list, checks them and writes the
 * electronic delivery. The constructor fills a table from the stored borings, and Rows() reads the
 * controls back whenever their current state is needed. make() runs check(), which leaves the
 * plan, the exchange items and the findings in members, then asks for consent and hands copies to
 * a worker thread. The worker's reports return as queued calls to progressed() and decided();
 * m_cancel goes the other way. decided() tells the outcome, and ended() deletes the thread once it
 * has finished, which may be later.
 */
#include "deliverydialog.h"

#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("電子成果品作成");
constexpr int Shown = 15;  // lines named in a message; the rest are counted

// Each item starts with a line break, so the result can follow a sentence directly, and an empty
// list adds nothing. Of 17 items the first 15 are named and a last line counts the other 2; with
// exactly 15 there is no counting line.
QString linesOf(const QStringList &items)
{
    QString text;
    for (int i = 0; i < items.size() && i < Shown; ++i)
        text += QLatin1Char('\n') + items.at(i);
    if (items.size() > Shown)
        text += QStringLiteral("\nほか %1 件").arg(items.size() - Shown);
    return text;
}

// Picks the findings that stand for something left out of the delivery. confirm() lists them
// before the writing and tellResult() after it.
QStringList omissionsOf(const QVector<DeliveryFinding> &findings)
{
    QStringList out;
    for (const DeliveryFinding &f : findings)
        if (IsOmission(f.Rule))
            out << FindingLine(f);
    return out;
}

// The position columns and the exchange field each shows.
struct PositionColumn {
    int Column;
    int Hyodai;
};
// Used in both directions: the constructor puts a field's text into its column and Rows() reads it
// back to the same index. A field missing here would get no box and keep the value it was loaded
// with.
const PositionColumn PositionColumns[] = {
    {DeliveryDialog::ColLatD, HyodaiField::LatitudeDegrees},   {DeliveryDialog::ColLatM, HyodaiField::LatitudeMinutes},
    {DeliveryDialog::ColLatS, HyodaiField::LatitudeSeconds},   {DeliveryDialog::ColLonD, HyodaiField::LongitudeDegrees},
    {DeliveryDialog::ColLonM, HyodaiField::LongitudeMinutes},  {DeliveryDialog::ColLonS, HyodaiField::LongitudeSeconds},
    {DeliveryDialog::ColElevation, HyodaiField::Elevation},    {DeliveryDialog::ColMethodNote, HyodaiField::PositionMethodNote},
    {DeliveryDialog::ColLocalX, HyodaiField::LocalX},          {DeliveryDialog::ColLocalY, HyodaiField::LocalY},
    {DeliveryDialog::ColLocalDL, HyodaiField::LocalDL},
};
// Indexed by code list, not by the order on screen: list 0 is the method, 1 the precision, 2 the
// datum, although the datum column stands left of the other two.
const int CodeColumns[ExchangeCodeCount] = {DeliveryDialog::ColMethod, DeliveryDialog::ColPrecision, DeliveryDialog::ColDatum};

}  // namespace

// The borings are loaded first, since their number fixes the size of the table. m_number,
// m_existing, m_position and m_codes then get one entry per row in the order of m_rows, so index i
// means the same series in all of them. updateNames() can only run for the first time when they
// are complete.
DeliveryDialog::DeliveryDialog(const ListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setWindowTitle(Title);
    // While it is open nothing else of the program prints or edits the set-up.
    setWindowModality(Qt::ApplicationModal);
    MelkoState &m = MdlMelko();
    const ExchangeInfo info = DeliveryExchangeInfo(m.OrganisationName, ProgramFile(QStringLiteral("CSTEXCH.INI")));
    m_boringTable = LoadBoringTable(ProgramFile(QStringLiteral("CNTLIST.DAT")), info);
    m_rows = DeliveryRowsOf(setup, m_boringTable);

    m_table = new QTableWidget(int(m_rows.size()), ColumnCount, this);
    m_table->setObjectName(QStringLiteral("Borings"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("試験ファイル"), QStringLiteral("番号"), QStringLiteral("既存孔"), QStringLiteral("フォルダ名"),
         QStringLiteral("緯度 度"), QStringLiteral("分"), QStringLiteral("秒"), QStringLiteral("経度 度"),
         QStringLiteral("分"), QStringLiteral("秒"), QStringLiteral("標高(TP m)"), QStringLiteral("測地系"),
         QStringLiteral("緯度経度の取得方法"), QStringLiteral("取得方法の説明"), QStringLiteral("読み取り精度"),
         QStringLiteral("ローカルＸ"), QStringLiteral("Ｙ"), QStringLiteral("ＤＬ")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < m_rows.size(); ++i) {
        const DeliveryRow &r = m_rows.at(i);
        m_table->setItem(i, ColFiles, new QTableWidgetItem(QDir::toNativeSeparators(ListFolderWithSeparator(r.Folder))
                                                           + r.FilePrefix + QStringLiteral("00～99.CSE")));
        auto *number = new QSpinBox;
        // The range comes before the value: a spin box cuts what it is given to the range in
        // force, and its default range ends at 99.
        number->setRange(1, BoringNumberMax);
        number->setValue(r.BoringNumber);
        number->setObjectName(QStringLiteral("BoringNumber%1").arg(i));
        m_table->setCellWidget(i, ColNumber, number);
        auto *existing = new QCheckBox;
        existing->setObjectName(QStringLiteral("ExistingHole%1").arg(i));
        existing->setChecked(r.ExistingHole);
        m_table->setCellWidget(i, ColExisting, existing);
        // An empty cell for updateNames(), which sets the text of an existing item and would meet
        // a null pointer without it.
        m_table->setItem(i, ColFolder, new QTableWidgetItem);
        // Connected after the stored values are set. updateNames() reads the controls of every
        // row, and a signal sent inside this loop would reach for rows that have no controls yet.
        connect(number, qOverload<int>(&QSpinBox::valueChanged), this, [this] { updateNames(); });
        connect(existing, &QCheckBox::toggled, this, [this] { updateNames(); });
        m_number << number;
        m_existing << existing;

        // Indexed by exchange field number, so it reaches up to LocalDL. Numbers without a column
        // stay null, and PositionField() returns that null for them.
        QVector<QLineEdit *> fields(HyodaiField::LocalDL + 1, nullptr);
        for (const PositionColumn &c : PositionColumns) {
            auto *edit = new QLineEdit(r.Place.Hyodai[c.Hyodai]);
            edit->setObjectName(QStringLiteral("Position%1_%2").arg(i).arg(c.Hyodai));
            edit->setFrame(false);
            // Numbers are rewritten through their pattern on leaving, as in
            // the exchange window; a text that is not a number stays.
            const QString pattern = ExchangeFieldPattern(c.Hyodai);
            if (!pattern.isEmpty())
                connect(edit, &QLineEdit::editingFinished, edit, [edit, pattern] {
                    const QString formatted = FormatText(edit->text(), pattern);
                    if (formatted != edit->text())
                        edit->setText(formatted);
                });
            m_table->setCellWidget(i, c.Column, edit);
            fields[c.Hyodai] = edit;
        }
        m_position << fields;
        QVector<QComboBox *> codes;
        for (int list = 0; list < ExchangeCodeCount; ++list) {
            auto *box = new QComboBox;
            box->setObjectName(QStringLiteral("Code%1_%2").arg(i).arg(list));
            box->addItems(ExchangeCodeEntries(list));
            // findText() gives -1 for a stored text that the list does not have, and the box then
            // falls back to the default entry. Rows() reads the text shown, so the next save
            // stores that entry instead.
            const int at = box->findText(r.Place.Code[list]);
            box->setCurrentIndex(at >= 0 ? at : ExchangeCodeDefault(list));
            m_table->setCellWidget(i, CodeColumns[list], box);
            codes << box;
        }
        m_codes << codes;
    }
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The number boxes as wide as what they hold: degrees, minutes, seconds
    // to four decimals, an elevation, coordinates to three.
    const QFontMetrics fm(font());
    const int digit = fm.horizontalAdvance(QLatin1Char('0'));
    const struct {
        int Column;
        int Digits;
    } widths[] = {{ColLatD, 4}, {ColLatM, 3}, {ColLatS, 9}, {ColLonD, 5}, {ColLonM, 3}, {ColLonS, 9},
                  {ColElevation, 9}, {ColMethodNote, 18}, {ColLocalX, 12}, {ColLocalY, 12}, {ColLocalDL, 8}};
    // A column that fits itself to its contents ignores setColumnWidth(), hence the switch to
    // Interactive. With digits 7 pixels wide a seconds column gets 9 * 7 + 12 = 75 pixels, or more
    // if its title is wider than 63.
    for (const auto &w : widths) {
        header->setSectionResizeMode(w.Column, QHeaderView::Interactive);
        const int title = fm.horizontalAdvance(m_table->horizontalHeaderItem(w.Column)->text());
        m_table->setColumnWidth(w.Column, qMax(title, w.Digits * digit) + 12);
    }
    m_table->setMinimumWidth(1000);
    // Five series at most: the table shows them all.
    int height = header->sizeHint().height() + 2 * m_table->frameWidth()
                 + m_table->horizontalScrollBar()->sizeHint().height();
    for (int i = 0; i < m_table->rowCount(); ++i)
        height += m_table->rowHeight(i);
    // Room for the horizontal scroll bar is included, so that it does not cover the last row when
    // it appears.
    m_table->setFixedHeight(height);

    auto *boringsLabel = new QLabel(QStringLiteral("ボーリング（系列ごとの番号と位置）"));
    auto *findingsLabel = new QLabel(QStringLiteral("チェックの結果"));
    m_findings = new QTreeWidget;
    m_findings->setObjectName(QStringLiteral("Findings"));
    m_findings->setRootIsDecorated(false);
    m_findings->setHeaderLabels({QStringLiteral("区分"), QStringLiteral("ボーリング"), QStringLiteral("試験ファイル"),
                                 QStringLiteral("項目"), QStringLiteral("内容")});
    m_findings->setMinimumHeight(140);
    m_ignoreErrors = new QCheckBox(QStringLiteral("エラーがあっても作成する(&I)"));
    m_ignoreErrors->setObjectName(QStringLiteral("IgnoreErrors"));

    auto *outputLabel = new QLabel(QStringLiteral("出力フォルダ(&O)"));
    m_output = new QLineEdit;
    m_output->setObjectName(QStringLiteral("OutputFolder"));
    outputLabel->setBuddy(m_output);
    m_browse = new QPushButton(QStringLiteral("参照(&R)..."));
    connect(m_browse, &QPushButton::clicked, this, &DeliveryDialog::browse);
    auto *note = new QLabel(QStringLiteral("出力フォルダの中に TEST フォルダを作り、系列ごとのボーリングフォルダに"
                                           "試験ごとのファイル（TS000001.XML …）を作成します。"
                                           "既存の TEST フォルダは全体を置き換えます。"));
    note->setWordWrap(true);

    m_check = new QPushButton(QStringLiteral("チェック(&K)"));
    connect(m_check, &QPushButton::clicked, this, [this] { check(); });
    m_make = new QPushButton(QStringLiteral("作成(&M)"));
    m_make->setDefault(true);
    m_close = new QPushButton(QStringLiteral("閉じる(&Q)"));
    connect(m_make, &QPushButton::clicked, this, &DeliveryDialog::make);
    connect(m_close, &QPushButton::clicked, this, &DeliveryDialog::reject);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(outputLabel);
    folderRow->addWidget(m_output, 1);
    folderRow->addWidget(m_browse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ignoreErrors);
    buttons->addStretch();
    buttons->addWidget(m_check);
    buttons->addWidget(m_make);
    buttons->addWidget(m_close);
    // The controls made without a parent become children of the dialog when they enter its layout,
    // and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boringsLabel);
    layout->addWidget(m_table);
    layout->addWidget(findingsLabel);
    layout->addWidget(m_findings, 1);
    layout->addLayout(folderRow);
    layout->addWidget(note);
    layout->addLayout(buttons);
    updateNames();

    // Only a default: the member is public and can be replaced after construction. tellResult()
    // accepts an empty function too and then opens nothing.
    OpenFolder = [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
}

// The worker's code holds a pointer to this dialog, so it has to end before the members go. The
// cancel flag asks it to stop early; calls it has queued but not delivered are dropped with the
// object.
DeliveryDialog::~DeliveryDialog()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

// An index out of range gives null: value() first falls back to an empty row, then to the null
// pointer. CodeList() works the same way.
QLineEdit *DeliveryDialog::PositionField(int row, int hyodai) const
{
    return m_position.value(row).value(hyodai, nullptr);
}

QComboBox *DeliveryDialog::CodeList(int row, int list) const { return m_codes.value(row).value(list, nullptr); }

// Starts from the rows as loaded and overwrites what the controls can change, so the folder and
// file prefix pass through unaltered. m_rows stays as it was on opening; the current state is in
// the controls alone.
QVector<DeliveryRow> DeliveryDialog::Rows() const
{
    QVector<DeliveryRow> rows = m_rows;
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].BoringNumber = m_number.at(i)->value();
        rows[i].ExistingHole = m_existing.at(i)->isChecked();
        for (const PositionColumn &c : PositionColumns)
            rows[i].Place.Hyodai[c.Hyodai] = m_position.at(i).at(c.Hyodai)->text();
        for (int list = 0; list < ExchangeCodeCount; ++list)
            rows[i].Place.Code[list] = m_codes.at(i).at(list)->currentText();
    }
    return rows;
}

// Works out the names of all rows, whichever one changed. The cell is for display only; Rows()
// does not read it back.
void DeliveryDialog::updateNames()
{
    const QVector<DeliveryRow> rows = Rows();
    for (int i = 0; i < rows.size(); ++i)
        m_table->item(i, ColFolder)->setText(BoringFolderName(rows.at(i).BoringNumber, rows.at(i).ExistingHole));
}

// Carries the rows into the table loaded on opening, then writes that table. A failure is shown
// but not returned, so make() goes on with the delivery and reject() still closes the window.
void DeliveryDialog::saveBorings()
{
    TakeDeliveryRows(m_boringTable, Rows());
    FileError e;
    if (!WriteBoringTable(m_boringTable, ProgramFile(BoringTableFileName()), &e))
        Prompt::ShowFileError(this, e);
}

void DeliveryDialog::browse()
{
    Prompt::FileRequest request;
    request.ChooseFolder = true;
    request.Title = QStringLiteral("出力フォルダ");
    request.Folder = m_output->text();
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    m_output->setText(QDir::toNativeSeparators(answer.Path));
}

// Returns false only when the rows have a problem that prevents planning; the members then still
// belong to the check before. Findings give true even when they are errors, and make() judges them
// with HasErrors(). m_plan, m_info and m_found are replaced together, so they describe the same
// state of the controls.
bool DeliveryDialog::check()
{
    const QVector<DeliveryRow> rows = Rows();
    const QString problem = DeliveryRowsProblem(rows);
    if (!problem.isEmpty()) {
        Prompt::message(this, problem, Title, Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return false;
    }
    MelkoState &m = MdlMelko();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The check button can come here with an empty folder box; only make() insists on a folder.
    m_plan = PlanDelivery(rows, QDir::fromNativeSeparators(m_output->text().trimmed()), m.Settings);
    m_info = DeliveryExchangeInfo(m.OrganisationName, ProgramFile(QStringLiteral("CSTEXCH.INI")));
    m_found = CheckDelivery(m_plan, m_info, DefaultOrganisationName());
    QApplication::restoreOverrideCursor();
    const QVector<DeliveryFinding> &findings = m_found;
    m_findings->clear();
    for (const DeliveryFinding &f : findings) {
        auto *item = new QTreeWidgetItem(
            m_findings, {LevelText(LevelOf(f.Rule)), f.Boring, f.Test, f.Field, f.Text});
        // The rule goes along as data, so an entry can be identified without comparing its texts.
        item->setData(0, Qt::UserRole, int(f.Rule));
        if (LevelOf(f.Rule) == FindingLevel::Error)
            item->setForeground(0, QBrush(Qt::red));
    }
    if (findings.isEmpty())
        new QTreeWidgetItem(m_findings, {QString(), QString(), QString(), QString(),
                                         QStringLiteral("問題は見つかりませんでした。")});
    // The fifth column is left out: by default the last section of a tree's header stretches over
    // the remaining width.
    for (int c = 0; c < 4; ++c)
        m_findings->resizeColumnToContents(c);
    return true;
}

// The first question gives the numbers and names what will be left out. The second comes only if
// the target folder exists, because its contents will be deleted. Unless the answers are Ok and,
// where asked, Yes, make() returns before anything is written.
bool DeliveryDialog::confirm(const DeliveryPlan &plan, const QVector<DeliveryFinding> &findings)
{
    QString text = QStringLiteral("ボーリング %1 本、試験 %2 件の電子成果品を次のフォルダに作成します。\n%3")
                       .arg(plan.Borings.size())
                       .arg(plan.TestCount())
                       .arg(QDir::toNativeSeparators(plan.RootPath));
    const QStringList omitted = omissionsOf(findings);
    if (!omitted.isEmpty())
        text += QStringLiteral("\n\n次のものは電子成果品に入りません。") + linesOf(omitted);
    if (Prompt::message(this, text, Title, Prompt::Buttons::OkCancel, Prompt::Icon::Information)
        != Prompt::Answer::Ok)
        return false;
    if (QFileInfo::exists(plan.RootPath)
        && Prompt::message(this,
                           QStringLiteral("%1 には既に TEST フォルダがあります。\n"
                                          "今の TEST フォルダは中のファイルごと削除し、全体をこの電子成果品に"
                                          "置き換えます。続けますか")
                               .arg(QDir::toNativeSeparators(plan.OutputFolder)),
                           Title, Prompt::Buttons::YesNo, Prompt::Icon::Question, 1)
               != Prompt::Answer::Yes)
        return false;
    return true;
}

// Each step can turn back: no folder, rows that cannot be planned, errors the user has not
// accepted, no tests, no consent. The borings are saved as soon as check() has passed, so they are
// kept when a later step stops the delivery.
void DeliveryDialog::make()
{
    // The thread of the last delivery may still be deleting what it left.
    if (m_thread)
        m_thread->wait();
    if (m_output->text().trimmed().isEmpty()) {
        Prompt::message(this, QStringLiteral("出力フォルダを指定してください。"), Title, Prompt::Buttons::Ok,
                        Prompt::Icon::Warning);
        m_output->setFocus();
        return;
    }
    if (!check())
        return;
    saveBorings();
    if (HasErrors(m_found) && !m_ignoreErrors->isChecked()) {
        Prompt::message(this,
                        QStringLiteral("チェックでエラーが見つかったため、電子成果品を作成しません。\n"
                                       "内容を直すか、「エラーがあっても作成する」を選んでください。"),
                        Title, Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return;
    }
    if (m_plan.TestCount() == 0) {
        Prompt::message(this, QStringLiteral("電子成果品に入れる試験ファイルがありません。"), Title,
                        Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    if (!confirm(m_plan, m_found))
        return;
    // Has to precede the thread: it clears m_cancel, which may still be set from the delivery
    // before and would tell the new worker to stop at its first report.
    started(m_plan);
    // A copy, so the hooks added below do not end up in the public PdfHooks.
    DeliveryHooks hooks = PdfHooks;
    // Called away from the GUI thread, where widgets must not be touched, so the numbers are
    // posted to the dialog's own thread. The return value answers the worker: false once a cancel
    // has been asked for.
    hooks.Progress = [this](int done, int total, const QString &file) {
        QMetaObject::invokeMethod(this, [this, done, total, file] { progressed(done, total, file); },
                                  Qt::QueuedConnection);
        return !m_cancel;
    };
    // Told as soon as it is decided; the thread may then still delete the
    // previous or the thrown-away tree.
    hooks.Decided = [this](const DeliveryResult &result) {
        QMetaObject::invokeMethod(this, [this, result] { decided(result); }, Qt::QueuedConnection);
    };
    // The worker gets its own copies. After decided() the dialog can be used again while the
    // thread is still deleting, and a new check() would then replace the members under it.
    const DeliveryPlan plan = m_plan;
    const ExchangeInfo info = m_info;
    const AppSettings settings = MdlMelko().Settings;
    // Must be false before an outcome can arrive, since decided() does nothing while it is true.
    // Together with m_thread it also keeps the dialog from being closed.
    m_told = false;
    m_thread = QThread::create([this, plan, settings, info, hooks] {
        const DeliveryResult result = WriteDelivery(plan, settings, info, hooks);
        // The outcome is posted again when WriteDelivery() returns. If the Decided hook has
        // already told it, m_told makes this call do nothing; if the hook was not called, this one
        // does the telling.
        QMetaObject::invokeMethod(this, [this, result] { decided(result); }, Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, this, &DeliveryDialog::ended);
    m_thread->start();
}

void DeliveryDialog::started(const DeliveryPlan &plan)
{
    m_cancel = false;
    m_reported = 0;
    m_result = DeliveryResult();
    m_progress = new QProgressDialog(QStringLiteral("作成の準備をしています"), QStringLiteral("中止(&C)"), 0,
                                     plan.TestCount(), this);
    m_progress->setWindowTitle(Title);
    m_progress->setWindowModality(Qt::ApplicationModal);
    // Shown without the usual delay, and neither reset nor closed when full: closing is left to
    // decided(), as the outcome can come after the last test.
    m_progress->setMinimumDuration(0);
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    // The bar is set directly: QProgressDialog::setValue on a modal dialog
    // runs the event loop, where the outcome may arrive and close it.
    m_progressBar = new QProgressBar(m_progress);
    m_progressBar->setRange(0, plan.TestCount());
    m_progressBar->setValue(0);
    m_progress->setBar(m_progressBar);
    connect(m_progress, &QProgressDialog::canceled, this, &DeliveryDialog::cancelling);
    m_progress->show();
}

void DeliveryDialog::progressed(int done, int total, const QString &file)
{
    // Reports queued before a cancel or before the outcome can be delivered after it. They are
    // dropped here, so they neither overwrite the cancelling text nor use a window that is gone.
    if (!m_progress || m_cancel)
        return;
    m_progressBar->setValue(done);
    m_progress->setLabelText(file.isEmpty() ? QStringLiteral("試験 %1 / %2").arg(done).arg(total)
                                            : QStringLiteral("試験 %1 / %2\n%3").arg(done).arg(total).arg(
                                                  QDir::toNativeSeparators(file)));
    // Passes on rising counts only: if 3, 2 and 4 arrive, the signal is sent for 3 and 4.
    if (done > m_reported) {
        m_reported = done;
        emit testWritten(done);
    }
    // Its cancel button, Esc, or cancel() called on it.
    if (m_progress && m_progress->wasCanceled())
        cancelling();
}

// Raises the flag and no more. The worker learns of it from the return value of its next progress
// report, and the end is still told through decided().
void DeliveryDialog::cancelling()
{
    if (m_cancel)
        return;
    m_cancel = true;
    // The window stays until the workers have stopped.
    if (m_progress) {
        // A QProgressDialog hides itself when it is cancelled, so it has to be shown again.
        m_progress->show();
        m_progress->setLabelText(QStringLiteral("中止しています"));
    }
}

// The first call wins. The progress window is removed before tellResult(), whose message may let
// queued reports through; with m_progress null, progressed() ignores them. The dialog accepts
// itself only after a complete delivery and otherwise stays open for another try.
void DeliveryDialog::decided(const DeliveryResult &result)
{
    if (m_told)
        return;
    m_told = true;
    m_result = result;
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
        m_progress = nullptr;
        m_progressBar = nullptr;
    }
    tellResult();
    emit deliveryEnded();
    if (m_result.Complete())
        accept();
}

// QThread sends finished shortly before it has really stopped, and deleting a running thread
// aborts the program, hence the wait. The null pointer shows make() and the destructor that no
// thread is left.
void DeliveryDialog::ended()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

// The order of the tests matters: complete, busy, error, and what remains is reported as a cancel.
// Only a complete delivery offers to open the folder.
void DeliveryDialog::tellResult()
{
    const DeliveryResult &r = m_result;
    const QString root = QDir::toNativeSeparators(m_plan.RootPath);
    if (r.Complete()) {
        QString text = QStringLiteral("電子成果品を作成しました。\n%1\n\n作成したファイル %2 個（試験 %3 件）")
                           .arg(root)
                           .arg(r.Written.size())
                           .arg(m_plan.TestCount());
        const QStringList omitted = omissionsOf(m_found);
        if (!omitted.isEmpty())
            text += QStringLiteral("\n\n次のものは電子成果品に入っていません。") + linesOf(omitted);
        text += QStringLiteral("\n\nフォルダを開きますか");
        if (Prompt::message(this, text, Title, Prompt::Buttons::YesNo, Prompt::Icon::Information)
                == Prompt::Answer::Yes
            && OpenFolder)
            OpenFolder(m_plan.RootPath);
        return;
    }
    QString text;
    if (r.Busy)
        text = QStringLiteral("別の電子成果品の作成がこのフォルダに書き込んでいます。\n%1\n\n"
                              "終わってからもう一度作成してください。TEST フォルダには何もしていません。")
                   .arg(QDir::toNativeSeparators(m_plan.OutputFolder));
    else if (r.Error.isSet())
        text = QStringLiteral("電子成果品を作成できませんでした。\n%1\n%2\n\nTEST フォルダは元のままです。")
                   .arg(QDir::toNativeSeparators(r.Error.Path), r.Error.Description);
    else
        text = QStringLiteral("電子成果品の作成を中止しました。TEST フォルダは元のままです。");
    Prompt::message(this, text, Title, Prompt::Buttons::Ok,
                    r.Error.isSet() ? Prompt::Icon::Warning : Prompt::Icon::Information);
}

// Refused until the outcome has been told. After that QDialog's own handler calls reject(), so
// closing by the title bar saves the borings too.
void DeliveryDialog::closeEvent(QCloseEvent *e)
{
    if (m_thread && !m_told) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Esc and the close button end here. Ignored during a delivery, because the worker still reports
// to this dialog. accept() does not pass through here, but make() has saved the borings by then.
void DeliveryDialog::reject()
{
    if (m_thread && !m_told)
        return;
    // The positions typed here are kept even when nothing was delivered.
    saveBorings();
    QDialog::reject();
}
