// Readings that come from elsewhere: a data logger's CSV file read through
// the import window, and the one step back after it or after a paste.
#include "frmmelkoma.h"
#include "loggerimportdialog.h"
#include "readingsgrid.h"
#include "widgets/modal.h"
#include "widgets/prompt.h"
#include "record/evaluate.h"
#include "readingsin/loggerimport.h"
#include "record/mdlmelko.h"
#include "record/numfmt.h"
#include "record/readings.h"
#include "record/tables.h"
#include "record/textfile.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstring>

namespace {
const QString ImportFilter = QStringLiteral(
    "データファイル (*.CSV;*.TXT)|*.csv;*.CSV;*.txt;*.TXT;*.dat;*.DAT|すべてのファイル (*.*)|*|");
}  // namespace

void FrmMelkoMa::ImportCommand()
{
    EntryCommit commit(this);
    Prompt::FileRequest request;
    request.Title = QStringLiteral("データ取込");
    request.Filter = ImportFilter;
    const Prompt::FileAnswer answer = Prompt::file(this, request);
    if (answer.Cancelled)
        return;
    QByteArray bytes;
    FileError err;
    if (!ReadFileBytes(answer.Path, &bytes, &err)) {
        Prompt::message(this, QStringLiteral("ファイル ") + answer.Path + QStringLiteral(" を開けません。\r\n\r\n") + err.Description,
                        WindowTitleText, Prompt::Buttons::Ok, Prompt::Icon::Information);
        return;
    }

    MelkoState &m = MdlMelko();
    LoggerImportDialog dlg(answer.Path, bytes, m.Record, m.Settings, this);
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    const std::vector<Reading> readings = dlg.Result().Readings;
    if (readings.empty())
        return;
    TestRecord &rec = m.Record;
    const int maxData = rec.maxData();
    if (int(readings.size()) > maxData) {
        const QString text = QStringLiteral("取り込むデータ数（%1）が最大データ数（%2）を超えます。\r\n"
                                            "%2行目までを取り込みますか。\r\n"
                                            "最大データ数はオプションで変更できます。")
                                 .arg(readings.size())
                                 .arg(maxData);
        if (Prompt::message(this, text, WindowTitleText, Prompt::Buttons::OkCancel, Prompt::Icon::Question)
            != Prompt::Answer::Ok)
            return;
    }
    if (LastUsedReading(rec) > 0
        && Prompt::message(this, QStringLiteral("入力済みのデータを取り込んだデータで置き換えますか。"), WindowTitleText,
                           Prompt::Buttons::YesNo, Prompt::Icon::Question)
               != Prompt::Answer::Yes)
        return;

    m_readingsUndo.Remember(rec);
    ReplaceReadings(rec, readings);
    // The levels were computed from the height the window shows: the sheet
    // must print that height with them.
    if (dlg.PipeTopEdited()) {
        rec.PipeTopHeight = dlg.PipeTopHeight();
        showPipeTopHeight();
    }
    showReadingsFromTop();
    rec.DataChanged = true;
    m_readingsUndo.Commit(rec);
    commit.WentThrough();
}

bool FrmMelkoMa::CanUndoReadings() const
{
    return m_readingsUndo.Available(MdlMelko().Record);
}

void FrmMelkoMa::UndoReadingsCommand()
{
    // A grid box the user only passed through stores nothing: its shown,
    // rounded value would count as a change and end the undo step.
    auto *box = qobject_cast<QLineEdit *>(QWidget::focusWidget());
    if (box && Grid->Index(box) >= 0 && !box->isModified())
        m_committed = box;
    else
        CommitFocusedEntry();
    TestRecord &rec = MdlMelko().Record;
    const float pipeTop = rec.PipeTopHeight;
    if (!m_readingsUndo.Restore(rec))
        return;
    if (std::memcmp(&pipeTop, &rec.PipeTopHeight, sizeof(float)) != 0)
        showPipeTopHeight();
    showReadingsFromTop();
}

void FrmMelkoMa::showPipeTopHeight()
{
    // Shown, not entered: the box's own change would store the rounded text.
    const QSignalBlocker quiet(TxbPWL[3]);
    TxbPWL[3]->setText(FormatNumber(MdlMelko().Record.PipeTopHeight, QStringLiteral("0.00")));
}

void FrmMelkoMa::showReadingsFromTop()
{
    TestRecord &rec = MdlMelko().Record;
    // The rows change under the focused box: leaving it is no entry.
    if (QWidget *f = QWidget::focusWidget(); f && Grid->Index(f) >= 0)
        m_committed = f;
    Grid->ClearSelection();
    Grid->ToTop();
    Grid->RefreshGrid();
    bool anyLevel = false;
    for (int i = 1; i <= qMin<int>(rec.ReadingCount, rec.maxData()) && !anyLevel; ++i)
        anyLevel = rec.Readings[size_t(i)].WaterLevel != 0;
    if (anyLevel) {
        DrawGraph();
    } else {
        // The evaluation keeps the results of readings that are gone.
        ClearTestResults(rec);
        clearGraph();
    }
}
