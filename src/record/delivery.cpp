/*
 * Plans and writes a delivery: a folder tree with one exchange XML per test, optionally a PDF
 * sheet beside it, and a list PDF at the top. DeliveryRowsOf turns the list setup into numbered
 * rows, DeliveryRowsProblem checks them, PlanDelivery reads and evaluates the tests and fixes
 * their target paths, and WriteDelivery carries the plan out. Planning writes nothing to disk.
 * Sheets may be drawn on worker threads while the calling thread writes the files in plan order,
 * and a cancel or an error ends the run with the files already written still listed in the result.
 */
#include "delivery.h"
#include "evaluate.h"
#include "numfmt.h"
#include "testfile.h"
#include "newrecord.h"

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
        // The parent comes first, as mkdir makes one level only. The comparison with `path` ends
        // the recursion at a root, whose parent is itself.
        if (parent != path && !makeFolder(parent, made, err))
            return false;
        if (QDir().mkdir(path)) {
            made << path;
            return true;
        }
    }
    // A file of that name, or a folder that does not let us in.
    if (err && !err->isSet())
        *err = FileError{path, CannotMakeFolder};
    return false;
}

// The main window shows these header numbers through their patterns and
// keeps what it shows, so an opened test computes with those values.
void takeHeaderNumbersAsShown(TestRecord &r)
{
    // Formats and reads back, so the digits the pattern drops are gone from the value too: 1.234
    // under "0.00" becomes 1.23.
    auto shown = [](float v, const char *pattern) {
        return float(LeadingNumber(FormatNumber(v, QString::fromLatin1(pattern))));
    };
    r.SectionDepth[0] = shown(r.SectionDepth[0], "0.00");
    r.SectionDepth[1] = shown(r.SectionDepth[1], "0.00");
    r.HoleDiameter = shown(r.HoleDiameter, "0.000");
    r.EquilibriumLevel = shown(r.EquilibriumLevel, "0.000");
    r.PipeTopHeight = shown(r.PipeTopHeight, "0.00");
}

// The data sheets of a delivery, drawn on workers a little ahead of the
// writing: at most two per worker wait in memory, so a survey of a thousand
// tests needs no more than a few.
class SheetsAhead {
public:
    using Draw = std::function<QByteArray(const TestRecord &, QString *)>;

    // The records are borrowed, not copied, and must outlive this object. With 4 threads, 8 sheets
    // may be scheduled ahead; a count of 0 or less takes the machine's ideal number.
    SheetsAhead(std::vector<const TestRecord *> tests, Draw draw, int threads)
        : m_tests(std::move(tests)), m_draw(std::move(draw)), m_slots(m_tests.size())
    {
        const int n = threads > 0 ? threads : QThread::idealThreadCount();
        m_pool.setMaxThreadCount(qMax(1, n));
        m_ahead = 2 * qMax(1, n);
    }

    ~SheetsAhead()
    {
        // The flag goes up before the queue is emptied, so a job that starts in between skips its
        // drawing. Jobs already drawing are waited for, because they use the members.
        m_stop = true;
        m_pool.clear();
        m_pool.waitForDone();
    }

    // The sheet of test i, waited for; while waiting, `alive` runs about
    // every 50 ms and cancels by answering false.
    bool take(int i, QByteArray &bytes, QString &error, const std::function<bool()> &alive)
    {
        // Each call moves the window on: with m_ahead 8, take(0) schedules tests 0 to 7 and
        // take(1) adds test 8. Tests are therefore meant to be taken in ascending order.
        scheduleUpTo(qMin(int(m_slots.size()), i + m_ahead));
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_slots[size_t(i)].done) {
            if (m_cv.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                // The lock is released while the callback runs, so workers can deliver their
                // sheets meanwhile. It is taken again before `done` is read.
                lock.unlock();
                if (alive && !alive())
                    return false;
                lock.lock();
            }
        }
        Slot &slot = m_slots[size_t(i)];
        // The bytes are handed over rather than copied, which frees the slot's memory. A sheet can
        // thus be taken once; a second call for the same test would find it empty.
        bytes = std::move(slot.bytes);
        error = slot.error;
        slot.bytes = QByteArray();
        return true;
    }

private:
    struct Slot {
        QByteArray bytes;
        QString error;
        bool done = false;
    };

    void scheduleUpTo(int end)
    {
        for (; m_scheduled < end; ++m_scheduled) {
            const int i = m_scheduled;
            // Drawing runs outside the lock, so several sheets can be drawn at once; only the
            // hand-over to the slot is guarded. `done` is set even when the drawing was skipped or
            // failed, otherwise take would wait forever.
            m_pool.start([this, i] {
                QByteArray bytes;
                QString error;
                if (!m_stop)
                    bytes = m_draw(*m_tests[size_t(i)], &error);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_slots[size_t(i)].bytes = std::move(bytes);
                m_slots[size_t(i)].error = error;
                m_slots[size_t(i)].done = true;
                m_cv.notify_all();
            });
        }
    }

    std::vector<const TestRecord *> m_tests;
    Draw m_draw;
    // Sized once in the constructor and never resized, so references to a slot stay valid while
    // workers fill others.
    std::vector<Slot> m_slots;
    // The first test not yet given to the pool. Only the thread that calls take touches it, so it
    // needs no lock.
    int m_scheduled = 0;
    int m_ahead = 2;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QThreadPool m_pool;  // last: its workers end before the rest goes
};

}  // namespace

// The header numbers are rounded before the evaluation, which must compute with the shown values.
// When the file cannot be read, false is returned and `rec` has already been reset, so its former
// content is gone.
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
        // Numbers run on over the series kept: with prefixes in source rows 0 and 2 only, these
        // get numbers 1 and 2.
        r.BoringNumber = int(rows.size()) + 1;
        rows << r;
    }
    return rows;
}

