/*
 * Lets the user number the series of a results list, choose an output folder and write the
 * delivery files there. The constructor builds one table row per series; Rows() joins those
 * starting rows with what the spin boxes and check boxes now hold, and both the folder names on
 * show and the writing start from it. make() runs the whole path: check the rows, plan, confirm,
 * write with progress, tell the result. The plan is made once and passed on, so the user confirms
 * the same plan that is written.
 */
#include "frmdelivery.h"

#include "widgets/prompt.h"
#include "record/mdlmelko.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("電子成果品作成");
constexpr int Shown = 15;  // files named in a message; the rest are counted

// Puts a line break before each name, so the result can be appended straight to a heading and is
// empty for an empty list. With 18 files it names 15 and ends with a line counting the other 3.
QString fileList(const QStringList &files)
{
    QString text;
    for (int i = 0; i < files.size() && i < Shown; ++i)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(files.at(i));
    if (files.size() > Shown)
        text += QStringLiteral("\nほか %1 ファイル").arg(files.size() - Shown);
    return text;
}

}  // namespace

FrmDelivery::FrmDelivery(const ListSetup &setup, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Title);
    setModal(true);
    m_rows = DeliveryRowsOf(setup);

    m_table = new QTableWidget(int(m_rows.size()), 4, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("試験ファイル"), QStringLiteral("ボーリング番号"),
                                        QStringLiteral("既存孔"), QStringLiteral("フォルダ")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < m_rows.size(); ++i) {
        const DeliveryRow &r = m_rows.at(i);
        auto *files = new QTableWidgetItem(QDir::toNativeSeparators(ListFolderWithSeparator(r.Folder))
                                           + r.FilePrefix + QStringLiteral("00～99.CSE"));
        m_table->setItem(i, 0, files);
        auto *number = new QSpinBox;
        // The range has to come before the value: a QSpinBox starts with 0 to 99, so a boring
        // number of 150 set first would be cut to 99.
        number->setRange(1, BoringNumberMax);
        number->setValue(r.BoringNumber);
        number->setObjectName(QStringLiteral("BoringNumber%1").arg(i));
        m_table->setCellWidget(i, 1, number);
        auto *existing = new QCheckBox;
        existing->setObjectName(QStringLiteral("ExistingHole%1").arg(i));
        m_table->setCellWidget(i, 2, existing);
        // Placeholder text. updateNames() replaces it at the end of the constructor and needs the
        // item to exist by then.
        m_table->setItem(i, 3, new QTableWidgetItem(QStringLiteral("TEST/BRG0000A")));
        // Connected after the value is set, because updateNames() reads the boxes of all rows
        // through Rows(). A signal during this loop would index m_number beyond the rows built so
        // far.
        connect(number, qOverload<int>(&QSpinBox::valueChanged), this, [this] { updateNames(); });
        connect(existing, &QCheckBox::toggled, this, [this] { updateNames(); });
        m_number << number;
        m_existing << existing;
    }
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->setMinimumWidth(720);
    // The fixed height below counts header, frame and rows, and leaves no room for a scroll bar.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Five series at most: the table shows them all.
    int height = header->sizeHint().height() + 2 * m_table->frameWidth();
    for (int i = 0; i < m_table->rowCount(); ++i)
        height += m_table->rowHeight(i);
    m_table->setFixedHeight(height);

    auto *outputLabel = new QLabel(QStringLiteral("出力フォルダ(&O)"));
    m_output = new QLineEdit;
    m_output->setObjectName(QStringLiteral("OutputFolder"));
    outputLabel->setBuddy(m_output);
    m_browse = new QPushButton(QStringLiteral("参照(&R)..."));
    connect(m_browse, &QPushButton::clicked, this, &FrmDelivery::browse);
    auto *note = new QLabel(QStringLiteral("出力フォルダの中に TEST フォルダを作り、系列ごとのボーリングフォルダに"
                                           "試験ごとのファイル（TS000001.XML …）を作成します。"));
    note->setWordWrap(true);

    m_make = new QPushButton(QStringLiteral("作成(&M)"));
    m_make->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル(&Q)"));
    connect(m_make, &QPushButton::clicked, this, &FrmDelivery::make);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(outputLabel);
    folderRow->addWidget(m_output, 1);
    folderRow->addWidget(m_browse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_make);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(folderRow);
    layout->addWidget(note);
    layout->addLayout(buttons);
    updateNames();
}

// Returns a copy and leaves the starting values in m_rows. Table row i, m_number and m_existing
// all belong to entry i of m_rows, so the table must not be sorted on its own.
QVector<DeliveryRow> FrmDelivery::Rows() const
{
    QVector<DeliveryRow> rows = m_rows;
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].BoringNumber = m_number.at(i)->value();
        rows[i].ExistingHole = m_existing.at(i)->isChecked();
    }
    return rows;
}

void FrmDelivery::updateNames()
{
    const QVector<DeliveryRow> rows = Rows();
    for (int i = 0; i < rows.size(); ++i)
        m_table->item(i, 3)->setText(DeliveryRootName() + QLatin1Char('/')
                                     + BoringFolderName(rows.at(i).BoringNumber, rows.at(i).ExistingHole));
}

void FrmDelivery::browse()
{
    Prompt::FileRequest request;
    request.ChooseFolder = true;
    request.Title = QStringLiteral("出力フォルダ");
    request.Folder = m_output->text();
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    // A cancelled or empty answer leaves the typed folder as it was.
    if (answer.Cancelled || answer.Path.isEmpty())
        return;
    m_output->setText(QDir::toNativeSeparators(answer.Path));
}

