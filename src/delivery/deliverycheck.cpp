#include "deliverycheck.h"
#include "record/cp932.h"
#include "record/numfmt.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace {

struct RuleRow {
    DeliveryRule Rule;
    FindingLevel Level;
    bool Omission;
    const char *Text;  // %1: the detail (a character, a date, a file)
};

// Every rule of the check in one table. The sources are named in plain
// words: "the delivery rules" are the public rules for the electronic
// delivery of geotechnical survey results (the ministry's rules for
// geological and soil survey deliverables and the exchange format of the
// ground-survey data sheets that the XML follows); "the standard" is JGS
// 1314, whose data sheet the XML carries.
const RuleRow Rules[] = {
    // The delivery rules: the survey name, the site, the tester and both
    // parties are required items of the data sheet's title block.
    {DeliveryRule::SurveyNameEmpty, FindingLevel::Error, false, "調査件名がありません"},
    {DeliveryRule::PointNameEmpty, FindingLevel::Error, false, "地点名がありません"},
    {DeliveryRule::TesterEmpty, FindingLevel::Error, false, "試験者がありません"},
    {DeliveryRule::ClientEmpty, FindingLevel::Error, false, "発注機関名称がありません"},
    {DeliveryRule::CompanyEmpty, FindingLevel::Error, false, "調査業者名がありません"},
    // The program is shipped with a stand-in organisation name; an inspector
    // would take it for the surveyor's.
    {DeliveryRule::CompanyPlaceholder, FindingLevel::Warning, false, "調査業者名が仮の名前「%1」のままです"},
    // The delivery rules: dates are dates of the Western calendar
    // (year, month, day); an era year or a note is not one.
    {DeliveryRule::DateNotADate, FindingLevel::Error, false, "試験年月日「%1」が西暦の日付ではありません"},
    // The delivery rules: delivered text holds no half-width katakana and no
    // machine-dependent characters (those outside JIS X 0208: circled and
    // Roman numerals, unit signs, the extension kanji, the user area).
    {DeliveryRule::ExcludedCharacter, FindingLevel::Error, false, "電子納品で使えない文字「%1」があります"},
    // The delivery rules: each boring's latitude and longitude, in degrees,
    // minutes and seconds, on the land and waters of Japan (20° to 46° north,
    // 122° to 154° east).
    {DeliveryRule::PositionMissing, FindingLevel::Error, false, "緯度・経度がありません%1"},
    {DeliveryRule::PositionOutsideJapan, FindingLevel::Error, false, "緯度・経度が日本の範囲外です（%1）"},
    // The delivery rules ask for the world geodetic system (JGD2000 and
    // later); the old Tokyo datum is only for old surveys.
    {DeliveryRule::OldDatum, FindingLevel::Warning, false, "測地系が旧測地系です"},
    {DeliveryRule::ElevationMissing, FindingLevel::Warning, false, "標高がありません"},
    // What the delivery will not hold: each is told, so that nothing is
    // dropped without a word.
    {DeliveryRule::FolderMissing, FindingLevel::Warning, true, "系列のフォルダがありません: %1"},
    {DeliveryRule::FolderUnreadable, FindingLevel::Warning, true, "系列のフォルダを読み込めません: %1"},
    {DeliveryRule::NumberGap, FindingLevel::Warning, true, "番号が抜けています: %1"},
    {DeliveryRule::FileUnreadable, FindingLevel::Warning, true, "試験ファイルとして読み込めないため、除きます: %1"},
    {DeliveryRule::SameNumberTwice, FindingLevel::Warning, true, "同じ番号のファイルが二つあるため、除きます: %1"},
    // The standard: a data sheet gives k; a test that yields none goes out
    // without it.
    {DeliveryRule::NoConductivity, FindingLevel::Warning, true, "透水係数が求まりません"},
    {DeliveryRule::BoringWithoutTests, FindingLevel::Warning, true, "試験ファイルがないため、ボーリングフォルダを作りません"},
};

const RuleRow &rowOf(DeliveryRule rule)
{
    for (const RuleRow &r : Rules)
        if (r.Rule == rule)
            return r;
    return Rules[0];
}

