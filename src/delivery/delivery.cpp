#include "delivery.h"
#include "record/evaluate.h"
#include "record/numfmt.h"
#include "record/testfile.h"
#include "record/newrecord.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const QString CannotMakeFolder = QStringLiteral("フォルダを作成できません");

// Makes `path` and any missing folder above it; those made are appended to
// `made`, outermost first, so that they can be taken away again.
bool makeFolder(const QString &path, QStringList &made, FileError *err)
{
    const QFileInfo fi(path);
    if (fi.isDir())
        return true;
    if (!fi.exists()) {
        const QString parent = fi.path();
        if (parent != path && !makeFolder(parent, made, err))
            return false;
        if (QDir().mkdir(path)) {
            made << path;
            return true;
        }
    }
    // A file of that name, or a folder that does not let us in.
    if (err && !err->isSet())
        *err = FileError{path, CannotMakeFolder, QString()};
    return false;
}

// The main window shows these header numbers through their patterns and
// keeps what it shows, so an opened test computes with those values.
void takeHeaderNumbersAsShown(TestRecord &r)
{
    auto shown = [](float v, const char *pattern) {
        return float(LeadingNumber(FormatNumber(v, QString::fromLatin1(pattern))));
    };
    r.SectionDepth[0] = shown(r.SectionDepth[0], "0.00");
    r.SectionDepth[1] = shown(r.SectionDepth[1], "0.00");
    r.HoleDiameter = shown(r.HoleDiameter, "0.000");
    r.EquilibriumLevel = shown(r.EquilibriumLevel, "0.000");
    r.PipeTopHeight = shown(r.PipeTopHeight, "0.00");
}

// The files of a delivery made on workers a little ahead of the writing:
// for each test its exchange file and its data sheet, and the results list
// from the start on a worker of its own. A worker writes each file whole,
// flushed to disk, under a hidden name beside its place (StageFile); the
// thread that writes the delivery puts them in place one by one in their
// order, so that progress, a cancel and a failure stop at one test as when
// every file was written there. Files made but never put in place are
// removed when the delivery ends. At most two tests per worker wait ahead.
class FilesAhead {
public:
    struct Made {
        QString xml, pdf;  // the staged files
        FileError error;   // why they could not be made
        bool done = false;
        bool taken = false;
    };
    using MakeTest = std::function<void(int index, Made &)>;
    using MakeList = std::function<void(Made &)>;

    FilesAhead(int tests, MakeTest makeTest, MakeList makeList, int threads)
        : m_tests(tests), m_makeTest(std::move(makeTest)), m_slots(size_t(tests) + 1)
    {
        const int n = threads > 0 ? threads : QThread::idealThreadCount();
        m_pool.setMaxThreadCount(qMax(1, n));
        m_ahead = 2 * qMax(1, n);
        if (makeList)
            m_pool.start([this, makeList] {
                Made made;
                if (!m_stop)
                    makeList(made);
                finished(size_t(m_tests), std::move(made));
            });
        else
            m_slots.back().done = true;
    }
    // Stops and waits for the workers, then removes what was made and not taken.
    ~FilesAhead()
    {
        m_stop = true;
        m_pool.clear();
        m_pool.waitForDone();
        for (const Made &m : m_slots)
            if (!m.taken) {
                DiscardStagedFile(m.xml);
                DiscardStagedFile(m.pdf);
            }
    }
    // The files of test i, waited for; while waiting, `alive` runs about
    // every 50 ms and cancels by answering false.
    bool takeTest(int i, Made &made, const std::function<bool()> &alive)
    {
        scheduleUpTo(qMin(m_tests, i + m_ahead));
        return take(size_t(i), made, alive);
    }
    // The results list (its PDF in `made.pdf`), waited for.
    bool takeList(Made &made, const std::function<bool()> &alive) { return take(size_t(m_tests), made, alive); }

private:
    bool take(size_t i, Made &made, const std::function<bool()> &alive)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_slots[i].done) {
            if (m_cv.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                if (alive && !alive())
                    return false;
                lock.lock();
            }
        }
        // From here on the caller puts the files in place or discards them.
        m_slots[i].taken = true;
        made = m_slots[i];
        return true;
    }
    void finished(size_t i, Made made)
    {
        made.done = true;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slots[i] = std::move(made);
        m_cv.notify_all();
    }
    void scheduleUpTo(int end)
    {
        for (; m_scheduled < end; ++m_scheduled) {
            const int i = m_scheduled;
            m_pool.start([this, i] {
                Made made;
                if (!m_stop)
                    m_makeTest(i, made);
                finished(size_t(i), std::move(made));
            });
        }
    }

    int m_tests;
    MakeTest m_makeTest;
    std::vector<Made> m_slots;  // the tests, then the list
    int m_scheduled = 0;
    int m_ahead = 2;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QThreadPool m_pool;  // last: its workers end before the rest goes
};

}  // namespace

