/*
 * Checks two things that set up a new record: the reset that keeps some fields and clears the
 * rest, and the lookup of an organisation name in a folder. The first slot works on a record in
 * memory and compares it field by field. The second writes ORGNAME.TXT into a temporary folder and
 * reads the name back after each change, so its steps depend on their order.
 */
#include <QtTest>
#include <QTemporaryDir>
#include "record/mdlmelko.h"
#include "record/newrecord.h"
#include "record/textfile.h"

class TstNewRecord : public QObject {
    Q_OBJECT
private slots:
    void newRecordKeepsWhatCarriesOver()
    {
        TestRecord r;
        r.SurveyName = QStringLiteral("件名");
        r.PointName = QStringLiteral("No.3");
        r.PipeTopHeight = 0.4f;
        r.TestMethod = 1;
        r.AquiferClass = 1;
        r.EquilibriumTiming = 1;
        r.QuantityUnit = 0;
        r.TimeUnit = 1;
        r.Tester = QStringLiteral("山田");
        r.SavePath = QStringLiteral("/x/a.CSE");
        r.KText = QStringLiteral("1.00E-5");
        r.DataChanged = true;
        r.ReadingCount = 30;
        r.Readings[5].ElapsedTime = 9;
        // 4 March gives 2026/3/4, without padding zeros. A maximum of 250 gives 251 elements, as
        // element 0 comes on top.
        ResetForNewRecord(r, 250, QDate(2026, 3, 4));
        QCOMPARE(r.TestDate, QStringLiteral("2026/3/4"));
        QCOMPARE(int(r.Readings.size()), 251);
        QCOMPARE(r.Readings[5].ElapsedTime, 0.0f);
        QCOMPARE(int(r.ReadingCount), 1);
        QCOMPARE(r.HoleDiameter, 0.066f);
        QVERIFY(r.Tester.isEmpty() && r.SavePath.isEmpty() && r.KText.isEmpty());
        QVERIFY(!r.DataChanged);
        QCOMPARE(r.SurveyName, QStringLiteral("件名"));
        QCOMPARE(r.PointName, QStringLiteral("No.3"));
        QCOMPARE(r.PipeTopHeight, 0.4f);
        QCOMPARE(int(r.TestMethod), 1);
        QCOMPARE(int(r.AquiferClass), 1);
        QCOMPARE(int(r.EquilibriumTiming), 1);
        QCOMPARE(int(r.QuantityUnit), 0);
        QCOMPARE(int(r.TimeUnit), 1);
    }

    void organisationName()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QCOMPARE(LoadOrganisationName(folder), DefaultOrganisationName());
        // A file whose first line is empty counts like no file at all.
        QVERIFY(WriteTextLines(folder + "ORGNAME.TXT", {QString()}));
        QCOMPARE(LoadOrganisationName(folder), DefaultOrganisationName());
        // Blanks around the name are cut and the second line is ignored.
        QVERIFY(WriteTextLines(folder + "ORGNAME.TXT", {QStringLiteral(" ○○地質株式会社 "), QStringLiteral("x")}));
        QCOMPARE(LoadOrganisationName(folder), QStringLiteral("○○地質株式会社"));
    }
};

QTEST_GUILESS_MAIN(TstNewRecord)
#include "tst_newrecord.moc"
