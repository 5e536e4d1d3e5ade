/*
 * Turns rows of the list set-up into a numbered tree of test documents and swaps it into the
 * output folder in one step. Planning finds and reads the test files and fixes every final path,
 * and the checks, the results table and the written record all work from that plan. Writing maps
 * the final paths into a staging folder, where worker threads make the files while the calling
 * thread reports progress, takes a cancel and collects the first error. Workers and caller share
 * one small block of state under a mutex, plus an atomic stop flag. Two renames then put the tree
 * in place, and a failure or cancel before that leaves the earlier tree standing.
 */
#include "delivery.h"
#include "record/evaluate.h"
#include "record/exchangedtd.h"
#include "record/newrecord.h"
#include "record/numfmt.h"
#include "record/stratum.h"
#include "record/testfile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The delivery's workers: up to `threads` threads taking tasks in order
// from one queue. Tasks go over and their captures are freed under the
// queue's own mutex, which the thread sanitizer sees (Qt's pool hands them
// over under a lock it cannot see).
class WorkerPool {
public:
    // At least one worker is allowed even for a count of zero or less, since with none a queued
    // task would never run.
    explicit WorkerPool(int threads) : m_threads(qMax(1, threads)) {}
    ~WorkerPool() { waitForDone(); }
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Called from the delivering thread only, because m_workers is read and grown here without the
    // mutex. A thread is added per task until the limit is reached, so 3 tasks on a limit of 8
    // start 3 threads.
    void start(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_queue.push_back(std::move(task));
        }
        // A wake-up sent while every worker is busy may reach nobody, but nothing is lost: a
        // worker looks at the queue again before it sleeps.
        if (int(m_workers.size()) < m_threads)
            m_workers.emplace_back([this] { work(); });
        else
            m_wake.notify_one();
    }
    // Drops the tasks not yet begun.
    void clear()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_queue.clear();
    }
    // Runs what is queued, then ends the workers.
    void waitForDone()
    {
        {
            // The flag is set under the mutex so that a worker cannot test the wait condition,
            // miss the change and then sleep through the notification.
            std::lock_guard<std::mutex> g(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_workers)
            t.join();
        // With the list emptied, a second call has nothing to join. This lets WriteDelivery wait
        // explicitly and the destructor wait again.
        m_workers.clear();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> l(m_mutex);
                // Closing alone does not end a worker. It leaves only when the queue is empty too,
                // so tasks queued before closing still run unless clear() dropped them.
                m_wake.wait(l, [this] { return m_closing || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Runs without the mutex, so that other workers can take tasks meanwhile and the task
            // itself may block on other locks.
            task();
            std::lock_guard<std::mutex> g(m_mutex);
            task = nullptr;  // its captures go while the queue is held
        }
    }

    const int m_threads;
    std::vector<std::thread> m_workers;  // touched by the delivering thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_closing = false;
};

FileError folderError(const QString &path, const QString &description)
{
    return FileError{path, description, QString()};
}

// Why nothing can be written into `folder`: the program's own words for a
// folder that is read-only (a read-only disk, or no write permission for
// anyone), else what the system says.
QString unwritableFolderText(const QString &folder)
{
    const QFileInfo fi(folder);
    const QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QString probe = QDir(folder).filePath(DeliveryLockName());
    const QString described = DescribeFileFailure(probe, QString(), true);
    // The read-only text needs every write bit to be missing: mode 0555 gets it, while 0755 owned
    // by someone else still has the owner's bit and gets the system's reason.
    if (fi.isDir() && !(fi.permissions() & write))
        return QStringLiteral("読み取り専用のため書き込めません");
    return described;
}

// The tree while it is written: the same paths below the staging folder.
QString staged(const DeliveryPlan &plan, const QString &staging, const QString &finalPath)
{
    // Every path of the plan begins with its root.
    return staging + finalPath.mid(plan.RootPath.size());
}

}  // namespace

