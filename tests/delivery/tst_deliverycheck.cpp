// The check before a delivery: one case per rule of its table, the
// characters the delivery rules keep out, and what a date is.
#include <QtTest>

#include "delivery/deliverycheck.h"
#include "delivery/delivery.h"
#include "record/settings.h"
#include "support_survey.h"

// Lets DeliveryRule be stored in a QVariant, which the test table needs for its rule column.
Q_DECLARE_METATYPE(DeliveryRule)

class TstDeliveryCheck : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Written once for all rows. A test that changes something works on a copy, or the change
    // would reach the rows after it.
    Survey m_survey;
    AppSettings m_settings;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        InitSettings(m_settings);
        QVERIFY(m_survey.Write(m_dir.path()));
    }

    // Each row spoils one item of a survey that otherwise passes, and names the single finding
    // that must follow.
    void oneCasePerRule_data()
    {
        QTest::addColumn<QString>("field");  // what is changed: record, boring or survey item
        QTest::addColumn<QString>("value");
        QTest::addColumn<DeliveryRule>("rule");
        QTest::addColumn<QString>("text");
        // The control row: nothing is changed, and -1, which is no rule, stands for "no finding
        // expected". If this row fails, the others prove nothing.
        QTest::newRow("clean") << "" << "" << DeliveryRule(-1) << "";
        QTest::newRow("survey name") << "SurveyName" << "" << DeliveryRule::SurveyNameEmpty << "調査件名がありません";
        // The value is one space: a name of blanks counts as empty.
        QTest::newRow("point name") << "PointName" << " " << DeliveryRule::PointNameEmpty << "地点名がありません";
        QTest::newRow("tester") << "Tester" << "" << DeliveryRule::TesterEmpty << "試験者がありません";
        QTest::newRow("orderer") << "Client" << "" << DeliveryRule::ClientEmpty << "発注機関名称がありません";
        QTest::newRow("company") << "Company" << "" << DeliveryRule::CompanyEmpty << "調査業者名がありません";
        // The name must equal the placeholder that oneCasePerRule passes to CheckDelivery.
        QTest::newRow("placeholder company") << "Company" << "地盤調査株式会社" << DeliveryRule::CompanyPlaceholder
                                             << "調査業者名が仮の名前「地盤調査株式会社」のままです";
        QTest::newRow("an era date") << "TestDate" << "R6.5.1" << DeliveryRule::DateNotADate
                                     << "試験年月日「R6.5.1」が西暦の日付ではありません";
        // Written in the right form, but February has no 30th day: the calendar is checked too.
        QTest::newRow("no such day") << "TestDate" << "2024/2/30" << DeliveryRule::DateNotADate
                                     << "試験年月日「2024/2/30」が西暦の日付ではありません";
        // Two excluded characters in one item give one finding that lists both, not one finding
        // each.
        QTest::newRow("half-width katakana") << "Weather" << "ﾊﾚ" << DeliveryRule::ExcludedCharacter
                                             << "電子納品で使えない文字「ﾊﾚ」があります";
        QTest::newRow("circled number") << "SurveyName" << "①工区" << DeliveryRule::ExcludedCharacter
                                        << "電子納品で使えない文字「①」があります";
        QTest::newRow("roman numeral") << "Remarks" << "Ⅲ層" << DeliveryRule::ExcludedCharacter
                                       << "電子納品で使えない文字「Ⅲ」があります";
        // The full-width digit before the sign is allowed, so the message names the sign alone.
        QTest::newRow("unit sign") << "Remarks" << "５㍑" << DeliveryRule::ExcludedCharacter
                                   << "電子納品で使えない文字「㍑」があります";
        QTest::newRow("extension kanji") << "Tester" << "髙橋" << DeliveryRule::ExcludedCharacter
                                         << "電子納品で使えない文字「髙」があります";
        QTest::newRow("user area") << "PointName" << QString(QChar(0xE000)) << DeliveryRule::ExcludedCharacter
                                   << QStringLiteral("電子納品で使えない文字「%1」があります").arg(QChar(0xE000));
        QTest::newRow("no code page 932") << "Client" << "Café" << DeliveryRule::ExcludedCharacter
                                          << "電子納品で使えない文字「é」があります";
        // A voiced half-width kana is two characters, the letter and its mark, and both are
        // listed. The note belongs to the boring, so the finding names no test.
        QTest::newRow("in a boring's note") << "MethodNote" << "ｶﾞ" << DeliveryRule::ExcludedCharacter
                                            << "電子納品で使えない文字「ｶﾞ」があります";
        QTest::newRow("no latitude") << "LatitudeDegrees" << "" << DeliveryRule::PositionMissing << "緯度・経度がありません";
        // A value that is present but unusable gets the longer message; the row above, with
        // nothing entered, gets the short one.
        QTest::newRow("minutes of 60") << "LongitudeMinutes" << "60" << DeliveryRule::PositionMissing
                                       << "緯度・経度がありません（度・分・秒が数値でないか、分・秒が60以上です）";
        // Only the degrees change, so minutes and seconds still count: 51 + 41/60 + 22.1/3600 =
        // 51.6895, and 139 + 45/60 + 30.5/3600 = 139.7585.
        QTest::newRow("outside Japan") << "LatitudeDegrees" << "51" << DeliveryRule::PositionOutsideJapan
                                       << "緯度・経度が日本の範囲外です（北緯 51.6895 度、東経 139.7585 度）";
        QTest::newRow("old datum") << "Datum" << "0 旧測地系" << DeliveryRule::OldDatum << "測地系が旧測地系です";
        QTest::newRow("no elevation") << "Elevation" << "" << DeliveryRule::ElevationMissing << "標高がありません";
    }

    // Plans a delivery of one boring, changes one item in memory and checks the plan, so the files
    // on disk stay as they were for the next row.
    void oneCasePerRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(DeliveryRule, rule);
        QFETCH(QString, text);
        Survey s = m_survey;
        // Only series B-1 with its three tests is left, which is why BRG0001 is the one boring a
        // finding can name.
        s.Setup.SourceRow[1] = s.Setup.SourceRow[2] = ListSource();
        DeliveryPlan plan = PlanDelivery(s.Rows(), m_dir.filePath("out"), m_settings);
        QCOMPARE(plan.TestCount(), 3);
        // The middle test is changed, so that a finding which always named the first or last test
        // would be noticed. It is number 01 of the series, the B-1_01.CSE expected below.
        TestRecord &rec = plan.Borings[0].Tests[1].Record;
        ExchangeInfo &place = plan.Borings[0].Row.Place;
        using namespace HyodaiField;
        // Maps the names used in the table to the strings they change. The pointers lead into
        // `plan` and `s`, so neither may be reassigned before the check.
        const QHash<QString, QString *> items = {
            {"SurveyName", &rec.SurveyName}, {"PointName", &rec.PointName}, {"Tester", &rec.Tester},
            {"TestDate", &rec.TestDate}, {"Weather", &rec.Weather}, {"Remarks", &rec.Remarks},
            {"Client", &s.Shared.Hyodai[Client]}, {"Company", &s.Shared.Hyodai[SurveyCompany]},
            {"MethodNote", &place.Hyodai[PositionMethodNote]}, {"LatitudeDegrees", &place.Hyodai[LatitudeDegrees]},
            {"LongitudeMinutes", &place.Hyodai[LongitudeMinutes]}, {"Elevation", &place.Hyodai[Elevation]},
            {"Datum", &place.Code[2]}};
        // A new row's field must also be a key of the map: for an unknown name value() returns a
        // null pointer, which is written through here.
        if (!field.isEmpty())
            *items.value(field) = value;
        if (field == "LatitudeDegrees" && !value.isEmpty())  // the rest of the latitude for the range's figure
            place.Hyodai[LatitudeMinutes] = QStringLiteral("41");
        const QVector<DeliveryFinding> found = CheckDelivery(plan, s.Shared, QStringLiteral("地盤調査株式会社"));
        if (int(rule) < 0) {
            QCOMPARE(found.size(), 0);
            return;
        }
        // Exactly one: a spoiled item must not set off a second rule as well.
        QCOMPARE(found.size(), 1);
        const DeliveryFinding &f = found.first();
        QCOMPARE(f.Rule, rule);
        QCOMPARE(f.Text, text);
        // Each finding says where: the test for a test's item, the boring for its position.
        if (field == "Client" || field == "Company")
            QCOMPARE(f.Boring, QString());
        else
            QCOMPARE(f.Boring, QStringLiteral("BRG0001"));
        if (field == "SurveyName" || field == "PointName" || field == "Tester" || field == "TestDate"
            || field == "Weather" || field == "Remarks")
            QCOMPARE(f.Test, QStringLiteral("B-1_01.CSE"));
        else
            QCOMPARE(f.Test, QString());
        QVERIFY(!f.Field.isEmpty());
        // With a single finding, HasErrors has to be true exactly when that rule's level is Error.
        QCOMPARE(HasErrors(found), LevelOf(rule) == FindingLevel::Error);
        QVERIFY(FindingLine(f).contains(f.Text));
    }

    // Several ways of writing a date are accepted, full-width digits included, but the year needs
    // four digits and nothing may follow the day. The two rows for 29 February differ only in the
    // year: 2024 is a leap year, 2023 is not.
    void datesOfTheWesternCalendar_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("slashes") << "2024/5/20" << true;
        QTest::newRow("hyphens, two digits") << "2024-05-20" << true;
        QTest::newRow("periods") << "2024.5.20" << true;
        QTest::newRow("kanji") << "2024年5月20日" << true;
        QTest::newRow("full-width") << "２０２４／５／２０" << true;
        QTest::newRow("29 February of a leap year") << "2024/2/29" << true;
        QTest::newRow("29 February otherwise") << "2023/2/29" << false;
        QTest::newRow("era") << "令和6年5月20日" << false;
        QTest::newRow("two-digit year") << "24/5/20" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("with a note") << "2024/5/20 午前" << false;
    }

    void datesOfTheWesternCalendar()
    {
        QFETCH(QString, date);
        QFETCH(bool, isDate);
        QCOMPARE(IsDeliveryDate(date), isDate);
    }

    void excludedCharactersOnceInOrder()
    {
        // The repeated ① is listed once and the rest keep their order. The signs ～－≧○ between them
        // are allowed and drop out, while capital and small roman numerals count as different
        // characters.
        QCOMPARE(ExcludedCharacters(QStringLiteral("B-1 ①①ｱ～－≧○㈱Ⅰⅰ")), QStringLiteral("①ｱ㈱Ⅰⅰ"));
        // Allowed counterparts of the above: （株） written with three characters passes where the
        // single sign ㈱ does not.
        QCOMPARE(ExcludedCharacters(QStringLiteral("地盤 調査（株）～－∵")), QString());
    }
};

QTEST_GUILESS_MAIN(TstDeliveryCheck)
#include "tst_deliverycheck.moc"