// Returns the first problem found, or an empty string when the rows can be used. Names are
// compared rather than numbers, so 5 and 5 with ExistingHole do not clash: BRG0005 and BRG0005A.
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

// Test 12 with extension XML gives TS000012.XML.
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
            // A missing file is an ordinary gap in the series and is passed over, while one that
            // exists but cannot be read is reported in Unreadable.
            if (!QFileInfo(path).isFile())
                continue;
            DeliveryTest test;
            test.SourcePath = path;
            if (!ReadDeliveryTest(path, settings, test.Record)) {
                plan.Unreadable << path;
                continue;
            }
            // Counted from the tests accepted so far, so gaps and unreadable files leave no hole
            // in the delivered names: source files 0 and 3 become tests 1 and 2.
            const int number = int(boring.Tests.size()) + 1;
            test.XmlPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("XML")));
            test.PdfPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("PDF")));
            boring.Tests << test;
        }
        // A boring without readable tests is left out; the others keep the numbers of their rows.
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
    // Works on copies, so the plan's record and the exchange items shared by all tests stay
    // unchanged, and one test's point name cannot reach the next document.
    TestRecord own = rec;
    ExchangeInfo items = info;
    items.Hyodai[15] = rec.PointName;  // the exchange window opens with the test's point name
    return BuildExchangeDocument(own, settings, items);
}

DeliveryResult WriteDelivery(const DeliveryPlan &plan, const AppSettings &settings,
                             const ExchangeInfo &info, const DeliveryHooks &hooks)
{
    DeliveryResult result;
    QStringList made;
    const int total = plan.TestCount();
    auto wrote = [&](const QString &path) {
        result.Written << path;
        if (hooks.Written)
            hooks.Written(path);
    };
    auto finish = [&] {
        // Folders made for files that were never written would look like an
        // empty boring in the delivery.
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
        return result;
    };

    // Declared after `finish`, so ended (its workers waited for) before the
    // result is handed back.
    std::unique_ptr<SheetsAhead> sheets;
    // SheetPdfBytes is called on worker threads, possibly several at once; the other hooks run on
    // the calling thread. When it is set, WriteSheetPdf is not used. The records are collected in
    // the same order as the loops below visit them, because `index` is the only link between a
    // test and its sheet.
    if (hooks.SheetPdfBytes) {
        std::vector<const TestRecord *> records;
        for (const DeliveryBoring &boring : plan.Borings)
            for (const DeliveryTest &test : boring.Tests)
                records.push_back(&test.Record);
        sheets = std::make_unique<SheetsAhead>(std::move(records), hooks.SheetPdfBytes, hooks.Threads);
    }

    int index = 0;
    for (const DeliveryBoring &boring : plan.Borings) {
        for (const DeliveryTest &test : boring.Tests) {
            if (hooks.Progress && !hooks.Progress(result.TestsDone, total, test.XmlPath)) {
                result.Cancelled = true;
                return finish();
            }
            // The sheet first: a cancel while it is drawn leaves no test half written.
            QByteArray sheet;
            if (sheets) {
                QString why;
                // Repeats the progress call with unchanged values while the sheet is awaited, so
                // the hook must accept the same test many times.
                const auto alive = [&] { return !hooks.Progress || hooks.Progress(result.TestsDone, total, test.XmlPath); };
                if (!sheets->take(index, sheet, why, alive)) {
                    result.Cancelled = true;
                    return finish();
                }
                // No bytes means the drawing failed. This is found before the XML is written, so
                // the test leaves no file behind.
                if (sheet.isEmpty()) {
                    result.Error = FileError{test.PdfPath, why.isEmpty() ? QStringLiteral("ファイルを書き込めません") : why,
                                             QString()};
                    return finish();
                }
            }
            ++index;
            // Folders are made just before their first file, so a run stopped earlier leaves none
            // for the borings it did not reach.
            if (!makeFolder(boring.FolderPath, made, &result.Error))
                return finish();
            const QStringList lines = DeliveryExchangeDocument(test.Record, settings, info);
            if (!WriteExchangeDocument(test.XmlPath, lines, &result.Error))
                return finish();
            wrote(test.XmlPath);
            if (sheets) {
                if (!WriteFileAtomic(test.PdfPath, sheet, &result.Error))
                    return finish();
                wrote(test.PdfPath);
            } else if (hooks.WriteSheetPdf) {
                if (!hooks.WriteSheetPdf(test.Record, test.PdfPath, &result.Error)) {
                    // A hook may fail without saying why; a general message then makes sure the
                    // result still carries an error.
                    if (!result.Error.isSet())
                        result.Error = FileError{test.PdfPath, QStringLiteral("ファイルを書き込めません")};
                    return finish();
                }
                wrote(test.PdfPath);
            }
            // Counted once all files of the test are written, so a test whose PDF fails is not
            // counted although its XML is in Written.
            ++result.TestsDone;
        }
    }
    // The list comes last, after every test has been written, and is left out when the plan holds
    // no test.
    if (hooks.WriteListPdf && total > 0) {
        if (hooks.Progress && !hooks.Progress(result.TestsDone, total, plan.ListPdfPath)) {
            result.Cancelled = true;
            return finish();
        }
        if (!hooks.WriteListPdf(plan, plan.ListPdfPath, &result.Error)) {
            if (!result.Error.isSet())
                result.Error = FileError{plan.ListPdfPath, QStringLiteral("ファイルを書き込めません")};
            return finish();
        }
        wrote(plan.ListPdfPath);
    }
    // A closing report with an empty path; its answer is ignored, as nothing is left to cancel.
    if (hooks.Progress)
        hooks.Progress(result.TestsDone, total, QString());
    return finish();
}