QString DeliveryRootName() { return QStringLiteral("TEST"); }
QString DeliveryTestFileName(int n, const QString &extension)
{
    // The number follows three fixed zeros, so n = 12 gives "TS000012.XML" for the extension
    // "XML".
    return QStringLiteral("TS000") + FormatNumber(n, QStringLiteral("000")) + QLatin1Char('.') + extension;
}
QString DeliveryListPdfName() { return QStringLiteral("TESTLIST.PDF"); }
QString DeliveryRecordName() { return QStringLiteral("DELIVERY.TXT"); }
// These names lie in the same folder as TEST, so putting a tree in place or aside is a rename
// within one folder and not a copy.
QString DeliveryStagingName() { return QStringLiteral(".TEST.new"); }
QString DeliveryPreviousName() { return QStringLiteral(".TEST.old"); }
QString DeliveryLockName() { return QStringLiteral(".TEST.lock"); }
QString DeliveryDiscardName() { return QStringLiteral(".TEST.gone"); }
QString DeliveryBusyText() { return QStringLiteral("別の電子成果品の作成がこのフォルダに書き込んでいます"); }

int DeliveryPlan::TestCount() const
{
    // Borings with 3 and 2 tests give 5. WriteDelivery uses this sum both as the progress total
    // and to know how many tasks must end.
    int n = 0;
    for (const DeliveryBoring &b : Borings)
        n += int(b.Tests.size());
    return n;
}

bool ReadDeliveryTest(const QString &path, const AppSettings &settings, TestRecord &rec)
{
    // Evaluation needs an opened record, so a failed read returns before it and the caller must
    // not use `rec`.
    if (OpenTestRecord(rec, path, settings.MaxData) != ReadResult::Ok)
        return false;
    EvaluateTest(rec, settings);
    return true;
}