bool ReadDeliveryTest(const QString &path, const AppSettings &settings, TestRecord &rec)
{
    ResetForNewRecord(rec, settings.MaxData, QDate::currentDate());
    rec.OpenPath = path;
    if (ReadTestFile(rec) != ReadResult::Ok)
        return false;
    takeHeaderNumbersAsShown(rec);
    rec.TitleName = path;
    rec.SavePath = path;
    EvaluateTest(rec, settings);
    return true;
}

QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup)
{
    QVector<DeliveryRow> rows;
    for (int i = 0; i < SourceRowCount; ++i) {
        const ListSource &s = setup.SourceRow[i];
        if (s.FilePrefix.isEmpty())
            continue;  // as in the list: a series without a prefix names no file
        DeliveryRow r;
        r.SourceRow = i;
        r.Folder = s.Folder;
        r.FilePrefix = s.FilePrefix;
        r.BoringNumber = int(rows.size()) + 1;
        rows << r;
    }
    return rows;
}

QString DeliveryRowsProblem(const QVector<DeliveryRow> &rows)
{
    QSet<QString> names;
    for (const DeliveryRow &r : rows) {
        if (r.BoringNumber < 1 || r.BoringNumber > BoringNumberMax)
            return QStringLiteral("ボーリング番号は 1 から %1 までです。").arg(BoringNumberMax);
        const QString name = BoringFolderName(r.BoringNumber, r.ExistingHole);
        if (names.contains(name))
            return QStringLiteral("ボーリングフォルダ %1 が二つの系列に付いています。").arg(name);
        names.insert(name);
    }
    return QString();
}

QString DeliveryRootName() { return QStringLiteral("TEST"); }

QString BoringFolderName(int number, bool existingHole)
{
    return QStringLiteral("BRG") + FormatNumber(number, QStringLiteral("0000"))
           + (existingHole ? QStringLiteral("A") : QString());
}

QString DeliveryTestFileName(int n, const QString &extension)
{
    return QStringLiteral("TS000") + FormatNumber(n, QStringLiteral("000")) + QLatin1Char('.') + extension;
}

QString DeliveryListPdfName() { return QStringLiteral("TESTLIST.PDF"); }

int DeliveryPlan::TestCount() const
{
    int n = 0;
    for (const DeliveryBoring &b : Borings)
        n += int(b.Tests.size());
    return n;
}

