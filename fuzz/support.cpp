#include "support.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <unistd.h>

#include "canvas/canvas.h"
#include "support/recordingcanvas.h"
#include "support/support_record.h"
#include "record/evaluate.h"
#include "record/listtable.h"
#include "record/stratum.h"
#include "resultlist/listpage.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetstate.h"

namespace {

QString &inputFolder()
{
    static QString folder;
    return folder;
}

void removeInputFolder()
{
    if (!inputFolder().isEmpty())
        QDir(inputFolder()).removeRecursively();
}

RecordingCanvas &recordingCanvas()
{
    // One canvas for the whole run: making one loads fonts, which is slow.
    static RecordingCanvas *c = new RecordingCanvas();
    return *c;
}

}  // namespace

void FuzzInitGui(bool widgets)
{
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt wants a runtime folder of the user's own: a fresh private one,
    // never a fixed name in the shared /tmp that another user could own.
    if (!getenv("XDG_RUNTIME_DIR")) {
        static char runtime[] = "/tmp/melko-fuzz-XXXXXX";
        if (mkdtemp(runtime))
            setenv("XDG_RUNTIME_DIR", runtime, 0);
    }
    static int argc = 1;
    static char name[] = "melko-fuzz";
    static char *argv[] = {name, nullptr};
    // Kept for the whole run on purpose: its fonts and caches are reachable,
    // so the leak checker does not count them.
    static QGuiApplication *app = widgets ? new QApplication(argc, argv) : new QGuiApplication(argc, argv);
    (void)app;
    InstallFontSubstitutes();
}

QString FuzzWriteInput(const QString &name, const uint8_t *data, size_t size)
{
    QString &folder = inputFolder();
    if (folder.isEmpty()) {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                 : QDir::tempPath();
        folder = base + QStringLiteral("/melko-fuzz-%1").arg(getpid());
        QDir().mkpath(folder);
        std::atexit(removeInputFolder);
    }
    const QString path = folder + QLatin1Char('/') + name;
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        FuzzFail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        FuzzFail("cannot write the input file");
    std::fclose(f);
    return path;
}

AppSettings FuzzDefaultSettings()
{
    AppSettings s;
    InitSettings(s);
    return s;
}

TestRecord FuzzSampleRecord(const AppSettings &settings)
{
    return SampleRecord(qMin(7, int(settings.MaxData)), settings);
}

void FuzzEvaluateAndDraw(TestRecord &rec, const AppSettings &settings, const QString &organisation, bool draw)
{
    const QString org = organisation.isNull() ? QStringLiteral("地盤調査株式会社") : organisation;
    for (int form = 0; form <= 1; ++form) {
        AppSettings s = settings;
        s.SheetVersion = qint16(form);
        EvaluateTest(rec, s);
        if (!draw)
            continue;
        FuzzInitGui();
        RecordingCanvas &c = recordingCanvas();
        SheetState st;
        PrepareDataSheet(st, rec, s, SheetPaper(), 1.0f);
        SetPrinterValues(st, s);
        // Page 1 of both forms, and the last page when there are more: each
        // page draws the whole sheet with its own range of readings.
        const int last = st.PageCount;
        for (int page : {1, last}) {
            st.PageNo = qint16(page);
            SetPageLabel(st);
            c.SetScaleMode(Canvas::ScaleMillimetres);
            DrawDataSheet(SheetPage(c, st), st, rec, s, org);
            c.Clear();
            if (last <= 1)
                break;
        }
    }
}

void FuzzListPage(const ListSetup &setup, const TestRecord &rec, const StratumTable *stratum,
                  const AppSettings &settings)
{
    ListTable table;
    for (int exponentE = 0; exponentE <= 1; ++exponentE) {
        const ListRow row = MakeListRow(rec, stratum, setup.FlowPerMetre, exponentE == 1);
        table.Rows.append(row);
        table.HoleNameWidth = qMax<qint16>(table.HoleNameWidth, qint16(qMin(32767, int(row.Cell[0].size()))));
        ++table.ListRowCount;
    }
    (void)ListTextFileLines(setup, table);
    (void)settings;
    FuzzInitGui();
    RecordingCanvas &c = recordingCanvas();
    c.SetScaleMode(Canvas::ScaleMillimetres);
    ListPageState page;
    page.RowsOnPage = qMin(table.ListRowCount, page.ListRowsPerPage);
    page.PageLabel = ListPageLabel(0, page.ListRowsPerPage, ListPageCount(table.ListRowCount, page.ListRowsPerPage));
    DrawListPage(ListPage(c, page, ListPageLeft), page, setup, table, QStringLiteral("地盤調査株式会社"));
    c.Clear();
}

void FuzzFail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// Defaults of the sanitizers, so that a target run by hand stops where
// `make fuzz` stops: every undefined behaviour ends the run (the checks are
// built recoverable only so that fuzz/known-findings.supp can hold back
// faults already reported), and the leaks of the system's font library,
// which Qt cannot free, are not ours.
extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:report_error_type=1";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char *__asan_default_options()
{
    // Short allocation stacks: the canvases allocate a lot, and full stacks
    // cost a third of the run time.
    return "malloc_context_size=8";
}