QStringList SeriesTestFiles(const DeliveryRow &row, QVector<DeliveryFinding> *findings)
{
    // The index in this list is the file number, so it has its full length from the start. The
    // early returns below hand it back with every slot empty, and callers skip empty slots.
    QStringList files;
    for (int n = 0; n < ListFilesPerRow; ++n)
        files << QString();
    const QString boring = BoringFolderName(row.BoringNumber, row.ExistingHole);
    // An empty folder in the row means the current directory. The dot serves the lookup and the
    // messages only; the returned paths are built from the row's own text.
    const QString shown = QDir::toNativeSeparators(row.Folder.isEmpty() ? QStringLiteral(".") : row.Folder);
    const QFileInfo folder(row.Folder.isEmpty() ? QStringLiteral(".") : row.Folder);
    auto tell = [&](DeliveryRule rule, const QString &detail) {
        if (findings)
            *findings << MakeFinding(rule, boring, QString(), QString(), detail);
    };
    if (!folder.isDir()) {
        tell(DeliveryRule::FolderMissing, shown);
        return files;
    }
    QDir dir(folder.filePath());
    // Listing a folder needs read permission, but reaching the files in it needs execute
    // permission on Unix, so both are asked for.
    if (!folder.isReadable() || !folder.isExecutable()) {
        tell(DeliveryRule::FolderUnreadable, shown);
        return files;
    }
    // The desktop registers "*.cse" as well as "*.CSE": a name is matched
    // whatever its case, as on the systems the files come from.
    QHash<QString, QStringList> byName;
    // Hidden and system files are included so that a test file with such an attribute is not
    // passed over. Sorting by name makes the choice between names differing only in case
    // repeatable.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        byName[name.toLower()] << name;
    const QString prefix = ListFolderWithSeparator(row.Folder);
    for (int n = 0; n < ListFilesPerRow; ++n) {
        const QString want = QFileInfo(ListTestFilePath(QString(), row.FilePrefix, n)).fileName();
        QStringList found = byName.value(want.toLower());
        if (found.isEmpty())
            continue;
        // The name the list window would open first.
        const int exact = int(found.indexOf(want));
        // An index of 0 is already in front and -1 means no exact match, so only a later exact
        // match has to move. The first name then fills the slot and the others are reported as
        // repeats.
        if (exact > 0)
            found.move(exact, 0);
        files[n] = prefix + found.first();
        for (int i = 1; i < found.size(); ++i)
            tell(DeliveryRule::SameNumberTwice, QDir::toNativeSeparators(prefix + found.at(i)));
    }
    // Numbers missing between the first and the last file of the series.
    int first = -1, last = -1;
    // Files numbered 0, 1 and 4 give first = 0 and last = 4, so 2 and 3 are reported. Numbers
    // before the first or after the last file are no gap, and an empty series leaves first at -1,
    // which keeps the next loop from running.
    for (int n = 0; n < ListFilesPerRow; ++n)
        if (!files.at(n).isEmpty()) {
            if (first < 0)
                first = n;
            last = n;
        }
    QStringList gaps;
    for (int n = first + 1; first >= 0 && n < last; ++n)
        if (files.at(n).isEmpty())
            gaps << QFileInfo(ListTestFilePath(QString(), row.FilePrefix, n)).fileName();
    if (!gaps.isEmpty())
        tell(DeliveryRule::NumberGap, gaps.join(QStringLiteral(", ")));
    return files;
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
        boring.Row = row;
        boring.FolderName = BoringFolderName(row.BoringNumber, row.ExistingHole);
        boring.FolderPath = QDir(plan.RootPath).filePath(boring.FolderName);
        // The slots come back in file-number order, which fixes the order of the tests in the
        // folder, the results list and the record.
        const QStringList files = SeriesTestFiles(row, &plan.Findings);
        for (const QString &path : files) {
            if (path.isEmpty())
                continue;
            DeliveryTest test;
            test.SourcePath = path;
            if (!ReadDeliveryTest(path, settings, test.Record)) {
                plan.Unreadable << path;
                plan.Findings << MakeFinding(DeliveryRule::FileUnreadable, boring.FolderName, QString(), QString(),
                                             QDir::toNativeSeparators(path));
                continue;
            }
            // Counts the tests read so far and not the file number: if files 0, 1 and 2 exist and
            // 1 is unreadable, file 2 becomes test 2.
            const int number = int(boring.Tests.size()) + 1;
            test.XmlPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("XML")));
            test.PdfPath = QDir(boring.FolderPath).filePath(DeliveryTestFileName(number, QStringLiteral("PDF")));
            boring.Tests << test;
        }
        // A boring with no readable test leaves a finding but no entry, so WriteDelivery makes no
        // empty folder for it.
        if (boring.Tests.isEmpty())
            plan.Findings << MakeFinding(DeliveryRule::BoringWithoutTests, boring.FolderName, QString(), QString());
        else
            plan.Borings << boring;
    }
    return plan;
}

QVector<DeliveryFinding> CheckDelivery(const DeliveryPlan &plan, const ExchangeInfo &shared,
                                       const QString &placeholderCompany)
{
    // Findings run from the survey through borings and tests to what planning noted. Repeats are
    // removed last, over the joined list, because the same finding can come from more than one
    // step.
    QVector<DeliveryFinding> out = CheckDeliverySurvey(shared, placeholderCompany);
    for (const DeliveryBoring &b : plan.Borings) {
        out << CheckDeliveryBoring(BoringExchangeInfo(shared, b.Row), b.FolderName);
        for (const DeliveryTest &t : b.Tests)
            out << CheckDeliveryTest(t.Record, b.FolderName, QFileInfo(t.SourcePath).fileName());
    }
    out << plan.Findings;
    return WithoutRepeats(out);
}

ExchangeInfo DeliveryExchangeInfo(const QString &organisationName, const QString &iniPath)
{
    ExchangeInfo info;
    // The defaults must come first, as clearing after the read would wipe what the settings file
    // gave.
    ClearExchangeInfo(info, organisationName, QString());
    ReadExchangeIni(info, iniPath);
    return info;
}

