/*
 * Runs a private print scheduler in a temporary folder and gives the tests commands to act on it.
 * The process finds its scheduler through the CUPS_SERVER variable, which the command line tools
 * started here inherit. start() first points that variable at nothing and sets the real socket
 * only on success, so the order of its steps matters. The queue commands do nothing unless
 * m_running is set, and stop() ends the processes before their folder is deleted.
 */
#include "support_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {
QString script()
{
    return QStringLiteral(MELKO_SOURCE_DIR "/tools/cups-test-server.sh");
}

QString pdfFolder()
{
    // cups-pdf writes into the job owner's home as the system knows it.
    const passwd *pw = getpwuid(getuid());
    // Falls back to HOME when the user has no password entry. The temporary from qgetenv lasts
    // until the whole expression is done, long enough to be copied.
    return QString::fromLocal8Bit(pw ? pw->pw_dir : qgetenv("HOME").constData()) + QStringLiteral("/PDF");
}
}  // namespace

void UseNoPrintServer()
{
    qputenv("CUPS_SERVER", "/nonexistent/melko-no-print-server.sock");
}

bool CupsTestServer::start()
{
    // Comes first so that each early return below leaves the process without a print server.
    UseNoPrintServer();
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/melko-cups-XXXXXX"));
    if (!m_dir->isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return false;
    }
    QProcess p;
    p.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), m_dir->path(),
                                     QString::number(getpid())});
    // False both on a timeout and when bash cannot be started. The script may already have
    // launched a scheduler by then, so stop() looks for its process id.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        m_reason = QStringLiteral("the print server did not start in time");
        stop();
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_reason = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (m_reason.isEmpty())
            m_reason = QStringLiteral("cups-test-server.sh failed");
        return false;
    }
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir->path() + QStringLiteral("/cups.sock")));
    m_running = true;
    return true;
}

// May be called twice, as RunPrintingTests and the destructor do: without a folder there is
// nothing left to stop.
void CupsTestServer::stop()
{
    if (!m_dir)
        return;
    // By its process id only.
    QFile pidFile(m_dir->path() + QStringLiteral("/cupsd.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        // An empty or unreadable number becomes 0, and kill with 0 would signal this process's
        // whole group; 1 is the init process. Hence only ids above 1.
        if (pid > 1 && kill(pid, SIGTERM) == 0) {
            // Its folder goes once it has written its last state.
            QElapsedTimer timer;
            timer.start();
            // Signal 0 delivers nothing and only asks whether the process still exists. The wait
            // ends after about three seconds at most.
            while (kill(pid, 0) == 0 && timer.elapsed() < 3000)
                QThread::msleep(20);
        }
    }
    QFile watch(m_dir->path() + QStringLiteral("/watch.pid"));
    if (watch.open(QIODevice::ReadOnly)) {
        const pid_t pid = pid_t(watch.readAll().trimmed().toLongLong());
        if (pid > 1)
            kill(pid, SIGTERM);
    }
    m_running = false;
    // Deletes the folder, so it has to come after the process id files have been read.
    m_dir.reset();
}

QString CupsTestServer::pageLog() const
{
    if (!m_dir)
        return QString();
    QFile f(m_dir->path() + QStringLiteral("/log/page_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Polls every 50 ms until both the log and the folder show the token. The folder lies in the
// user's home and outlives the test, so the token should be unique to the job or an older file
// could match. It goes into a wildcard pattern, so it should not contain characters such as * or
// ?.
QString CupsTestServer::waitForPrintedFile(const QString &token, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // The page log line is written when the job has been processed.
        if (pageLog().contains(token)) {
            const QDir dir(pdfFolder());
            const QStringList files = dir.entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
            if (!files.isEmpty())
                return dir.filePath(files.first());
        }
        QThread::msleep(50);
    }
    return QString();
}

namespace {
// True only for a normal exit with code 0 within ten seconds.
bool runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}  // namespace

bool CupsTestServer::addQueue(const QString &name) const
{
    // Testing m_running first keeps lpadmin from being run without the private scheduler. The -E
    // has to follow -p, where it enables the queue and lets it accept jobs; ahead of it, it would
    // ask for encryption.
    return m_running
           && runTool(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                       QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
}

bool CupsTestServer::rejectJobs(const QString &name) const
{
    return m_running && runTool(QStringLiteral("cupsreject"), {name});
}

bool CupsTestServer::removeQueue(const QString &name) const
{
    return m_running && runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

bool CupsTestServer::holdJobs(const QString &name) const
{
    return m_running && runTool(QStringLiteral("cupsdisable"), {name});
}

// -1 means the question failed, which a caller must keep apart from 0, an empty queue.
int CupsTestServer::jobCount(const QString &name) const
{
    if (!m_running)
        return -1;
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), name});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    // One line a job: "NAME-12  root  30720  …".
    const QString prefix = name + QLatin1Char('-');
    int n = 0;
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

bool CupsTestServer::cancelJobs(const QString &name) const
{
    return m_running && runTool(QStringLiteral("cancel"), {QStringLiteral("-a"), name});
}
