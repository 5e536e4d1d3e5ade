// A delivery that cannot finish: a full disk, a read-only folder, a process
// killed mid-way, two deliveries into one folder at once. Whatever happens,
// TEST/ afterwards is one whole delivery and no staging folder stays.
#include <QtTest>

#include "delivery/delivery.h"
#include "record/settings.h"
#include "support_survey.h"
#include "support/support_faults.h"

#include <csignal>
#include <sched.h>
#include <sys/mount.h>

namespace {

// Fills the disk of `folder` until at most `room` bytes are left.
bool fillDisk(const QString &path, qint64 room)
{
    // Unbuffered sends every block straight to the file system. With QFile's own buffer a write
    // could report success before the disk had refused the data.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // A short or failed write is the sign that the disk is full, so the loop needs no size worked
    // out beforehand.
    while (f.write(block) == block.size()) {
    }
    // The size falls by `room` but not below zero: a filler of 409600 bytes with room 6000 is cut
    // to 403600. The file system frees whole blocks, so the space gained can be less than `room`.
    f.close();
    // Gives back what the delivery may use, less than it needs.
    return f.resize(qMax<qint64>(0, f.size() - room));
}

}  // namespace

// Faults are provoked in two ways: deliver() runs in this process and returns a DeliveryResult to
// examine, while startDelivery() runs the copied program, which can be killed or raced. m_dir
// lasts as long as the test object and init() renews just its survey folder, so the tests use
// folder names of their own.
class TstDeliveryFaults : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Survey m_survey;
    AppSettings m_settings;
    QString m_program;  // a copy of the program in a program folder of its own

    // Takes the shared items from `s` too, so that a changed copy of a survey is delivered
    // entirely from that copy.
    DeliveryResult deliver(const Survey &s, const QString &out)
    {
        return WriteDelivery(PlanDelivery(s.Rows(), out, m_settings), m_settings, s.Shared, PlainPdfHooks());
    }

    // The set-up of `s` as files in a folder of its own: the command line's input.
    QString setupFiles(const Survey &s, const QString &name)
    {
        // The survey's shared items are the program folder's.
        WriteExchangeIni(s.Shared, QFileInfo(m_program).dir().filePath(QStringLiteral("CSTEXCH.INI")));
        // The one CSTEXCH.INI beside the program is overwritten by each call. Set-ups used in the
        // same test must therefore agree in their shared items, which holds here because the
        // second survey is a copy of the first.
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        // An empty string stands for a failed save; otherwise the result is the path that goes to
        // --deliver.
        return s.SaveFiles(folder) ? folder + QStringLiteral("/CNTLIST.DAT") : QString();
    }

    // Returns without waiting. The caller must wait for `p` and keep it alive meanwhile, since
    // destroying a running QProcess kills its process.
    void startDelivery(QProcess &p, const QString &setup, const QString &out)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(m_program, {QStringLiteral("--deliver"), setup, out});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        InitSettings(m_settings);
        const QString prog = m_dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(prog));
        // Running a copy keeps the CSTEXCH.INI of setupFiles() out of the build folder.
        m_program = prog + QStringLiteral("/melkova");
        QVERIFY(QFile::copy(QStringLiteral(MELKO_BINARY_DIR "/melkova"), m_program));
    }

    void init()
    {
        // Runs before every test and every data row, so source files changed by one do not reach
        // the next.
        QDir(m_dir.filePath(QStringLiteral("survey"))).removeRecursively();
        QVERIFY(m_survey.Write(m_dir.filePath(QStringLiteral("survey"))));
    }

    // `cause` is compared with the whole error description, so each fault must be told by its own
    // message and not by a general one.
    void aFullDiskOrAReadOnlyFolderKeepsThePreviousTree_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << false << "ディスクの空き容量が足りません";
        QTest::newRow("read-only folder") << true << "読み取り専用のため書き込めません";
    }

    void aFullDiskOrAReadOnlyFolderKeepsThePreviousTree()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, cause);
        const QString why = PrivateMountsUnavailable();
        if (!why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs a private tmpfs mount, which this sandbox refuses (%1)").arg(why)));
        const QString disk = m_dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        QVERIFY(MountSmallDisk(disk, 512));
        // A failing QVERIFY returns early, so the unmount hangs on the scope. Otherwise the next
        // data row would find the disk still mounted, and the temporary folder could not be
        // removed.
        const auto unmount = qScopeGuard([&] { Unmount(disk); });
        const QString out = disk + QStringLiteral("/納品");

        QVERIFY(deliver(m_survey, out).Complete());
        const QMap<QString, QByteArray> before = TreeOf(out);
        Survey other = m_survey;
        // Emptying the first source row makes the second delivery differ from the first, so a tree
        // replaced in spite of the error would show.
        other.Setup.SourceRow[0] = ListSource();
        if (readOnly)
            QVERIFY(RemountReadOnly(disk));
        else
            QVERIFY(fillDisk(disk + QStringLiteral("/filler"), 6000));
        const DeliveryResult r = deliver(other, out);
        QVERIFY(!r.Complete());
        QCOMPARE(r.Error.Description, cause);
        // The whole output folder is compared, names and bytes, so a staging folder left beside
        // TEST fails here as well.
        QCOMPARE(TreeOf(out), before);

        // Room again: the next delivery is whole, and nothing is left beside it.
        if (readOnly)
            QVERIFY(mount("tmpfs", QFile::encodeName(disk).constData(), nullptr, MS_REMOUNT, nullptr) == 0);
        else
            QVERIFY(QFile::remove(disk + QStringLiteral("/filler")));
        QVERIFY(deliver(other, out).Complete());
        // Both data rows use this folder, so it is emptied before the comparison delivery is made.
        const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
        QDir(fresh).removeRecursively();
        QVERIFY(deliver(other, fresh).Complete());
        QCOMPARE(TreeOf(out), TreeOf(fresh));
    }

    void aKilledDeliveryLeavesThePreviousTree()
    {
        Survey big;
        QVERIFY(big.Write(m_dir.filePath(QStringLiteral("big")), 40));
        const QString setup = setupFiles(big, QStringLiteral("setup-big"));
        Survey small = big;
        // One series fewer than `big`: had the killed run replaced the tree, its third boring
        // folder would be missing.
        small.Setup.SourceRow[2] = ListSource();
        const QString otherSetup = setupFiles(small, QStringLiteral("setup-small"));
        const QString out = m_dir.filePath(QStringLiteral("killed"));
        QProcess first;
        startDelivery(first, setup, out);
        QVERIFY(first.waitForFinished(120000));
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        const QMap<QString, QByteArray> before = TreeOf(out);
        // TEST/ itself is 1, each of 3 borings has a folder, a DTD and 40 XML and PDF pairs, and
        // the delivery record and test list add 2: 1 + 3 * 82 + 2 = 249.
        QCOMPARE(before.size(), 1 + 3 * (2 + 80) + 2);

        QProcess killed;
        startDelivery(killed, otherSetup, out);
        QElapsedTimer t;
        t.start();
        // BRG0002 in the staging folder shows that the new tree is partly made, which is the
        // moment to kill. The wait gives up after 60 seconds.
        while (!QFileInfo::exists(out + QStringLiteral("/.TEST.new/BRG0002")) && t.elapsed() < 60000
               && killed.state() != QProcess::NotRunning)
            QThread::usleep(500);
        QThread::msleep(20);  // well into its sheets
        if (killed.state() == QProcess::NotRunning)
            QSKIP("the delivery ended before it could be killed");
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(10000));
        // SIGKILL cannot be caught, so the program had no chance to tidy up. The crash status and
        // the staging folder together prove that the run was cut off midway.
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/.TEST.new")));
        // The staging folder is expected here, so just the entries under TEST/ are compared with
        // the earlier tree.
        const QMap<QString, QByteArray> after = TreeOf(out);
        QMap<QString, QByteArray> kept;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (it.key().startsWith(QStringLiteral("TEST/")))
                kept.insert(it.key(), it.value());
        QMap<QString, QByteArray> was = before;
        QCOMPARE(kept, was);

        // The next delivery, of another set-up, takes over the lock and clears the leftovers.
        QProcess next;
        startDelivery(next, otherSetup, out);
        QVERIFY(next.waitForFinished(120000));
        QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
        const QStringList names = NamesBelow(out);
        // Names starting with a dot cover the staging folder, the set-aside tree and the lock file
        // in one check.
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
        QCOMPARE(names.filter(QRegularExpression(QStringLiteral("^TEST/BRG[0-9]+/$"))),
                 (QStringList{"TEST/BRG0001/", "TEST/BRG0002/"}));
    }

    // Two set-ups delivered into one folder at once, ten times: one writes,
    // the other is refused, and the tree is whole.
    void twoDeliveriesAtOnce()
    {
        Survey a;
        QVERIFY(a.Write(m_dir.filePath(QStringLiteral("a")), 15));
        Survey b = a;
        // Set-up b keeps one series of the three, so the two trees differ in their folder names
        // and a mixture can be told from names alone.
        b.Setup.SourceRow[0] = b.Setup.SourceRow[1] = ListSource();
        const QString setups[2] = {setupFiles(a, QStringLiteral("setup-a")), setupFiles(b, QStringLiteral("setup-b"))};
        // The trees each would make alone.
        QStringList alone[2];
        for (int i = 0; i < 2; ++i) {
            QProcess p;
            const QString out = m_dir.filePath(QStringLiteral("alone%1").arg(i));
            startDelivery(p, setups[i], out);
            QVERIFY(p.waitForFinished(120000));
            QCOMPARE(p.exitCode(), 0);
            alone[i] = NamesBelow(out);
        }
        // If both trees had the same names, the check in the rounds below would prove nothing.
        QVERIFY(alone[0] != alone[1]);
        const QString out = m_dir.filePath(QStringLiteral("both"));
        int refused = 0;
        // The rounds share one output folder, so from the second on both processes find a tree
        // that must be replaced.
        for (int round = 0; round < 10; ++round) {
            QProcess p[2];
            startDelivery(p[0], setups[0], out);
            startDelivery(p[1], setups[1], out);
            int done = 0;
            for (int i = 0; i < 2; ++i) {
                QVERIFY(p[i].waitForFinished(120000));
                const QString err = QString::fromLocal8Bit(p[i].readAllStandardError());
                // Both may succeed when one ends before the other takes the lock, so `done` can be
                // 1 or 2.
                if (p[i].exitCode() == 0) {
                    ++done;
                    continue;
                }
                ++refused;
                QCOMPARE(p[i].exitCode(), 1);
                QVERIFY2(err.contains(QStringLiteral("別の電子成果品の作成がこのフォルダに書き込んでいます")), qPrintable(err));
                // The loser must be turned away because of the lock, and not stumble over a folder
                // the winner is just moving.
                QVERIFY2(!err.contains(QStringLiteral("保存先のフォルダがありません")), qPrintable(err));
            }
            QVERIFY(done >= 1);
            const QStringList names = NamesBelow(out);
            // When both succeed, either may have been last, so each of the two whole trees is
            // accepted.
            QVERIFY2(names == alone[0] || names == alone[1], qPrintable(names.join(' ')));
        }
        // Whether the processes overlap depends on timing, so the number of refusals is reported
        // and not checked.
        qInfo("%d of 10 rounds refused the second delivery", refused);
    }
};

QTEST_GUILESS_MAIN(TstDeliveryFaults)
#include "tst_deliveryfaults.moc"