bool numberText(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

// Degrees, minutes, seconds as one angle; false when a part is not a number
// or minutes or seconds reach 60.
bool angleOf(const ExchangeInfo &info, int degreesField, double *angle)
{
    double d = 0, m = 0, s = 0;
    if (!numberText(info.Hyodai[degreesField], &d) || !numberText(info.Hyodai[degreesField + 1], &m)
        || !numberText(info.Hyodai[degreesField + 2], &s))
        return false;
    if (m < 0 || m >= 60 || s < 0 || s >= 60 || d < 0)
        return false;
    *angle = d + m / 60 + s / 3600;
    return true;
}

void checkText(QVector<DeliveryFinding> &out, const QString &text, const QString &boring, const QString &test,
               const QString &field)
{
    const QString bad = ExcludedCharacters(text);
    if (!bad.isEmpty())
        out << MakeFinding(DeliveryRule::ExcludedCharacter, boring, test, field, bad);
}

}  // namespace

FindingLevel LevelOf(DeliveryRule rule) { return rowOf(rule).Level; }
bool IsOmission(DeliveryRule rule) { return rowOf(rule).Omission; }

QString LevelText(FindingLevel level)
{
    return level == FindingLevel::Error ? QStringLiteral("エラー") : QStringLiteral("警告");
}

QString FindingLine(const DeliveryFinding &f)
{
    QStringList where;
    if (!f.Boring.isEmpty())
        where << f.Boring;
    if (!f.Test.isEmpty())
        where << f.Test;
    if (!f.Field.isEmpty())
        where << f.Field;
    QString line = LevelText(LevelOf(f.Rule)) + QStringLiteral(": ");
    if (!where.isEmpty())
        line += where.join(QStringLiteral(" ")) + QStringLiteral(": ");
    return line + f.Text;
}

DeliveryFinding MakeFinding(DeliveryRule rule, const QString &boring, const QString &test, const QString &field,
                            const QString &detail)
{
    DeliveryFinding f;
    f.Rule = rule;
    f.Boring = boring;
    f.Test = test;
    f.Field = field;
    QString text = QString::fromUtf8(rowOf(rule).Text);
    f.Text = text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
    return f;
}

QString ExcludedCharacters(const QString &text)
{
    QString out;
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (cp < 0x80)
            continue;
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
        bool excluded = cp >= 0xFF61 && cp <= 0xFF9F;  // half-width katakana
        if (!excluded) {
            QString lost;
            const QByteArray b = EncodeCp932(ch, &lost);
            const auto lead = b.isEmpty() ? 0u : unsigned(static_cast<unsigned char>(b.at(0)));
            // 87xx the NEC specials, EDxx-EExx the NEC-selected IBM kanji,
            // F0xx-F9xx the user area, FAxx-FCxx the IBM extensions.
            excluded = !lost.isEmpty() || lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xF0;
        }
        if (excluded && !out.contains(ch))
            out += ch;
    }
    return out;
}

