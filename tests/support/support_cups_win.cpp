// Windows: there is no private print scheduler to start, and the tests do
// not drive the system's spooler; every printing test that needs printers
// skips with this reason, and the rest run with no printer at all (Wine
// has none).
#include "support_cups.h"

namespace {
const char *const NoScheduler = "Windows: no private CUPS scheduler; the printing tests need one";
}

void UseNoPrintServer() {}

bool CupsTestServer::start()
{
    m_reason = QString::fromLatin1(NoScheduler);
    return false;
}

void CupsTestServer::stop()
{
    m_running = false;
}

QString CupsTestServer::pageLog() const
{
    return QString();
}

QString CupsTestServer::waitForPrintedFile(const QString &, int) const
{
    return QString();
}

bool CupsTestServer::addQueue(const QString &) const
{
    return false;
}

bool CupsTestServer::rejectJobs(const QString &) const
{
    return false;
}

bool CupsTestServer::removeQueue(const QString &) const
{
    return false;
}

bool CupsTestServer::holdJobs(const QString &) const
{
    return false;
}

int CupsTestServer::jobCount(const QString &) const
{
    return -1;
}

bool CupsTestServer::cancelJobs(const QString &) const
{
    return false;
}