QStringList DeliveryExchangeDocument(const TestRecord &rec, const AppSettings &settings,
                                     const ExchangeInfo &info)
{
    // Works on copies, so neither the plan's record nor the shared items change. Several workers
    // run this at once, and each test puts its own point name into its copy.
    TestRecord own = rec;
    ExchangeInfo items = info;
    items.Hyodai[HyodaiField::SiteName] = rec.PointName;  // the exchange window opens with the test's point name
    return BuildExchangeDocument(own, settings, items);
}

ListTable DeliveryListTable(const DeliveryPlan &plan, const ListSetup &setup, const AppSettings &)
{
    ListTable table;
    for (const DeliveryBoring &b : plan.Borings) {
        const int row = b.Row.SourceRow;
        StratumTable stratum;
        // The source row is checked against the array bounds before use. With no valid row, no
        // stratum file or a failed read, the boring's tests still get their lines, with a null
        // stratum table.
        bool hasStratum = row >= 0 && row < SourceRowCount && !setup.SourceRow[row].StratumFile.isEmpty();
        if (hasStratum) {
            stratum.FileName = setup.SourceRow[row].StratumFile;
            hasStratum = ReadStratumFile(stratum);
        }
        for (const DeliveryTest &t : b.Tests) {
            const ListRow line = MakeListRow(t.Record, hasStratum ? &stratum : nullptr, setup.FlowPerMetre, false);
            // Widens to the longest hole name met: names of 5, 8 and 6 characters end at 8, unless
            // the width was larger to begin with.
            table.HoleNameWidth = qMax<qint16>(table.HoleNameWidth, qint16(line.Cell[0].size()));
            table.Rows.append(line);
            ++table.ListRowCount;
        }
    }
    return table;
}

QStringList DeliveryRecordLines(const DeliveryPlan &plan)
{
    QStringList lines;
    lines << QStringList{QuotedField(QStringLiteral("ボーリング")), QuotedField(QStringLiteral("試験")),
                         QuotedField(QStringLiteral("試験ファイル")), QuotedField(QStringLiteral("地点名")),
                         QuotedField(QStringLiteral("透水係数(m/sec)"))}
                 .join(QLatin1Char(','));
    // The test is named without its extension, so one entry stands for both XML and PDF. The
    // source path is made absolute because a row's folder may be relative to the current
    // directory, which would mean nothing to a later reader.
    for (const DeliveryBoring &b : plan.Borings)
        for (const DeliveryTest &t : b.Tests)
            lines << QStringList{QuotedField(b.FolderName), QuotedField(QFileInfo(t.XmlPath).completeBaseName()),
                                 QuotedField(QDir::toNativeSeparators(QFileInfo(t.SourcePath).absoluteFilePath())),
                                 QuotedField(t.Record.PointName), QuotedField(t.Record.KText)}
                         .join(QLatin1Char(','));
    return lines;
}