bool IsDeliveryDate(const QString &text)
{
    static const QRegularExpression date(QStringLiteral(
        "^\\s*(\\d{4})\\s*[/.\\-年]\\s*(\\d{1,2})\\s*[/.\\-月]\\s*(\\d{1,2})\\s*日?\\s*$"));
    const QRegularExpressionMatch m = date.match(text.normalized(QString::NormalizationForm_KC));
    return m.hasMatch() && QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

QVector<DeliveryFinding> CheckDeliveryTest(const TestRecord &rec, const QString &boring, const QString &test)
{
    QVector<DeliveryFinding> out;
    const auto required = [&](const QString &value, DeliveryRule rule, const QString &field) {
        if (value.trimmed().isEmpty())
            out << MakeFinding(rule, boring, test, field);
    };
    required(rec.SurveyName, DeliveryRule::SurveyNameEmpty, QStringLiteral("調査件名"));
    required(rec.PointName, DeliveryRule::PointNameEmpty, QStringLiteral("地点名"));
    required(rec.Tester, DeliveryRule::TesterEmpty, QStringLiteral("試験者"));
    if (!IsDeliveryDate(rec.TestDate))
        out << MakeFinding(DeliveryRule::DateNotADate, boring, test, QStringLiteral("試験開始年月日"), rec.TestDate);
    checkText(out, rec.SurveyName, boring, test, QStringLiteral("調査件名"));
    checkText(out, rec.PointName, boring, test, QStringLiteral("地点名"));
    checkText(out, rec.TestDate, boring, test, QStringLiteral("試験開始年月日"));
    checkText(out, rec.Tester, boring, test, QStringLiteral("試験者"));
    checkText(out, rec.Weather, boring, test, QStringLiteral("天候"));
    checkText(out, rec.BoundaryDistance[0], boring, test, QStringLiteral("上部離隔長L1"));
    checkText(out, rec.BoundaryDistance[1], boring, test, QStringLiteral("上部離隔長L2"));
    checkText(out, rec.Remarks, boring, test, QStringLiteral("コメント"));
    if (rec.KText.isEmpty())
        out << MakeFinding(DeliveryRule::NoConductivity, boring, test, QStringLiteral("透水係数"));
    return out;
}

QVector<DeliveryFinding> CheckDeliveryBoring(const ExchangeInfo &info, const QString &boring)
{
    using namespace HyodaiField;
    QVector<DeliveryFinding> out;
    const QString position = QStringLiteral("緯度・経度");
    const bool empty = info.Hyodai[LatitudeDegrees].trimmed().isEmpty()
                       || info.Hyodai[LongitudeDegrees].trimmed().isEmpty();
    double lat = 0, lon = 0;
    if (empty)
        out << MakeFinding(DeliveryRule::PositionMissing, boring, QString(), position);
    else if (!angleOf(info, LatitudeDegrees, &lat) || !angleOf(info, LongitudeDegrees, &lon))
        out << MakeFinding(DeliveryRule::PositionMissing, boring, QString(), position,
                           QStringLiteral("（度・分・秒が数値でないか、分・秒が60以上です）"));
    else if (lat < 20 || lat > 46 || lon < 122 || lon > 154)
        out << MakeFinding(DeliveryRule::PositionOutsideJapan, boring, QString(), position,
                           QStringLiteral("北緯 %1 度、東経 %2 度").arg(lat, 0, 'f', 4).arg(lon, 0, 'f', 4));
    if (info.Code[2].startsWith(QLatin1Char('0')))
        out << MakeFinding(DeliveryRule::OldDatum, boring, QString(), QStringLiteral("測地系"));
    if (info.Hyodai[Elevation].trimmed().isEmpty())
        out << MakeFinding(DeliveryRule::ElevationMissing, boring, QString(), QStringLiteral("標高"));
    checkText(out, info.Hyodai[PositionMethodNote], boring, QString(), QStringLiteral("経緯度取得方法_説明"));
    for (int h = LatitudeDegrees; h <= LocalDL; ++h)
        if (h != PositionMethodNote)
            checkText(out, info.Hyodai[h], boring, QString(), QStringLiteral("位置情報"));
    return out;
}

QVector<DeliveryFinding> CheckDeliverySurvey(const ExchangeInfo &shared, const QString &placeholderCompany)
{
    using namespace HyodaiField;
    QVector<DeliveryFinding> out;
    const QString company = shared.Hyodai[SurveyCompany].trimmed();
    if (company.isEmpty())
        out << MakeFinding(DeliveryRule::CompanyEmpty, QString(), QString(), QStringLiteral("調査業者名"));
    else if (!placeholderCompany.isEmpty() && company == placeholderCompany.trimmed())
        out << MakeFinding(DeliveryRule::CompanyPlaceholder, QString(), QString(), QStringLiteral("調査業者名"),
                           company);
    if (shared.Hyodai[Client].trimmed().isEmpty())
        out << MakeFinding(DeliveryRule::ClientEmpty, QString(), QString(), QStringLiteral("発注機関名称"));
    checkText(out, shared.Hyodai[SurveyCompany], QString(), QString(), QStringLiteral("調査業者名"));
    checkText(out, shared.Hyodai[Client], QString(), QString(), QStringLiteral("発注機関名称"));
    checkText(out, shared.Hyodai[SketchFile], QString(), QString(), QStringLiteral("試験方法スケッチ"));
    return out;
}

QVector<DeliveryFinding> WithoutRepeats(const QVector<DeliveryFinding> &findings)
{
    QVector<DeliveryFinding> out;
    QSet<QString> seen;
    for (const DeliveryFinding &f : findings) {
        const QString key = f.Boring + QChar(0) + f.Test + QChar(0) + f.Field + QChar(0) + f.Text;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << f;
    }
    return out;
}

bool HasErrors(const QVector<DeliveryFinding> &findings)
{
    return std::any_of(findings.cbegin(), findings.cend(),
                       [](const DeliveryFinding &f) { return LevelOf(f.Rule) == FindingLevel::Error; });
}

bool HasOmissions(const QVector<DeliveryFinding> &findings)
{
    return std::any_of(findings.cbegin(), findings.cend(),
                       [](const DeliveryFinding &f) { return IsOmission(f.Rule); });
}
