/*
 * Checks the conversions between numbers and text: formatting through patterns, reading numbers,
 * folding full-width characters and rounding halves to even. Most tests are pairs, where the _data
 * slot fills a table and the slot of the same name runs once for each row. Columns are fetched by
 * name, so a renamed column must change in both slots. Two tests have no table, and one of these
 * compares the reader with the C library's on thousands of generated texts. The slots share no
 * state.
 */
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <QtTest>
#include "record/numfmt.h"

class TstNumFmt : public QObject {
    Q_OBJECT
private slots:
    void patterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << 2.0 << "0.00" << "2.00";
        // 0.125 is an exact tie in binary, so this row and the next pin down that halves go away
        // from zero.
        QTest::newRow("half away up") << 0.125 << "0.00" << "0.13";
        QTest::newRow("half away negative") << -0.125 << "0.00" << "-0.13";
        // The double nearest to 2.675 lies just below it, so rounding its binary value would give
        // 2.67. The expected 2.68 follows the decimal digits.
        QTest::newRow("typed half") << 2.675 << "0.00" << "2.68";
        QTest::newRow("whole half") << 2.5 << "0" << "3";
        QTest::newRow("whole negative half") << -2.5 << "0" << "-3";
        QTest::newRow("no leading zero in value") << 0.066 << "0.000" << "0.066";
        // The sign has to be decided after rounding, or this would read -0.00.
        QTest::newRow("rounds to zero has no sign") << -0.004 << "0.00" << "0.00";
        // The pattern sets a minimum of integer digits, so a carry may add one.
        QTest::newRow("carry") << 9.999 << "0.00" << "10.00";
        QTest::newRow("two integer digits") << 7.0 << "00" << "07";
        QTest::newRow("four integer digits") << 12.0 << "0000" << "0012";
        // The ninth decimal is the 5 of 12345, a tie that lifts 1234 to 1235.
        QTest::newRow("eight decimals") << 0.000012345 << "0.00000000" << "0.00001235";
        QTest::newRow("E+ negative exp") << 2.7115e-6 << "0.00E+0" << "2.71E-6";
        QTest::newRow("E+ positive exp") << 1234.0 << "0.00E+0" << "1.23E+3";
        QTest::newRow("E+ zero exp") << 5.0 << "0.00E+0" << "5.00E+0";
        QTest::newRow("E- negative") << 1.0e-5 << "0.0E-0" << "1.0E-5";
        // E+ writes the sign of every exponent, E- only a negative one: 150 is 1.5E2 here and
        // would be 1.5E+2 with the other.
        QTest::newRow("E- positive has no sign") << 150.0 << "0.0E-0" << "1.5E2";
        QTest::newRow("E-00") << 0.001 << "0E-00" << "1E-03";
        QTest::newRow("E-00 two decimals") << 0.0125 << "0.00E-00" << "1.25E-02";
        // The mantissa 9.996 rounds to 10.00, which has to become 1.00 with the exponent raised
        // from -6 to -5.
        QTest::newRow("E mantissa carry") << 9.996e-6 << "0.00E+0" << "1.00E-5";
        QTest::newRow("E zero") << 0.0 << "0.00E+0" << "0.00E+0";
        QTest::newRow("E negative value") << -3.14e-3 << "0.0E-0" << "-3.1E-3";
    }
    void patterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumber(value, pattern), expected);
    }

    // The arguments must stay floats. Widened to double before the call, 2.675f would be rounded
    // from its binary digits and give 2.67.
    void singleRoundsAsTyped()
    {
        // 2.675f is 2.67499995 in binary; the user typed 2.675.
        QCOMPARE(FormatNumber(2.675f, QStringLiteral("0.00")), QStringLiteral("2.68"));
        QCOMPARE(FormatNumber(0.066f, QStringLiteral("0.000")), QStringLiteral("0.066"));
        QCOMPARE(FormatNumber(2.7115e-6f, QStringLiteral("0.00E+0")), QStringLiteral("2.71E-6"));
    }

    void textThroughPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << "5" << "0.00" << "5.00";
        QTest::newRow("leading point") << ".066" << "0.000" << "0.066";
        QTest::newRow("exponent text") << "1E-05" << "0.0E-0" << "1.0E-5";
        QTest::newRow("not a number passes") << "abc" << "0.00" << "abc";
        // The text has to be a number as a whole to be formatted. LeadingNumber below is looser
        // and would take the 5.
        QTest::newRow("trailing letters pass") << "5m" << "0.00" << "5m";
        QTest::newRow("empty passes") << "" << "0.00" << "";
        QTest::newRow("blanks around") << " 3 " << "0.0" << "3.0";
    }
    void textThroughPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatText(text, pattern), expected);
    }

    // The longest number at the start of the text counts, and 0 stands for none, so the result
    // alone can't tell "abc" from "0".
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading point") << ".066" << 0.066;
        QTest::newRow("negative") << "-1.5" << -1.5;
        QTest::newRow("exponent") << " -1.5e2x" << -150.0;
        // An E without digits after it isn't part of the number, so reading ends at the 3.
        QTest::newRow("exponent without digits") << "3E" << 3.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("full-width digits are no number") << "１２" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(LeadingNumber(text), expected);
    }

    // What a box stores from a full-width text; files keep reading only ASCII
    // numbers (above).
    void boxNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<double>("number");
        QTest::newRow("digits") << "１２" << "12" << 12.0;
        // Sign, digits, point and E are all folded before reading, which gives -1.5E+2, that is
        // -150.
        QTest::newRow("sign point exponent") << "－１．５Ｅ＋２" << "-1.5E+2" << -150.0;
        QTest::newRow("small e, mixed widths") << "２.５ｅ-1" << "2.5e-1" << 0.25;
        QTest::newRow("minus sign") << "−３" << "-3" << -3.0;
        // The length mark looks like a minus but isn't folded, so no number starts here and 0 is
        // stored.
        QTest::newRow("length mark stays") << "ー３" << "ー3" << 0.0;
        // The comma is no decimal point: reading stops there and stores 1, not 1.5.
        QTest::newRow("full-width comma stays") << "１，５" << "1，5" << 1.0;
        QTest::newRow("other full-width letters stay") << "５ｍ" << "5ｍ" << 5.0;
        QTest::newRow("ascii untouched") << " 7.25x" << " 7.25x" << 7.25;
    }
    void boxNumber()
    {
        QFETCH(QString, text);
        QTEST(HalfWidthNumberText(text), "folded");
        QTEST(BoxNumber(text), "number");
    }

    // The two results differ where the text isn't wholly a number. "12abc" passes through the
    // pattern unchanged, but the box stores 12 and so must show 12.0.
    void boxShowsWhatItStores_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full-width number") << "－２．５" << "0.000" << "-2.500" << "-2.500";
        QTest::newRow("letters") << "abc" << "0.00" << "abc" << "0.00";
        QTest::newRow("trailing letters") << "12abc" << "0.0" << "12abc" << "12.0";
        // Empty text also reads as 0, yet it stays empty instead of turning into 0.00.
        QTest::newRow("empty stays empty") << "" << "0.00" << "" << "";
    }
    void boxShowsWhatItStores()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        QTEST(FormatText(typed, pattern), "formatted");
        QTEST(StoredNumberText(typed, float(BoxNumber(typed)), pattern), "shown");
    }

    // A readings box shows its pattern's decimals and more where the single
    // needs them, and what it shows reads back to the very same single.
    void exactNumberText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");
        QTest::newRow("flow 0.36") << 0.36f << "0.0" << "0.36";
        QTest::newRow("flow 0.35") << 0.35f << "0.0" << "0.35";
        QTest::newRow("L/min flow") << 0.0055f << "0.0" << "0.0055";
        QTest::newRow("whole time") << 12.0f << "0.0" << "12.0";
        QTest::newRow("half time") << 12.5f << "0.0" << "12.5";
        // The pattern asks for one decimal only, but a single needs eight here to be told from its
        // neighbours.
        QTest::newRow("10 s in minutes") << float(10.0 / 60.0) << "0.0" << "0.16666667";
        QTest::newRow("1 s in minutes") << float(1.0 / 60.0) << "0.0" << "0.016666668";
        QTest::newRow("level") << -1.5f << "0.000" << "-1.500";
        QTest::newRow("level of four decimals") << -1.3004f << "0.000" << "-1.3004";
        QTest::newRow("eight digits") << 30000000.0f << "0.0" << "30000000.0";
        // Small values are written out in full, without an exponent.
        QTest::newRow("tiny") << 1e-10f << "0.0" << "0.0000000001";
        QTest::newRow("zero") << 0.0f << "0.000" << "0.000";
        QTest::newRow("negative zero") << -0.0f << "0.0" << "0.0";
    }
    void exactNumberText()
    {
        QFETCH(float, value);
        QFETCH(QString, pattern);
        const QString shown = ExactNumberText(value, pattern);
        QTEST(shown, "shown");
        QCOMPARE(float(BoxNumber(shown)), value);
    }

    // Single precision holds no value beyond 3.4028235E+38: such a number is
    // no number, in a box as in a file, however it is written.
    void beyondSinglePrecision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("leading");
        QTest::addColumn<QString>("formatted");  // through "0.00"
        QTest::newRow("1e39") << "1e39" << false << 0.0 << "1e39";
        QTest::newRow("-1E+39") << "-1E+39" << false << 0.0 << "-1E+39";
        QTest::newRow("beyond double too") << "1E+400" << false << 0.0 << "1E+400";
        // The number isn't cut down to a shorter one that would fit, such as 1e3: the result is 0.
        QTest::newRow("leading number beyond") << "1e39m" << false << 0.0 << "1e39m";
        QTest::newRow("many digits") << QString(40, QLatin1Char('9')) << false << 0.0 << QString(40, QLatin1Char('9'));
        QTest::newRow("the largest single") << "3.4028235E+38" << true << 3.4028235e38
                                            << "340282350000000000000000000000000000000.00";
        // The limit is the point where rounding to a single overflows, about 3.40282357e38. This
        // value lies below it and is kept as a double, not replaced by the largest single. The
        // next row lies above it.
        QTest::newRow("rounds down to the largest") << "3.40282356e38" << true << 3.40282356e38
                                                    << "340282356000000000000000000000000000000.00";
        QTest::newRow("rounds up beyond it") << "3.4028236e38" << false << 0.0 << "3.4028236e38";
        // Only the upper end is refused. Values too small for a single, or even for a double,
        // still count as numbers.
        QTest::newRow("tiny is a number") << "1e-50" << true << 1e-50 << "0.00";
        QTest::newRow("below every double") << "-1e-400" << true << 0.0 << "0.00";
        QTest::newRow("zero with a huge exponent") << "0e999999" << true << 0.0 << "0.00";
    }
    void beyondSinglePrecision()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, leading);
        QFETCH(QString, formatted);
        QCOMPARE(IsNumericText(text), numeric);
        QCOMPARE(LeadingNumber(text), leading);
        QCOMPARE(FormatText(text, QStringLiteral("0.00")), formatted);
    }

    // Numbers are read in place with a short path of their own; every value
    // must be the one the C library's reader gives, to the last bit, or what
    // is stored would change with this program's version.
    void readsAsTheCLibraryDoes()
    {
        // The C locale fixes the point as decimal separator, whatever the user's settings are.
        const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        // A fixed seed repeats the same texts on each run with the same C library, so a failure
        // can be reproduced.
        std::srand(1314);
        const auto pick = [](int n) { return std::rand() % n; };
        int compared = 0;
        for (int k = 0; k < 40000; ++k) {
            std::string s;
            if (pick(3) == 0)
                s += pick(2) ? '-' : '+';
            // A quarter of the texts have no integer digits. The others have up to 8, or up to 20
            // in every third round, more than a double can hold exactly.
            const int intDigits = pick(4) == 0 ? 0 : 1 + pick(k % 3 == 0 ? 20 : 8);
            for (int i = 0; i < intDigits; ++i)
                s += char('0' + (i == 0 && pick(4) == 0 ? 0 : pick(10)));
            if (intDigits == 0 || pick(2)) {
                s += '.';
                // Without integer digits at least one decimal is forced, so each text holds a
                // digit. Otherwise none may follow the point, as in "12.".
                const int frac = (intDigits == 0 ? 1 : 0) + pick(k % 5 == 0 ? 25 : 8);
                for (int i = 0; i < frac; ++i)
                    s += char('0' + pick(10));
            }
            if (pick(3) == 0) {
                s += pick(2) ? 'E' : 'e';
                if (pick(2))
                    s += pick(2) ? '-' : '+';
                // Exponents reach 39, and 339 in every seventh round, which covers results beyond
                // a single and below the smallest double.
                s += std::to_string(pick(k % 7 == 0 ? 340 : 40));
            }
            const double want = strtod_l(s.c_str(), nullptr, c);
            const QString text = QString::fromLatin1(s.c_str());
            double got = 0;
            const bool numeric = NumericValue(text, &got);
            // This is halfway between the largest single and 2 to the power 128. The tie itself
            // rounds up and overflows, hence >= and not >.
            if (std::fabs(want) >= 0x1.ffffffp+127) {
                QVERIFY2(!numeric, s.c_str());
                continue;
            }
            QVERIFY2(numeric, s.c_str());
            // Comparing bytes also catches a difference in the last bit or in the sign of zero,
            // which QCOMPARE lets pass for doubles.
            QVERIFY2(std::memcmp(&got, &want, sizeof got) == 0, s.c_str());
            QCOMPARE(LeadingNumber(text + QStringLiteral("m")), want);
            ++compared;
        }
        freelocale(c);
        // Refused texts skip the count, so this makes sure that enough of the 40000 rounds really
        // compared values.
        QVERIFY(compared > 30000);
    }

    // Ties go to the even neighbour here, 2.5 to 2 and 3.5 to 4, unlike the patterns above, where
    // 2.5 gives 3.
    void halfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("3.5") << 3.5 << 4LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("2.6") << 2.6 << 3LL;
        QTest::newRow("15") << 15.0 << 15LL;
        // A damaged file can hold any number: the bound, never a wrapped value.
        QTest::newRow("1e19") << 1e19 << std::numeric_limits<qlonglong>::max();
        QTest::newRow("-1e300") << -1e300 << std::numeric_limits<qlonglong>::min();
        // Still below the 64-bit limit of about 9.22e18, so it must come back exact and not as the
        // bound.
        QTest::newRow("9.1e18 exact") << 9.1e18 << 9100000000000000000LL;
    }
    void halfEven()
    {
        QFETCH(double, value);
        QFETCH(qlonglong, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }
};

QTEST_GUILESS_MAIN(TstNumFmt)
#include "tst_numfmt.moc"