DeliveryResult WriteDelivery(const DeliveryPlan &plan, const AppSettings &settings, const ExchangeInfo &info,
                             const DeliveryHooks &hooks)
{
    DeliveryResult result;
    const QString out = plan.OutputFolder;
    const QString root = plan.RootPath;
    const QString staging = QDir(out).filePath(DeliveryStagingName());
    const QString previous = QDir(out).filePath(DeliveryPreviousName());
    const QString discard = QDir(out).filePath(DeliveryDiscardName());

    const QFileInfo outInfo(out);
    if (outInfo.exists() && !outInfo.isDir()) {
        result.Error = folderError(out, QStringLiteral("同じ名前のファイルがあるため、フォルダを作れません"));
        return result;
    }
    if (!outInfo.exists() && !QDir().mkpath(out)) {
        // The nearest folder that exists says why.
        QString above = QFileInfo(out).absolutePath();
        // Climbs until a folder exists: for /a/b/c with only /a present it goes from /a/b to /a.
        // The second condition stops it at the top, where a path is its own parent.
        while (!QFileInfo(above).isDir() && QFileInfo(above).absolutePath() != above)
            above = QFileInfo(above).absolutePath();
        result.Error = folderError(out, unwritableFolderText(above));
        return result;
    }

    if (QFileInfo::exists(root) && !QFileInfo(root).isDir()) {
        result.Error = folderError(root, QStringLiteral("TEST という名前のファイルがあるため、フォルダを置けません"));
        return result;
    }

    // One delivery at a time per output folder. The lock is the system's
    // (it goes when the process dies); a lock file left by a process that is
    // gone is taken over.
    QLockFile lock(QDir(out).filePath(DeliveryLockName()));
    // Zero switches off expiry by age. With Qt's default of 30 seconds, a long delivery could lose
    // its lock to another one while still writing.
    lock.setStaleLockTime(0);
    // Does not wait for the other delivery. The lock is a local object, so it is held until this
    // function returns, including while finish() deletes old trees.
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError) {
            result.Busy = true;
            result.Error = folderError(out, DeliveryBusyText());
        } else {
            result.Error = folderError(out, unwritableFolderText(out));
        }
        return result;
    }

    // What a delivery that died left: a previous TEST moved aside but not
    // replaced goes back; a half-written tree goes.
    if (!QFileInfo::exists(root) && QFileInfo(previous).isDir())
        QDir().rename(previous, root);
    // A failure here ends the delivery, because the staging folder is created anew below and that
    // needs the name to be free.
    if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively()) {
        result.Error = folderError(staging, QStringLiteral("前回の作成途中のフォルダを削除できません"));
        return result;
    }
    // Comes after the step that may turn the previous tree back into TEST. The names must be free
    // again, since the renames further down cannot go onto an existing folder.
    for (const QString &gone : {previous, discard})
        if (QFileInfo::exists(gone))
            QDir(gone).removeRecursively();

    // The outcome is told before what it leaves behind is removed: a tree of
    // some thousand files takes a while to delete, and the user waits for
    // none of it.
    bool replaced = false;
    // Every return after the staging folder is made goes through here. Success removes the
    // replaced tree, if there was one; otherwise the staging tree is renamed to the discard name
    // and removed, or removed where it is if the rename fails. The returns above this point do not
    // call Decided.
    auto finish = [&] {
        QString remove;
        if (result.Complete()) {
            if (replaced)
                remove = previous;
        } else if (QFileInfo::exists(staging)) {
            remove = QDir().rename(staging, discard) ? discard : staging;
        }
        if (hooks.Decided)
            hooks.Decided(result);
        if (!remove.isEmpty())
            QDir(remove).removeRecursively();
        return result;
    };
    if (!QDir().mkdir(staging)) {
        result.Error = folderError(out, unwritableFolderText(out));
        return result;
    }
    for (const DeliveryBoring &b : plan.Borings) {
        const QString folder = staged(plan, staging, b.FolderPath);
        // mkdir also fails when the folder exists, so the folder names of the plan's borings must
        // differ. All folders are made before any worker starts, so the workers can write into
        // them at once.
        if (!QDir().mkdir(folder)) {
            result.Error = folderError(b.FolderPath, unwritableFolderText(staging));
            return finish();
        }
        FileError e;
        if (!WriteFileAtomic(QDir(folder).filePath(ExchangeDtdName()), ExchangeDtdBytes(), &e)) {
            result.Error = e;
            // Errors name the place under TEST that the user knows, not the hidden staging path
            // where the write failed.
            result.Error.Path = QDir(b.FolderPath).filePath(ExchangeDtdName());
            return finish();
        }
    }

    // The files are made on workers; this thread waits, tells the progress
    // and takes a cancel.
    struct Shared {
        // Guards the counters, the error and the current name. Stop is atomic instead, because
        // workers test it between steps without taking the lock.
        std::mutex Mutex;
        std::condition_variable Done;
        std::atomic<bool> Stop{false};
        int Finished = 0;  // tasks ended, the list included
        int TestsDone = 0;
        FileError Error;
        QString Current;
    } s;
    const int total = plan.TestCount();
    const bool withList = hooks.ListPdfBytes && total > 0;
    // 5 tests with a list make 6 tasks. Without tests no list is drawn and the count is 0, so the
    // wait loop below does not run.
    const int tasks = total + (withList ? 1 : 0);
    // Only the first error is kept, as several workers may fail at about the same time. Setting
    // Stop makes the remaining tasks skip their work.
    auto fail = [&s](FileError e, const QString &finalPath) {
        e.Path = finalPath;
        std::lock_guard<std::mutex> g(s.Mutex);
        if (!s.Error.isSet())
            s.Error = e;
        s.Stop = true;
    };
    // Each task that runs must call this once, even when it skipped its work after Stop, or the
    // waiting loop would not see Finished reach the task count.
    auto ended = [&s](bool test) {
        std::lock_guard<std::mutex> g(s.Mutex);
        ++s.Finished;
        if (test)
            ++s.TestsDone;
        s.Done.notify_all();
    };
    auto write = [&](const QString &finalPath, const QByteArray &bytes) {
        FileError e;
        if (WriteFileAtomic(staged(plan, staging, finalPath), bytes, &e))
            return true;
        fail(e, finalPath);
        return false;
    };
    {
        // Lives in an inner block so that its destructor joins the workers before the shared state
        // and the lambdas, which the tasks hold by reference, go away.
        WorkerPool pool(hooks.Threads > 0 ? hooks.Threads : QThread::idealThreadCount());
        if (withList)
            pool.start([&] {
                if (!s.Stop) {
                    QString why;
                    const QByteArray bytes = hooks.ListPdfBytes(plan, &why);
                    // An empty result after Stop is not recorded as an error, so a cancelled
                    // drawing does not pass for a failed one.
                    if (bytes.isEmpty() && !s.Stop)
                        fail(folderError(QString(), why.isEmpty() ? QStringLiteral("ファイルを書き込めません") : why),
                             plan.ListPdfPath);
                    else if (!s.Stop)
                        write(plan.ListPdfPath, bytes);
                }
                ended(false);
            });
        for (const DeliveryBoring &b : plan.Borings) {
            const ExchangeInfo boringInfo = BoringExchangeInfo(info, b.Row);
            // The boring's items are copied into the task because that variable ends with the loop
            // pass. The test is taken by pointer, which holds because the plan outlives the pool
            // and is not changed.
            for (const DeliveryTest &test : b.Tests)
                pool.start([&, boringInfo, tp = &test] {
                    const DeliveryTest &t = *tp;
                    bool done = false;
                    if (!s.Stop) {
                        {
                            std::lock_guard<std::mutex> g(s.Mutex);
                            s.Current = t.XmlPath;
                        }
                        done = write(t.XmlPath, ExchangeDocumentBytes(
                                                    DeliveryExchangeDocument(t.Record, settings, boringInfo)));
                        // A test counts as done only when all its files are written. Without a
                        // sheet hook the XML alone is enough; with one, a stop during drawing
                        // leaves the sheet unwritten and the test uncounted.
                        if (done && hooks.SheetPdfBytes && !s.Stop) {
                            QString why;
                            const QByteArray sheet = hooks.SheetPdfBytes(t.Record, &why);
                            if (sheet.isEmpty()) {
                                fail(folderError(QString(), why.isEmpty() ? QStringLiteral("ファイルを書き込めません")
                                                                          : why),
                                     t.PdfPath);
                                done = false;
                            } else {
                                done = !s.Stop && write(t.PdfPath, sheet);
                            }
                        }
                    }
                    ended(done);
                });
        }
        // Waits for the workers, telling the progress about every 50 ms.
        std::unique_lock<std::mutex> lockShared(s.Mutex);
        // An early or spurious wake-up does no harm, since the condition is tested again on each
        // pass.
        while (s.Finished < tasks) {
            s.Done.wait_for(lockShared, std::chrono::milliseconds(50));
            // Copied under the lock and passed on after releasing it, so that a slow progress hook
            // does not hold up workers that are finishing.
            const int done = s.TestsDone;
            const QString current = s.Current;
            lockShared.unlock();
            if (hooks.Progress && !s.Stop && !hooks.Progress(done, total, current)) {
                result.Cancelled = true;
                s.Stop = true;
                pool.clear();
            }
            lockShared.lock();
            // A worker has failed: the queued tasks are dropped here, with the shared lock
            // released so that it is not held together with the pool's own mutex.
            if (s.Stop && !result.Cancelled) {
                lockShared.unlock();
                pool.clear();
                lockShared.lock();
            }
            if (s.Stop) {
                // Only the files being drawn are waited for; queued tasks are gone.
                lockShared.unlock();
                // The lock must be free during this wait, because running tasks need it to report
                // their end; holding it would be a deadlock. Dropped tasks never count as
                // finished, which is why the loop is left by break.
                pool.waitForDone();
                lockShared.lock();
                break;
            }
        }
        result.TestsDone = s.TestsDone;
        // Read after the loop, because a failure in the last task can end the loop without passing
        // the stop branch. A cancel takes precedence, and an error that came with it is not
        // reported.
        if (s.Error.isSet() && !result.Cancelled)
            result.Error = s.Error;
    }
    if (!result.Complete()) {
        return finish();
    }
    {
        FileError e;
        if (!WriteTextLines(QDir(staging).filePath(DeliveryRecordName()), DeliveryRecordLines(plan), &e)) {
            e.Path = QDir(root).filePath(DeliveryRecordName());
            result.Error = e;
            return finish();
        }
    }
    // The last chance to cancel. After this the trees are swapped without asking again.
    if (hooks.Progress && !hooks.Progress(total, total, QString())) {
        result.Cancelled = true;
        return finish();
    }

    // In place: the previous TEST aside, this one in, the previous one gone.
    const bool hadRoot = QFileInfo::exists(root);
    // Tells finish() that the old tree now lies under the previous name and may go. Both failure
    // paths below set it back to false, so that finish() does not delete that tree.
    replaced = hadRoot;
    // A folder that cannot be renamed is most often one another program
    // holds open (a file manager, a viewer of one of its files).
    auto cannotReplace = [&] {
        // The general "cannot write" text would not help here, so it gives way to a hint about
        // files in use; a more exact cause is shown as it is.
        const QString cause = DescribeFileFailure(root, QString(), true);
        return folderError(root, QStringLiteral("TEST フォルダを置き換えられません（%1）")
                                     .arg(cause == QLatin1String("ファイルを書き込めません")
                                              ? QStringLiteral("使用中のファイルがあるか、名前を変えられません")
                                              : cause));
    };
    if (hadRoot && !QDir().rename(root, previous)) {
        replaced = false;
        result.Error = cannotReplace();
        return finish();
    }
    // If the new tree cannot move in, the old one is moved back. Should the process die between
    // the two renames, the next delivery finds no TEST and restores the previous one at its start.
    if (!QDir().rename(staging, root)) {
        if (hadRoot)
            QDir().rename(previous, root);
        replaced = false;
        result.Error = cannotReplace();
        return finish();
    }

    // Runs only after the swap, so each path told to the hook is already in place. One boring with
    // two tests, sheets and a list gives 7 paths: the DTD, two XML and PDF pairs, the list and the
    // record.
    auto wrote = [&](const QString &path) {
        result.Written << path;
        if (hooks.Written)
            hooks.Written(path);
    };
    for (const DeliveryBoring &b : plan.Borings) {
        wrote(QDir(b.FolderPath).filePath(ExchangeDtdName()));
        for (const DeliveryTest &t : b.Tests) {
            wrote(t.XmlPath);
            if (hooks.SheetPdfBytes)
                wrote(t.PdfPath);
        }
    }
    if (withList)
        wrote(plan.ListPdfPath);
    wrote(QDir(root).filePath(DeliveryRecordName()));
    return finish();
}