// Asks one or two questions and returns true only if neither is refused. The second comes up when
// the root folder already exists, since files of the same name are then replaced.
bool FrmDelivery::confirm(const DeliveryPlan &plan)
{
    // The path goes in last: chained arg() calls search the text again, so a "%2" inside a path
    // inserted earlier would be taken for a marker.
    QString text = QStringLiteral("ボーリング %1 本、試験 %2 件の電子成果品を次のフォルダに作成します。\n%3")
                       .arg(plan.Borings.size())
                       .arg(plan.TestCount())
                       .arg(QDir::toNativeSeparators(plan.RootPath));
    if (!plan.Unreadable.isEmpty())
        text += QStringLiteral("\n\n次のファイルは読み込めないため、電子成果品に入れません。") + fileList(plan.Unreadable);
    if (Prompt::message(this, text, Title, Prompt::Buttons::OkCancel, Prompt::Icon::Information)
        != Prompt::Answer::Ok)
        return false;
    if (QFileInfo::exists(plan.RootPath)
        && Prompt::message(this,
                           QStringLiteral("%1 には既に TEST フォルダがあります。\n"
                                          "同じ名前のファイルは置き換えます。続けますか")
                               .arg(QDir::toNativeSeparators(plan.OutputFolder)),
                           Title, Prompt::Buttons::YesNo, Prompt::Icon::Question, 1)
               != Prompt::Answer::Yes)
        return false;
    return true;
}

void FrmDelivery::make()
{
    const QVector<DeliveryRow> rows = Rows();
    const QString problem = DeliveryRowsProblem(rows);
    if (!problem.isEmpty()) {
        Prompt::message(this, problem, Title, Prompt::Buttons::Ok, Prompt::Icon::Warning);
        return;
    }
    // Spaces around the path are dropped, so a box holding nothing but spaces counts as empty.
    const QString folder = QDir::fromNativeSeparators(m_output->text().trimmed());
    if (folder.isEmpty()) {
        Prompt::message(this, QStringLiteral("出力フォルダを指定してください。"), Title, Prompt::Buttons::Ok,
                        Prompt::Icon::Warning);
        m_output->setFocus();
        return;
    }
    MelkoState &m = MdlMelko();
    // An override cursor applies to the whole application, so it is taken off again before a
    // message can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DeliveryPlan plan = PlanDelivery(rows, folder, m.Settings);
    QApplication::restoreOverrideCursor();
    if (plan.TestCount() == 0) {
        QString text = QStringLiteral("電子成果品に入れる試験ファイルがありません。");
        if (!plan.Unreadable.isEmpty())
            text += QStringLiteral("\n\n次のファイルは読み込めません。") + fileList(plan.Unreadable);
        Prompt::message(this, text, Title, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    if (!confirm(plan))
        return;

    const ExchangeInfo info = DeliveryExchangeInfo(m.OrganisationName, ProgramFile(QStringLiteral("CSTEXCH.INI")));
    const int total = plan.TestCount();
    QProgressDialog progress(QString(), QStringLiteral("中止(&C)"), 0, total, this);
    progress.setWindowTitle(Title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With these two left on, the window would reset and hide itself as soon as the value reaches
    // the total, even if the writer still has something to report.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Points to a local object, so it has to be cleared again before this method returns.
    m_progress = &progress;
    // A copy: PdfHooks keeps what the caller put there, and just the Progress entry is replaced
    // for this run. The callback refers to locals of this method and must not outlive it.
    DeliveryHooks hooks = PdfHooks;
    int reported = 0;
    hooks.Progress = [&](int done, int all, const QString &file) {
        progress.setValue(done);
        progress.setLabelText(QStringLiteral("試験 %1 / %2\n%3").arg(done).arg(all).arg(QDir::toNativeSeparators(file)));
        // A repeated count sends no second signal: calls with 0, 1, 1, 2 emit testWritten for 1
        // and for 2.
        if (done > reported) {
            reported = done;
            emit testWritten(done);
        }
        // The writing runs inside this click handler, so events have to be handled here for the
        // window to repaint and its cancel button to work.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    m_result = WriteDelivery(plan, m.Settings, info, hooks);
    m_progress = nullptr;
    progress.close();
    tellResult(plan);
    // After an error or a cancel the dialog stays open with its entries, ready for another try.
    if (m_result.Complete())
        accept();
}

// Reads m_result, so make() has to store it first. A result that is neither complete nor carries
// an error is told as a cancel.
void FrmDelivery::tellResult(const DeliveryPlan &plan)
{
    const DeliveryResult &r = m_result;
    const QString written = QStringLiteral("作成したファイル %1 個（試験 %2 / %3 件）")
                                .arg(r.Written.size())
                                .arg(r.TestsDone)
                                .arg(plan.TestCount());
    if (r.Complete()) {
        Prompt::message(this,
                        QStringLiteral("電子成果品を作成しました。\n%1\n\n").arg(QDir::toNativeSeparators(plan.RootPath))
                            + written,
                        Title, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }
    QString text;
    // One arg() call with both texts substitutes in a single pass, so a "%2" in the path stays as
    // it is.
    if (r.Error.isSet())
        text = QStringLiteral("次のファイルを作成できないため、電子成果品の作成を中止しました。\n%1\n%2")
                   .arg(QDir::toNativeSeparators(r.Error.Path), r.Error.Description);
    else
        text = QStringLiteral("電子成果品の作成を中止しました。");
    text += QStringLiteral("\n\n") + written;
    text += r.Written.isEmpty() ? QStringLiteral("。") : QStringLiteral(":") + fileList(r.Written);
    Prompt::message(this, text, Title, Prompt::Buttons::Ok,
                    r.Error.isSet() ? Prompt::Icon::Warning : Prompt::Icon::Information);
}