DeliveryPlan PlanDelivery(const QVector<DeliveryRow> &rows, const QString &outputFolder,
                          const AppSettings &settings)
{
    DeliveryPlan plan;
    plan.OutputFolder = outputFolder;
    plan.RootPath = QDir(outputFolder).filePath(DeliveryRootName());
    plan.ListPdfPath = QDir(plan.RootPath).filePath(DeliveryListPdfName());
    for (const DeliveryRow &row : rows) {
        DeliveryBoring boring;
        boring.FolderName = BoringFolderName(row.BoringNumber, row.ExistingHole);
        boring.FolderPath = QDir(plan.RootPath).filePath(boring.FolderName);
        for (int n = 0; n < ListFilesPerRow; ++n) {
            const QString path = ListTestFilePath(row.Folder, row.FilePrefix, n);
            if (!QFileInfo(path).isFile())
                continue;
            DeliveryTest test;
            test.SourcePath = path;
            if (!ReadDeliveryTest(path, settings, test.Record)) {
                plan.Unreadable << path;
                continue;
            }
            const int number = int(boring.Tests.size()) + 1;
            test.XmlPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("XML")));
            test.PdfPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("PDF")));
            boring.Tests << test;
        }
        if (!boring.Tests.isEmpty())
            plan.Borings << boring;
    }
    return plan;
}

ExchangeInfo DeliveryExchangeInfo(const QString &organisationName, const QString &iniPath)
{
    ExchangeInfo info;
    ClearExchangeInfo(info, organisationName, QString());
    ReadExchangeIni(info, iniPath);
    return info;
}

QStringList DeliveryExchangeDocument(const TestRecord &rec, const AppSettings &settings,
                                     const ExchangeInfo &info)
{
    TestRecord own = rec;
    ExchangeInfo items = info;
    items.Hyodai[15] = rec.PointName;  // the exchange window opens with the test's point name
    return BuildExchangeDocument(own, settings, items);
}

