#pragma once
// The check before a delivery: what an inspector of the electronic delivery
// would refuse or question, found before anything is written. Errors hold
// the delivery back until they are mended or the user overrides them;
// warnings let it go on. Omissions (a series folder that is missing, a test
// file that cannot be read …) are warnings that say what the delivery will
// not hold; the command line stops on them unless told to go on.
#include <QString>
#include <QVector>

#include "record/exchangeinfo.h"
#include "record/testrecord.h"

enum class DeliveryRule {
    // The survey and each test
    SurveyNameEmpty,
    PointNameEmpty,
    TesterEmpty,
    ClientEmpty,
    CompanyEmpty,
    CompanyPlaceholder,
    DateNotADate,
    ExcludedCharacter,
    // Each boring
    PositionMissing,
    PositionOutsideJapan,
    OldDatum,
    ElevationMissing,
    // What the delivery leaves out
    FolderMissing,
    FolderUnreadable,
    NumberGap,
    FileUnreadable,
    SameNumberTwice,
    NoConductivity,
    BoringWithoutTests,
};

enum class FindingLevel { Error, Warning };

struct DeliveryFinding {
    DeliveryRule Rule = DeliveryRule::SurveyNameEmpty;
    QString Boring;  // "BRG0001"; empty for the whole survey
    QString Test;    // the test file concerned; empty for a boring or the survey
    QString Field;   // the delivered item ("調査件名"); empty where none
    QString Text;    // what is wrong, for the user
};

FindingLevel LevelOf(DeliveryRule rule);
bool IsOmission(DeliveryRule rule);  // something the delivery will not hold
QString LevelText(FindingLevel level);  // "エラー", "警告"
// The finding as one line: level, boring, test, field and text.
QString FindingLine(const DeliveryFinding &f);

// The rule's finding with its text made from `detail` (a character, a date,
// a file name).
DeliveryFinding MakeFinding(DeliveryRule rule, const QString &boring, const QString &test,
                            const QString &field, const QString &detail = QString());

// The characters the delivery rules keep out of delivered text: half-width
// katakana, the machine-dependent characters of code page 932 (circled and
// Roman numerals, unit signs, the NEC and IBM kanji such as 髙), the user
// area, and whatever code page 932 cannot hold at all. Each once, in order.
QString ExcludedCharacters(const QString &text);

// Whether a test date as typed names a day of the Western calendar:
// "2024/5/20", "2024-05-20", "2024.5.20", "2024年5月20日", full-width digits too.
bool IsDeliveryDate(const QString &text);

// The checks of one test, of a boring's exchange items (the survey's shared
// items with the boring's position) and of the survey's shared items.
// `placeholderCompany` is the organisation name the program is shipped with.
QVector<DeliveryFinding> CheckDeliveryTest(const TestRecord &rec, const QString &boring, const QString &test);
QVector<DeliveryFinding> CheckDeliveryBoring(const ExchangeInfo &info, const QString &boring);
QVector<DeliveryFinding> CheckDeliverySurvey(const ExchangeInfo &shared, const QString &placeholderCompany);

// Keeps the first of findings that say the same of the same place.
QVector<DeliveryFinding> WithoutRepeats(const QVector<DeliveryFinding> &findings);
bool HasErrors(const QVector<DeliveryFinding> &findings);
bool HasOmissions(const QVector<DeliveryFinding> &findings);
