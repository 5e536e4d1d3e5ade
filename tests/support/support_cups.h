#pragma once
// A private CUPS scheduler for the printing tests, started by the test
// itself (tools/cups-test-server.sh) before Qt first looks for printers.
#include <QApplication>
#include <QImage>
#include <QString>
#include <QTest>
#include <QTemporaryDir>
#include <memory>

#include "support_pdf.h"

class CupsTestServer {
public:
    ~CupsTestServer() { stop(); }

    // Starts the scheduler with the printers "PDF" (default), "PDF2" and
    // "SLOTS" and points this process at it. When it cannot run (not root,
    // cupsd missing) the process is pointed at no scheduler at all, so that
    // a system printer never takes part, and reason() says why.
    bool start();
    void stop();
    bool running() const { return m_running; }
    QString reason() const { return m_reason; }
    QString pageLog() const;

    // The PDF that cups-pdf writes for a job whose title holds `token`,
    // once the scheduler has finished the job; empty after `timeoutMs`.
    QString waitForPrintedFile(const QString &token, int timeoutMs = 10000) const;

    // The administrator's hands on the scheduler while the program runs:
    // adds a PDF queue `name`, makes it refuse jobs (cupsreject), removes it.
    bool addQueue(const QString &name) const;
    bool rejectJobs(const QString &name) const;
    bool removeQueue(const QString &name) const;
    // Stops the queue (cupsdisable): it still takes jobs and holds them, so
    // that they can be counted (jobCount, -1 when it cannot be asked) and
    // no filter runs; cancelJobs drops them.
    bool holdJobs(const QString &name) const;
    int jobCount(const QString &name) const;
    bool cancelJobs(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_running = false;
    QString m_reason;
};

// Points the process at a scheduler that does not exist: no printers.
void UseNoPrintServer();

// main() of a printing test: the scheduler starts before the application,
// because Qt looks for printers once; then the tests of T run.
template <typename T> int RunPrintingTests(int argc, char **argv, CupsTestServer *&server)
{
    CupsTestServer cups;
    server = &cups;
    if (!cups.start())
        qWarning("printing tests skip: %s", qPrintable(cups.reason()));
    QApplication app(argc, argv);
    T tests;
    const int rc = QTest::qExec(&tests, argc, argv);
    cups.stop();
    server = nullptr;
    return rc;
}