DeliveryResult WriteDelivery(const DeliveryPlan &plan, const AppSettings &settings,
                             const ExchangeInfo &info, const DeliveryHooks &hooks)
{
    DeliveryResult result;
    QStringList madeFolders;
    std::mutex folderLock;  // workers make the boring folders too
    const int total = plan.TestCount();
    std::vector<const DeliveryTest *> tests;
    std::vector<const DeliveryBoring *> boringOf;
    for (const DeliveryBoring &boring : plan.Borings)
        for (const DeliveryTest &test : boring.Tests) {
            tests.push_back(&test);
            boringOf.push_back(&boring);
        }
    auto wrote = [&](const QString &path) {
        result.Written << path;
        if (hooks.Written)
            hooks.Written(path);
    };
    auto folderFor = [&](const QString &path, FileError *err) {
        std::lock_guard<std::mutex> lock(folderLock);
        return makeFolder(path, madeFolders, err);
    };
    auto cannotWrite = [](const QString &path, const QString &why) {
        return FileError{path, why.isEmpty() ? QStringLiteral("ファイルを書き込めません") : why, QString()};
    };

    // With the sheets drawn as bytes, the files are made on workers.
    std::unique_ptr<FilesAhead> ahead;
    if (hooks.SheetPdfBytes || hooks.ListPdfBytes) {
        // What a delivery ended by a crash or a kill left under the hidden
        // names goes before this one writes them anew.
        for (const DeliveryTest *test : tests) {
            DiscardStagedFile(StagedFileName(test->XmlPath));
            DiscardStagedFile(StagedFileName(test->PdfPath));
        }
        DiscardStagedFile(StagedFileName(plan.ListPdfPath));
        // Copies for the workers: nothing of the caller's is touched there.
        const auto sheetBytes = hooks.SheetPdfBytes;
        FilesAhead::MakeTest makeTest = [&, sheetBytes, settings, info](int i, FilesAhead::Made &made) {
            const DeliveryTest &test = *tests[size_t(i)];
            if (!folderFor(boringOf[size_t(i)]->FolderPath, &made.error))
                return;
            const QByteArray xml = ExchangeDocumentBytes(DeliveryExchangeDocument(test.Record, settings, info));
            if (!StageFile(test.XmlPath, xml, &made.xml, &made.error))
                return;
            if (!sheetBytes)
                return;
            QString why;
            const QByteArray sheet = sheetBytes(test.Record, &why);
            if (sheet.isEmpty())
                made.error = cannotWrite(test.PdfPath, why);
            else
                StageFile(test.PdfPath, sheet, &made.pdf, &made.error);
        };
        FilesAhead::MakeList makeList;
        if (hooks.ListPdfBytes && total > 0) {
            const auto listBytes = hooks.ListPdfBytes;
            makeList = [&, listBytes](FilesAhead::Made &made) {
                if (!folderFor(plan.RootPath, &made.error))
                    return;
                QString why;
                const QByteArray bytes = listBytes(plan, &why);
                if (bytes.isEmpty())
                    made.error = cannotWrite(plan.ListPdfPath, why);
                else
                    StageFile(plan.ListPdfPath, bytes, &made.pdf, &made.error);
            };
        }
        ahead = std::make_unique<FilesAhead>(total, std::move(makeTest), std::move(makeList), hooks.Threads);
    }
    auto finish = [&] {
        // The workers first: what they made and was not put in place goes.
        ahead.reset();
        // Folders made for files that were never written would look like an
        // empty boring in the delivery.
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it);
        return result;
    };

    for (int index = 0; index < total; ++index) {
        const DeliveryTest &test = *tests[size_t(index)];
        if (hooks.Progress && !hooks.Progress(result.TestsDone, total, test.XmlPath)) {
            result.Cancelled = true;
            return finish();
        }
        if (ahead) {
            // Both files made before either is put in place: a cancel while
            // they are made leaves no test half written.
            FilesAhead::Made made;
            const auto alive = [&] { return !hooks.Progress || hooks.Progress(result.TestsDone, total, test.XmlPath); };
            if (!ahead->takeTest(index, made, alive)) {
                result.Cancelled = true;
                return finish();
            }
            if (made.error.isSet()) {
                DiscardStagedFile(made.xml);
                DiscardStagedFile(made.pdf);
                result.Error = made.error;
                return finish();
            }
            if (!PutStagedFile(made.xml, test.XmlPath, &result.Error)) {
                DiscardStagedFile(made.pdf);
                return finish();
            }
            wrote(test.XmlPath);
            if (!made.pdf.isEmpty()) {
                if (!PutStagedFile(made.pdf, test.PdfPath, &result.Error))
                    return finish();
                wrote(test.PdfPath);
            }
        } else {
            if (!folderFor(boringOf[size_t(index)]->FolderPath, &result.Error))
                return finish();
            const QStringList lines = DeliveryExchangeDocument(test.Record, settings, info);
            if (!WriteExchangeDocument(test.XmlPath, lines, &result.Error))
                return finish();
            wrote(test.XmlPath);
        }
        if (!hooks.SheetPdfBytes && hooks.WriteSheetPdf) {
            if (!hooks.WriteSheetPdf(test.Record, test.PdfPath, &result.Error)) {
                if (!result.Error.isSet())
                    result.Error = cannotWrite(test.PdfPath, QString());
                return finish();
            }
            wrote(test.PdfPath);
        }
        ++result.TestsDone;
    }
    if ((hooks.ListPdfBytes || hooks.WriteListPdf) && total > 0) {
        const auto alive = [&] { return !hooks.Progress || hooks.Progress(result.TestsDone, total, plan.ListPdfPath); };
        if (!alive()) {
            result.Cancelled = true;
            return finish();
        }
        if (hooks.ListPdfBytes) {
            FilesAhead::Made list;
            if (!ahead->takeList(list, alive)) {
                result.Cancelled = true;
                return finish();
            }
            if (list.error.isSet()) {
                DiscardStagedFile(list.pdf);
                result.Error = list.error;
                return finish();
            }
            if (!PutStagedFile(list.pdf, plan.ListPdfPath, &result.Error))
                return finish();
        } else if (!hooks.WriteListPdf(plan, plan.ListPdfPath, &result.Error)) {
            if (!result.Error.isSet())
                result.Error = cannotWrite(plan.ListPdfPath, QString());
            return finish();
        }
        wrote(plan.ListPdfPath);
    }
    if (hooks.Progress)
        hooks.Progress(result.TestsDone, total, QString());
    return finish();
}
