// The delivered tree: each boring's own identity, TEST/ holding exactly
// this delivery, what is left out, the DTD and the record of the delivery.
#include <QtTest>

#include "record/cp932.h"
#include "delivery/delivery.h"
#include "record/exchangedtd.h"
#include "record/newrecord.h"
#include "record/settings.h"
#include "support_survey.h"

// Deliveries run in this process, with hooks standing in for the drawing of sheets. The usual
// pattern is to deliver once, keep TreeOf() as a snapshot, change the survey, the hooks or the
// folder, deliver again and compare. init() rebuilds the survey for every test, so tests may alter
// m_survey and its files freely.
class TstDeliveryTree : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Survey m_survey;
    AppSettings m_settings;
    QString m_out;

    // Rows are passed in, not taken from m_survey, so that a test can change a flag such as
    // ExistingHole first. The shared items still come from m_survey.
    DeliveryResult deliver(const QVector<DeliveryRow> &rows, const QString &out,
                           const DeliveryHooks &hooks = PlainPdfHooks())
    {
        return WriteDelivery(PlanDelivery(rows, out, m_settings), m_settings, m_survey.Shared, hooks);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The folder is emptied before the survey is written into it. The rows of
        // whatIsLeftOutIsTold() rely on this and on Write() restoring the set-up, as they delete
        // files and change a source folder.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        InitSettings(m_settings);
        QVERIFY(m_survey.Write(m_dir.path()));
        m_out = m_dir.filePath(QStringLiteral("out"));
    }

    void threeBoringsEachWithItsOwnIdentity()
    {
        const DeliveryResult r = deliver(m_survey.Rows(), m_out);
        QVERIFY(r.Complete());
        // The three series have 3, 2 and 4 tests, and numbering starts again at TS000001 in each
        // boring folder.
        QCOMPARE(NamesBelow(m_out),
                 (QStringList{"TEST/", "TEST/BRG0001/", "TEST/BRG0001/B1314_02.DTD", "TEST/BRG0001/TS000001.PDF",
                              "TEST/BRG0001/TS000001.XML", "TEST/BRG0001/TS000002.PDF", "TEST/BRG0001/TS000002.XML",
                              "TEST/BRG0001/TS000003.PDF", "TEST/BRG0001/TS000003.XML", "TEST/BRG0002/",
                              "TEST/BRG0002/B1314_02.DTD", "TEST/BRG0002/TS000001.PDF", "TEST/BRG0002/TS000001.XML",
                              "TEST/BRG0002/TS000002.PDF", "TEST/BRG0002/TS000002.XML", "TEST/BRG0003/",
                              "TEST/BRG0003/B1314_02.DTD", "TEST/BRG0003/TS000001.PDF", "TEST/BRG0003/TS000001.XML",
                              "TEST/BRG0003/TS000002.PDF", "TEST/BRG0003/TS000002.XML", "TEST/BRG0003/TS000003.PDF",
                              "TEST/BRG0003/TS000003.XML", "TEST/BRG0003/TS000004.PDF", "TEST/BRG0003/TS000004.XML",
                              "TEST/DELIVERY.TXT", "TEST/TESTLIST.PDF"}));
        // Written counts files and not folders: 3 DTDs, an XML and a PDF for each of 9 tests, and
        // the 2 lists make 23. The 27 names above are these and 4 folders.
        QCOMPARE(r.Written.size(), 3 + 2 * 9 + 2);
        // Each file names the folder it sits in and stands where its boring stands.
        QStringList xmls;
        for (int b = 0; b < 3; ++b) {
            const QString folder = QStringLiteral("%1/TEST/BRG000%2").arg(m_out).arg(b + 1);
            const ExchangeInfo &place = m_survey.Borings.Row[b].Place;
            const QStringList files = QDir(folder).entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
            // Without this an empty folder would pass, because the loop below would check nothing.
            QVERIFY(!files.isEmpty());
            for (const QString &f : files) {
                const QString xml = folder + QLatin1Char('/') + f;
                xmls << xml;
                QCOMPARE(XmlValue(xml, QStringLiteral("フォルダ名")), QStringLiteral("BRG000%1").arg(b + 1));
                QCOMPARE(XmlValue(xml, QStringLiteral("緯度_度")), place.Hyodai[HyodaiField::LatitudeDegrees]);
                QCOMPARE(XmlValue(xml, QStringLiteral("経度_秒")), place.Hyodai[HyodaiField::LongitudeSeconds]);
                QCOMPARE(XmlValue(xml, QStringLiteral("標高")), place.Hyodai[HyodaiField::Elevation]);
                // The note ends in the boring's number, so a document that got another boring's
                // place is caught even where coordinates agree.
                QCOMPARE(XmlValue(xml, QStringLiteral("経緯度取得方法_説明")), QStringLiteral("GPS測量 %1").arg(b + 1));
                QCOMPARE(XmlValue(xml, QStringLiteral("測地系")), QStringLiteral("1"));
                // The client is a shared item and must be the same in all borings, unlike the
                // place.
                QCOMPARE(XmlValue(xml, QStringLiteral("発注機関名称")), QStringLiteral("国土交通省 関東地方整備局"));
            }
            QByteArray dtd;
            QVERIFY(ReadFileBytes(folder + QStringLiteral("/B1314_02.DTD"), &dtd));
            QCOMPARE(dtd, ExchangeDtdBytes());
        }
        // The record of what was delivered.
        QStringList record;
        QVERIFY(ReadTextLines(m_out + QStringLiteral("/TEST/DELIVERY.TXT"), &record));
        // One heading and one line for each of the 9 tests.
        QCOMPARE(record.size(), 10);
        QCOMPARE(record.at(0), QStringLiteral("\"ボーリング\",\"試験\",\"試験ファイル\",\"地点名\",\"透水係数(m/sec)\""));
        QVERIFY2(record.at(4).startsWith(QStringLiteral("\"BRG0002\",\"TS000001\",\"") + m_survey.Series[1]
                                         + QStringLiteral("/B-2_00.CSE\",\"B-2 GH=10.5\",\"")),
                 qPrintable(record.at(4)));
        QVERIFY(record.at(4).endsWith(QStringLiteral("E-5\"")));

        // A null string means that xmllint could not be run, an empty one that it found nothing to
        // report. QCOMPARE treats the two as equal, so isNull() has to be asked first.
        const QString lint = XmlLintValid(xmls);
        if (lint.isNull())
            QSKIP("xmllint (libxml2-utils) is not installed");
        QCOMPARE(lint, QString(""));
    }

    // Remove a test and a series, and toggle an existing hole: TEST/ then
    // equals a fresh delivery file for file.
    void aSecondDeliveryEqualsAFreshOne()
    {
        QVector<DeliveryRow> rows = m_survey.Rows();
        // An existing hole puts an A behind the folder name. Clearing the flag later must remove
        // BRG0003A and not leave it beside the new folder.
        rows[2].ExistingHole = true;  // BRG0003A
        QVERIFY(deliver(rows, m_out).Complete());
        QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/TEST/BRG0003A/TS000004.XML")));

        // Index 2 is the last of the first series' three tests, so the second delivery has no
        // TS000003 in BRG0001.
        QVERIFY(QFile::remove(ListTestFilePath(m_survey.Series[0], QStringLiteral("B-1_"), 2)));
        m_survey.Setup.SourceRow[1] = ListSource();
        // The rows are built anew after the set-up changed: with the second source row empty,
        // rows[1] is now the third series.
        rows = m_survey.Rows();
        rows[1].ExistingHole = false;
        QCOMPARE(rows.size(), 2);
        QVERIFY(deliver(rows, m_out).Complete());
        const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
        QVERIFY(deliver(rows, fresh).Complete());
        // Comparing with a delivery into an empty folder catches any remainder of the first one,
        // and any file whose content depends on what was there before.
        QCOMPARE(TreeOf(m_out), TreeOf(fresh));
        QCOMPARE(NamesBelow(m_out + QStringLiteral("/TEST")).filter(QRegularExpression(QStringLiteral("/$"))),
                 (QStringList{"BRG0001/", "BRG0002/"}));  // the third series, now the second
        QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/TEST/BRG0001/TS000003.XML")));
    }

    // The full survey has 9 tests. The missing folder takes 4 of them, the gap 2, the broken file
    // 1 and the empty series 2. A test without k stays in, and of two files with the same number
    // one is kept, so both cases stay at 9. Rule -1 stands for no finding at all.
    void whatIsLeftOutIsTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("tests");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::newRow("a missing folder") << "folder" << 5 << int(DeliveryRule::FolderMissing) << "系列のフォルダがありません: ";
        QTest::newRow("a number gap") << "gap" << 7 << int(DeliveryRule::NumberGap) << "番号が抜けています: B-3_01.CSE, B-3_02.CSE";
        QTest::newRow("a broken file") << "broken" << 8 << int(DeliveryRule::FileUnreadable)
                                       << "試験ファイルとして読み込めないため、除きます: ";
        QTest::newRow("a test without k") << "nok" << 9 << int(DeliveryRule::NoConductivity) << "透水係数が求まりません";
        QTest::newRow("the same number twice") << "twice" << 9 << int(DeliveryRule::SameNumberTwice)
                                               << "同じ番号のファイルが二つあるため、除きます: ";
        QTest::newRow("an empty series") << "empty" << 7 << int(DeliveryRule::BoringWithoutTests)
                                         << "試験ファイルがないため、ボーリングフォルダを作りません";
        QTest::newRow("a lower-case .cse is taken") << "cse" << 9 << -1 << "";
    }

    void whatIsLeftOutIsTold()
    {
        QFETCH(QString, change);
        QFETCH(int, tests);
        QFETCH(int, rule);
        QFETCH(QString, text);
        // Keeps %1 open for the file number, so b3.arg(3) is the path of B-3_03.CSE.
        const QString b3 = m_survey.Series[2] + QStringLiteral("/B-3_0%1.CSE");
        if (change == "folder")
            m_survey.Setup.SourceRow[2].Folder += QStringLiteral("x");
        else if (change == "gap") {
            // Files 00 and 03 stay on either side of the two removed, which makes this a gap and
            // not just a shorter series.
            QVERIFY(QFile::remove(b3.arg(1)));
            QVERIFY(QFile::remove(b3.arg(2)));
        } else if (change == "broken")
            QVERIFY(WriteFileAtomic(b3.arg(3), "CST002\r\n\"x\","));
        else if (change == "nok")
            QVERIFY(WriteSurveyTest(b3.arg(3), QStringLiteral("B-3"), 3.0f, 0));
        else if (change == "twice")
            QVERIFY(QFile::copy(b3.arg(0), m_survey.Series[2] + QStringLiteral("/B-3_00.cse")));
        else if (change == "empty")
            for (int n = 0; n < 2; ++n)
                QVERIFY(QFile::remove(m_survey.Series[1] + QStringLiteral("/B-2_0%1.CSE").arg(n)));
        else if (change == "cse")
            QVERIFY(QFile::rename(b3.arg(3), m_survey.Series[2] + QStringLiteral("/B-3_03.cse")));

        // Nothing is written in this test: the findings come from the plan alone.
        const DeliveryPlan plan = PlanDelivery(m_survey.Rows(), m_out, m_settings);
        QCOMPARE(plan.TestCount(), tests);
        const QVector<DeliveryFinding> found = CheckDelivery(plan, m_survey.Shared, QString());
        if (rule < 0) {
            QCOMPARE(found.size(), 0);
            // Fourth test of the third boring: the file keeps its place in the order and its own
            // spelling.
            QCOMPARE(QFileInfo(plan.Borings.at(2).Tests.at(3).SourcePath).fileName(), QStringLiteral("B-3_03.cse"));
            return;
        }
        // A missing folder also leaves its boring empty.
        QCOMPARE(found.size(), change == "folder" ? 2 : 1);
        // With a missing folder there are two findings, and the cause must come before its
        // consequence.
        QCOMPARE(int(found.at(0).Rule), rule);
        QVERIFY(IsOmission(found.at(0).Rule));
        QVERIFY2(found.at(0).Text.startsWith(text), qPrintable(found.at(0).Text));
        QVERIFY(HasOmissions(found));
        // What is left out is told as an omission and must not count as an error.
        QVERIFY(!HasErrors(found));
    }

    void aCancelMidwayLeavesThePreviousTree()
    {
        QVERIFY(deliver(m_survey.Rows(), m_out).Complete());
        const QMap<QString, QByteArray> before = TreeOf(m_out);
        // The cancelled delivery would have one boring fewer, so a tree that was swapped by
        // mistake cannot look like the old one.
        m_survey.Setup.SourceRow[0] = ListSource();
        DeliveryHooks hooks = PlainPdfHooks(1);
        // The hook is copied before it is replaced. A wrapper that called hooks.SheetPdfBytes
        // itself would call itself without end.
        const auto sheet = hooks.SheetPdfBytes;
        hooks.SheetPdfBytes = [sheet](const TestRecord &rec, QString *why) {
            QThread::msleep(20);
            return sheet(rec, why);
        };
        QList<int> seen;
        // Returning false asks for the cancel: counts 0 and 1 go on, 2 stops the run with some of
        // the tests done.
        hooks.Progress = [&seen](int done, int, const QString &) {
            seen << done;
            return done < 2;
        };
        // The user is told once TEST is settled, before the thrown-away tree is deleted.
        const QMap<QString, QByteArray> testBefore = TreeOf(m_out + QStringLiteral("/TEST"));
        int told = 0;
        // A QVERIFY that fails in here leaves just the lambda, though the test is still marked as
        // failed.
        hooks.Decided = [&](const DeliveryResult &r) {
            ++told;
            QVERIFY(r.Cancelled);
            QCOMPARE(TreeOf(m_out + QStringLiteral("/TEST")), testBefore);
        };
        const DeliveryResult r = deliver(m_survey.Rows(), m_out, hooks);
        // Shows that the checks inside Decided ran, and ran once.
        QCOMPARE(told, 1);
        QVERIFY(r.Cancelled);
        QVERIFY(r.Written.isEmpty());
        // Proves that the run got as far as the count that cancels it, and did not end earlier for
        // another reason.
        QVERIFY(seen.contains(2));
        QCOMPARE(TreeOf(m_out), before);
    }

    // Builds by hand what a killed process leaves. The lock file has the lines QLockFile writes:
    // process id, program name and host name. The host must be this one, because the id of a
    // process on another machine cannot be looked up, and 99999999 is above the highest id Linux
    // gives out.
    void leftoversOfADeadDeliveryGo()
    {
        QVERIFY(deliver(m_survey.Rows(), m_out).Complete());
        const QMap<QString, QByteArray> before = TreeOf(m_out);
        // Killed between its two renames: TEST aside, the new tree half written.
        QVERIFY(QDir().rename(m_out + "/TEST", m_out + "/.TEST.old"));
        QVERIFY(QDir().mkpath(m_out + "/.TEST.new/BRG0001"));
        QVERIFY(WriteFileAtomic(m_out + "/.TEST.new/BRG0001/TS000001.XML", "half"));
        // ...and its lock file, of a process that is gone.
        QVERIFY(WriteFileAtomic(m_out + "/.TEST.lock",
                                "99999999\nmelkova\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
        // Cancelling at the first progress call keeps the new delivery from putting a tree of its
        // own in place. If TEST is back afterwards, it was restored from .TEST.old.
        DeliveryHooks cancelled = PlainPdfHooks();
        cancelled.Progress = [](int, int, const QString &) { return false; };
        QVERIFY(deliver(m_survey.Rows(), m_out, cancelled).Cancelled);
        QCOMPARE(TreeOf(m_out), before);
    }

    void anotherDeliveryInTheFolderIsRefused()
    {
        QVERIFY(deliver(m_survey.Rows(), m_out).Complete());
        const QMap<QString, QByteArray> before = TreeOf(m_out);
        // A second lock object in this same process plays the other delivery. tryLock(0) takes the
        // free lock at once or fails without waiting.
        QLockFile other(m_out + QStringLiteral("/.TEST.lock"));
        QVERIFY(other.tryLock(0));
        const DeliveryResult r = deliver(m_survey.Rows(), m_out);
        QVERIFY(r.Busy);
        QCOMPARE(r.Error.Description, QStringLiteral("別の電子成果品の作成がこのフォルダに書き込んでいます"));
        // Unlocking removes the lock file, which would otherwise appear in the tree compared next.
        other.unlock();
        QCOMPARE(TreeOf(m_out), before);
    }

    void aSheetThatCannotBeDrawnKeepsThePreviousTree()
    {
        QVERIFY(deliver(m_survey.Rows(), m_out).Complete());
        const QMap<QString, QByteArray> before = TreeOf(m_out);
        DeliveryHooks hooks = PlainPdfHooks();
        // Fails for the second boring alone: empty bytes with a reason in `why` mean that the
        // sheet could not be drawn. The others get a few bytes, as their content does not matter
        // here.
        hooks.SheetPdfBytes = [](const TestRecord &rec, QString *why) {
            if (rec.PointName.startsWith(QStringLiteral("B-2")))
                *why = QStringLiteral("描けません");
            return rec.PointName.startsWith(QStringLiteral("B-2")) ? QByteArray() : QByteArray("%PDF");
        };
        const DeliveryResult r = deliver(m_survey.Rows(), m_out, hooks);
        QVERIFY(!r.Complete());
        QCOMPARE(r.Error.Description, QStringLiteral("描けません"));
        // The path given is the final one under TEST, not the one in the staging folder. The last
        // digit is left open, as the test does not fix which of the boring's sheets fails first.
        QVERIFY2(r.Error.Path.startsWith(m_out + QStringLiteral("/TEST/BRG0002/TS00000")), qPrintable(r.Error.Path));
        QCOMPARE(TreeOf(m_out), before);
    }

    void theBoringTableReadsBackAsWritten()
    {
        BoringTable t = m_survey.Borings;
        t.Row[1].Number = 12;
        t.Row[1].ExistingHole = true;
        // A comma and quotation marks inside one field test the quoting: the field must stay
        // whole, with each inner quote doubled in the file.
        t.Row[1].Place.Hyodai[HyodaiField::PositionMethodNote] = QStringLiteral("1,000分の1 \"地形図\"");
        t.Row[4].Place.Code[1] = ExchangeCodeEntries(1).at(3);
        const QString path = m_dir.filePath(QStringLiteral("CNTBRG.DAT"));
        QVERIFY(WriteBoringTable(t, path));
        QByteArray bytes;
        QVERIFY(ReadFileBytes(path, &bytes));
        // One line for each source row, used or not, and no heading.
        QCOMPARE(bytes.count("\r\n"), SourceRowCount);
        QVERIFY(bytes.contains(EncodeCp932(QStringLiteral("\"1,000分の1 \"\"地形図\"\"\""))));
        BoringTable back;
        QVERIFY(ReadBoringTable(back, path));
        // The tables are compared as their text lines, which covers every field that is stored.
        QCOMPARE(BoringTableLines(back), BoringTableLines(t));
        QCOMPARE(back.Row[1].Number, 12);
        // A stored 0 leaves the numbering to the row order, so row 0 becomes boring 1 below, while
        // row 1 keeps its own 12.
        QCOMPARE(back.Row[0].Number, 0);  // numbered in row order
        const QVector<DeliveryRow> rows = DeliveryRowsOf(m_survey.Setup, back);
        QCOMPARE(rows.at(0).BoringNumber, 1);
        QCOMPARE(rows.at(1).BoringNumber, 12);
        // The number is padded to four digits and the existing hole adds its A: 12 gives BRG0012A.
        QCOMPARE(BoringExchangeInfo(m_survey.Shared, rows.at(1)).Hyodai[HyodaiField::FolderName], QStringLiteral("BRG0012A"));

        // Without a table of its own a set-up starts at the position of CSTEXCH.INI.
        ExchangeInfo shared = m_survey.Shared;
        shared.Hyodai[HyodaiField::LatitudeDegrees] = QStringLiteral("36");
        // No table lies at that path, so the shared latitude 36 must appear in all rows.
        const BoringTable first = LoadBoringTable(m_dir.filePath(QStringLiteral("elsewhere/CNTLIST.DAT")), shared);
        for (const BoringEntry &e : first.Row)
            QCOMPARE(e.Place.Hyodai[HyodaiField::LatitudeDegrees], QStringLiteral("36"));
        // A short line keeps what it does not hold; a number out of range reads as 0.
        QVERIFY(WriteTextLines(path, {"\"10000\",\"1\",\"33\""}));
        // Starts from a filled table so that kept values can be seen. The one line gives number
        // 10000, which reads as 0, the flag 1 and latitude 33. The minutes are not in it and stay
        // 41, and row 2, which has no line, keeps its elevation.
        BoringTable shortOne = m_survey.Borings;
        QVERIFY(ReadBoringTable(shortOne, path));
        QCOMPARE(shortOne.Row[0].Number, 0);
        QVERIFY(shortOne.Row[0].ExistingHole);
        QCOMPARE(shortOne.Row[0].Place.Hyodai[HyodaiField::LatitudeDegrees], QStringLiteral("33"));
        QCOMPARE(shortOne.Row[0].Place.Hyodai[HyodaiField::LatitudeMinutes], QStringLiteral("41"));
        QCOMPARE(shortOne.Row[2].Place.Hyodai[HyodaiField::Elevation], QStringLiteral("20.00"));
    }

    // The DTD admits every form of document the program writes.
    void everyFormOfDocumentIsValid()
    {
        const QString folder = m_dir.filePath(QStringLiteral("forms"));
        QVERIFY(QDir().mkpath(folder));
        // The DTD lies beside the documents, as it does in a delivered boring folder.
        QVERIFY(WriteFileAtomic(folder + QStringLiteral("/B1314_02.DTD"), ExchangeDtdBytes()));
        TestRecord rec;
        QVERIFY(ReadDeliveryTest(ListTestFilePath(m_survey.Series[0], QStringLiteral("B-1_"), 0), m_settings, rec));
        QStringList files;
        // Form 0 is the plain record as read. Each round starts from fresh copies of the shared
        // items and of `rec`, so the fields set for one form do not reach the next.
        for (int form = 0; form < 4; ++form) {
            ExchangeInfo info = m_survey.Shared;
            TestRecord r = rec;
            if (form == 1) {  // local Y only, a sketch, remarks with two lines
                info.Hyodai[HyodaiField::LocalY] = QStringLiteral("12.345");
                info.Hyodai[HyodaiField::SketchFile] = QStringLiteral("SK001.JPG");
                // The line break, the ampersand and the angle brackets must come out in a form
                // that XML accepts.
                r.Remarks = QStringLiteral("湧水あり\r\n孔壁崩壊 & <注>");
            } else if (form == 2) {  // all three local coordinates
                info.Hyodai[HyodaiField::LocalX] = QStringLiteral("1.000");
                info.Hyodai[HyodaiField::LocalY] = QStringLiteral("2.000");
                info.Hyodai[HyodaiField::LocalDL] = QStringLiteral("3.00");
            } else if (form == 3) {  // a new record: one reading of zeros
                // A fixed date keeps the document the same on whatever day the test runs.
                ResetForNewRecord(r, m_settings.MaxData, QDate(2024, 5, 20));
            }
            const QString path = folder + QStringLiteral("/F%1.XML").arg(form);
            QVERIFY(WriteExchangeDocument(path, DeliveryExchangeDocument(r, m_settings, info)));
            files << path;
        }
        // All four documents are checked in one run, after the last is written.
        const QString lint = XmlLintValid(files);
        if (lint.isNull())
            QSKIP("xmllint (libxml2-utils) is not installed");
        QCOMPARE(lint, QString(""));
    }
};

// No GUI application is started, which suffices because the plain hooks supply the sheets.
QTEST_GUILESS_MAIN(TstDeliveryTree)
#include "tst_deliverytree.moc"
