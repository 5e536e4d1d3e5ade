/*
 * Holds the site and survey details of a soil test, keeps them in a plain INI file and combines
 * them with a test record into the Shift_JIS exchange XML. ClearExchangeInfo sets the defaults
 * first, and ReadExchangeIni then overwrites just what the stored file supplies, so the two are
 * called in that order. BuildExchangeDocument evaluates the record, collects the elements through
 * DocumentLines and returns the text lines, which WriteExchangeDocument encodes and writes. Leaf
 * values pass through ExchangeXmlValue, which replaces what XML or the declared character set
 * cannot carry. The code lists tie both formats together: an entry starts with its code, which the
 * INI reader matches and the document cuts out.
 */
#include "exchangeinfo.h"

#include "cp932.h"
#include "evaluate.h"
#include "numfmt.h"
#include "readings.h"
#include "tables.h"
#include "textfile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// The code before the first blank has two digits in this list and one digit in the next two.
// BuildExchangeDocument cuts it out by exactly those widths, so a code of another width would be
// truncated or take the blank with it.
const char *const CodeEntries0[] = {"01 測量（GPS測量含む）", "02 地形図読み取り", "03 単独測位GPS",
                                    "09 その他の方法・不明"};
const char *const CodeEntries1[] = {"0 整数部まで", "1 1/10秒まで", "2 1/100秒まで", "3 1/1,000秒まで",
                                    "4 1/10,000秒まで"};
const char *const CodeEntries2[] = {"0 旧測地系", "1 新測地系"};

// The array is taken by reference so that N is deduced from it: an entry added to a table needs no
// count changed elsewhere.
template <size_t N>
QStringList toList(const char *const (&entries)[N])
{
    QStringList out;
    for (const char *e : entries)
        out << QString::fromUtf8(e);
    return out;
}

// The code of an entry or of a hand-edited line: the text before the first blank.
QString leadingCode(const QString &text)
{
    // Trimming first means that leading blanks do not yield an empty code; an empty result is left
    // for blank text alone. "02 地形図読み取り" gives "02", and a bare "02" gives the same.
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && !t.at(end).isSpace())
        ++end;
    return t.left(end);
}

// Just the digits are put in upper case, because XML requires the "x" to be lower case. 0x9AD9
// becomes "&#x9AD9;".
QString characterReference(uint codePoint)
{
    return QStringLiteral("&#x") + QString::number(codePoint, 16).toUpper() + QLatin1Char(';');
}

QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

// The file declares Shift_JIS, whose set is JIS X 0208 (with JIS X 0201's
// single bytes), while the program's codec is code page 932. What code page
// 932 adds (NEC row 13 at 87xx, the NEC-selected IBM characters at EDxx-EExx,
// the user area at F0xx-F9xx, the IBM characters at FAxx-FCxx) is rejected by
// a reader that honours the declaration, so it must not reach the file as bytes.
bool isShiftJisBytes(const QByteArray &bytes)
{
    // Walks the bytes character by character: ASCII and the half-width katakana A1-DF stand alone,
    // any other byte must be the lead of a pair. "①" is 87 40 in code page 932, and lead 87 lies
    // in no accepted range, so the text is refused. A lead byte with nothing after it is refused
    // too.
    for (int i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
            continue;
        const bool jisRow = (b >= 0x81 && b <= 0x84) || (b >= 0x88 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA);
        if (!jisRow || i + 1 >= bytes.size())
            return false;
        // The trail byte must be skipped, not tested: its values overlap ASCII and the lead bytes,
        // so a valid pair could otherwise be refused for its second half.
        ++i;  // the trail byte of a pair code page 932 wrote
    }
    return true;
}

// Whether one character goes into the file as its own bytes.
bool fitsDeclaredSet(const QString &ch)
{
    // Both tests are needed: `lost` reports what the codec cannot encode at all, the byte check
    // what it encodes outside the declared set.
    QString lost;
    const QByteArray bytes = EncodeCp932(ch, &lost);
    return lost.isEmpty() && isShiftJisBytes(bytes);
}

// Collects the document as a list with one entry per tag or leaf element. Just leaf values are
// escaped; tags and fixed lines go in as given, so they must already be valid XML. Nothing checks
// that start and end match: the caller pairs the tags and their indents.
class DocumentLines {
public:
    void fixed(const QString &line) { m_lines << line; }
    void start(int indent, const QString &tag) { m_lines << spaces(indent) + QLatin1Char('<') + tag + QLatin1Char('>'); }
    void end(int indent, const QString &tag) { m_lines << spaces(indent) + QStringLiteral("</") + tag + QLatin1Char('>'); }
    // An empty value still writes its opening and closing tag, so callers that want an element
    // left out must test for that themselves. A value with line breaks stays one list entry with
    // CR LF inside it.
    void leaf(int indent, const QString &tag, const QString &value)
    {
        m_lines << spaces(indent) + QLatin1Char('<') + tag + QLatin1Char('>') + ExchangeXmlValue(value)
                       + QStringLiteral("</") + tag + QLatin1Char('>');
    }
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

}  // namespace

// Any other list number gives an empty list, so callers that index the result must stay within 0
// to 2.
QStringList ExchangeCodeEntries(int list)
{
    switch (list) {
    case 0: return toList(CodeEntries0);
    case 1: return toList(CodeEntries1);
    case 2: return toList(CodeEntries2);
    default: return {};
    }
}

// Returns a position in the list, not the code itself: position 1 of list 0 is the entry with code
// "02".
int ExchangeCodeDefault(int list)
{
    // "02 地形図読み取り", "1 1/10秒まで", "0 旧測地系"
    return list == 2 ? 0 : 1;
}

// An empty pattern is the answer for each field that has no number format here.
QString ExchangeFieldPattern(int field)
{
    using namespace HyodaiField;
    switch (field) {
    case LatitudeDegrees: case LatitudeMinutes: case LongitudeDegrees: case LongitudeMinutes:
        return QStringLiteral("0");
    case LatitudeSeconds: case LongitudeSeconds: return QStringLiteral("0.0000");
    case Elevation: case LocalDL: return QStringLiteral("0.00");
    case LocalX: case LocalY: return QStringLiteral("0.000");
    default: return QString();
    }
}

// Empties every field before setting the two names, so nothing of an earlier test remains. The
// at() call relies on each list below ExchangeCodeCount having an entry at its default position; a
// new list needs its case in ExchangeCodeEntries first.
void ClearExchangeInfo(ExchangeInfo &info, const QString &organisationName, const QString &pointName)
{
    for (QString &h : info.Hyodai)
        h.clear();
    info.Hyodai[HyodaiField::SurveyCompany] = organisationName;
    info.Hyodai[HyodaiField::SiteName] = pointName;
    for (int i = 0; i < ExchangeCodeCount; ++i)
        info.Code[i] = ExchangeCodeEntries(i).at(ExchangeCodeDefault(i));
}

// Reads fields by line position, then the codes directly after them. False leaves `info`
// untouched, since nothing is assigned before the file has been read. A shorter file is accepted:
// fields and codes without a line keep the values they had.
bool ReadExchangeIni(ExchangeInfo &info, const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QStringList lines;
    if (!ReadTextLines(path, &lines))
        return false;
    for (int i = 0; i < ExchangeStoredFields && i < lines.size(); ++i)
        info.Hyodai[i] = lines.at(i);
    for (int i = 0; i < ExchangeCodeCount; ++i) {
        const int n = ExchangeStoredFields + i;
        if (n >= lines.size())
            break;
        const QString line = lines.at(n);
        const QStringList entries = ExchangeCodeEntries(i);
        // An exact entry is taken as it is. Otherwise the code alone decides and the list's own
        // wording replaces the line: "03 GPS" in list 0 becomes "03 単独測位GPS". A blank line or
        // unknown code keeps the previous value, so this function stores nothing but listed
        // entries in Code.
        if (entries.contains(line)) {
            info.Code[i] = line;
            continue;
        }
        const QString code = leadingCode(line);
        if (code.isEmpty())
            continue;
        for (const QString &e : entries) {
            if (leadingCode(e) == code) {
                info.Code[i] = e;
                break;
            }
        }
    }
    return true;
}

// The order, stored fields first and codes after them, must stay the one ReadExchangeIni counts
// by, because the lines carry no names.
QStringList ExchangeIniLines(const ExchangeInfo &info)
{
    QStringList lines;
    // One value per line: a line break inside a value would shift every
    // following value into the wrong field on the next reading.
    auto oneLine = [](const QString &s) { return WithLineBreaks(s, QStringLiteral(" ")); };
    for (int i = 0; i < ExchangeStoredFields; ++i)
        lines << oneLine(info.Hyodai[i]);
    for (int i = 0; i < ExchangeCodeCount; ++i)
        lines << oneLine(info.Code[i]);
    return lines;
}

bool WriteExchangeIni(const ExchangeInfo &info, const QString &path, FileError *err, QString *lost)
{
    return WriteTextLines(path, ExchangeIniLines(info), err, lost);
}

// Makes a text fit for element content. Quotes are left alone, so the result is not meant for an
// attribute value. Plain ASCII, and an empty text, returns at once.
QString ExchangeXmlValue(const QString &text)
{
    // Most values are plain ASCII: numbers, codes, dates.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return u >= 0x20 && u < 0x7F && u != '&' && u != '<' && u != '>';
        }))
        return text;
    // Line breaks in the remarks go into the file as CR LF, like every other line end.
    const QString t = WithLineBreaks(text, QStringLiteral("\n"));

    QString out;
    out.reserve(t.size() + 16);
    QString lost;
    // The encoding has to stand left of the &&, as it fills `lost` before that is tested. When the
    // whole text fits the declared set, the loop below need not encode each character again.
    const bool plain = isShiftJisBytes(EncodeCp932(t, &lost)) && lost.isEmpty();
    // Works on code points rather than UTF-16 units, so a character outside the basic plane gives
    // one reference and not two halves: U+20BB7 becomes "&#x20BB7;".
    const QList<uint> codePoints = t.toUcs4();
    for (uint cp : codePoints) {
        // Each `continue` here moves on to the next code point. Line feed and tab must be dealt
        // with before the control character test below, which would otherwise replace them as
        // well.
        switch (cp) {
        case '&': out += QStringLiteral("&amp;"); continue;
        case '<': out += QStringLiteral("&lt;"); continue;
        case '>': out += QStringLiteral("&gt;"); continue;
        case '\n': out += QStringLiteral("\r\n"); continue;
        case '\t': out += QLatin1Char('\t'); continue;
        default: break;
        }
        // The visible control picture stands in: 0x01 is written as "&#x2401;".
        if (cp < 0x20) {
            // XML 1.0 has no way to carry a control character, not even as a reference.
            out += characterReference(0x2400 + cp);
            continue;
        }
        // XML forbids these code points even as references, so the replacement character takes
        // their place.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) {
            out += characterReference(0xFFFD);
            continue;
        }
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
        if (plain || cp < 0x80 || fitsDeclaredSet(ch))
            out += ch;
        else
            out += characterReference(cp);
    }
    return out;
}

// Changes the record it is given: results are recomputed in place, and a record without a first
// row is enlarged. While the record is Loading, EvaluateTest returns at once and the document
// shows the results as they stand.
QStringList BuildExchangeDocument(TestRecord &rec, const AppSettings &settings, const ExchangeInfo &info)
{
    EvaluateTest(rec, settings);
    if (rec.Readings.size() < 2)
        rec.Readings.resize(2);  // row 0 the origin, row 1 the first reading, always

    // At least one reading is written, even for an empty record. The resize above must come before
    // `last` is taken: it guarantees that row 1 exists, and a later resize could leave the
    // reference dangling.
    const int count = qBound(1, int(rec.ReadingCount), rec.maxData());
    const Reading &last = rec.Readings.at(count);
    // The steady flow of the file is the very Q0 of the record.
    auto flowPerSecond = [&](float flow) { return FlowCubicMetresPerSecond(rec, flow); };
    auto seconds = [&](float time) { return ElapsedSeconds(rec, time); };
    const QString timeFormat = GridFormats(0);
    const QString levelFormat = GridFormats(3);
    const QString *h = info.Hyodai;

    DocumentLines d;
    d.fixed(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    d.fixed(QStringLiteral("<!DOCTYPE 単孔を利用した透水試験データシート情報 SYSTEM \"B1314_02.DTD\">"));
    d.fixed(QStringLiteral("<単孔を利用した透水試験データシート情報 DTD_version=\"02\">"));
    d.fixed(QStringLiteral("  <標題情報 DTD_version=\"02\">"));
    d.leaf(4, QStringLiteral("試験コード"), QStringLiteral("B1314"));
    d.leaf(4, QStringLiteral("試験名称"), QStringLiteral("単孔を利用した透水試験"));
    d.leaf(4, QStringLiteral("規格番号"), QString());
    d.leaf(4, QStringLiteral("基準番号"), QStringLiteral("JGS 1314-2003"));
    d.leaf(4, QStringLiteral("調査件名"), rec.SurveyName);
    d.leaf(4, QStringLiteral("試験開始年月日"), rec.TestDate);
    d.leaf(4, QStringLiteral("試験終了年月日"), rec.TestDate);
    d.leaf(4, QStringLiteral("試験者"), rec.Tester);
    d.leaf(4, QStringLiteral("調査業者名"), h[HyodaiField::SurveyCompany]);
    d.leaf(4, QStringLiteral("発注機関名称"), h[HyodaiField::Client]);
    d.start(4, QStringLiteral("位置情報"));
    d.leaf(6, QStringLiteral("地点名"), h[HyodaiField::SiteName]);
    d.leaf(6, QStringLiteral("フォルダ名"), h[HyodaiField::FolderName]);
    d.start(6, QStringLiteral("経度"));
    d.leaf(8, QStringLiteral("経度_度"), h[HyodaiField::LongitudeDegrees]);
    d.leaf(8, QStringLiteral("経度_分"), h[HyodaiField::LongitudeMinutes]);
    d.leaf(8, QStringLiteral("経度_秒"), h[HyodaiField::LongitudeSeconds]);
    d.end(6, QStringLiteral("経度"));
    d.start(6, QStringLiteral("緯度"));
    d.leaf(8, QStringLiteral("緯度_度"), h[HyodaiField::LatitudeDegrees]);
    d.leaf(8, QStringLiteral("緯度_分"), h[HyodaiField::LatitudeMinutes]);
    d.leaf(8, QStringLiteral("緯度_秒"), h[HyodaiField::LatitudeSeconds]);
    d.end(6, QStringLiteral("緯度"));
    d.start(6, QStringLiteral("経緯度取得方法"));
    // The codes are cut by width, two characters here and one for the next two lists: "02 地形図読み取り"
    // gives "02" and "1 1/10秒まで" gives "1". Code must therefore hold complete list entries.
    d.leaf(8, QStringLiteral("経緯度取得方法_コード"), info.Code[0].left(2));
    d.leaf(8, QStringLiteral("経緯度取得方法_説明"), h[HyodaiField::PositionMethodNote]);
    d.end(6, QStringLiteral("経緯度取得方法"));
    d.leaf(6, QStringLiteral("経緯度読取精度"), info.Code[1].left(1));
    d.leaf(6, QStringLiteral("測地系"), info.Code[2].left(1));
    d.leaf(6, QStringLiteral("標高"), h[HyodaiField::Elevation]);
    // The block is left out when all three local coordinates are empty. Otherwise each filled one
    // adds a definition and value pair: with just LocalY filled, the block holds the single pair
    // "Y".
    const bool local = !h[HyodaiField::LocalX].isEmpty() || !h[HyodaiField::LocalY].isEmpty() || !h[HyodaiField::LocalDL].isEmpty();
    if (local) {
        d.start(6, QStringLiteral("ローカル座標"));
        const char *const definitions[] = {"X", "Y", "D.L."};
        // Relies on LocalX, LocalY and LocalDL being consecutive field numbers in the order of
        // `definitions`.
        for (int i = 0; i < 3; ++i) {
            if (h[HyodaiField::LocalX + i].isEmpty())
                continue;
            d.leaf(8, QStringLiteral("座標定義"), QString::fromLatin1(definitions[i]));
            d.leaf(8, QStringLiteral("座標"), h[HyodaiField::LocalX + i]);
        }
        d.end(6, QStringLiteral("ローカル座標"));
    }
    d.leaf(6, QStringLiteral("上端深度"), FormatNumber(rec.SectionDepth[HyodaiField::SurveyCompany], QStringLiteral("0.00")));
    d.leaf(6, QStringLiteral("下端深度"), FormatNumber(rec.SectionDepth[HyodaiField::Client], QStringLiteral("0.00")));
    d.end(4, QStringLiteral("位置情報"));
    d.end(2, QStringLiteral("標題情報"));

    d.start(2, QStringLiteral("試験情報"));
    d.start(4, QStringLiteral("定常試験"));
    d.start(6, QStringLiteral("定常試験_試験条件"));
    // The record counts methods from 0, the file from 1: a TestMethod of 0 is written as "1". The
    // equilibrium timing below is shifted the same way.
    d.leaf(8, QStringLiteral("定常試験_試験方法"), FormatNumber(int(rec.TestMethod) + 1, QStringLiteral("0")));
    d.start(8, QStringLiteral("定常試験_試験区間"));
    d.leaf(10, QStringLiteral("定常試験_上端深度"), FormatNumber(rec.SectionDepth[HyodaiField::SurveyCompany], QStringLiteral("0.00")));
    d.leaf(10, QStringLiteral("定常試験_下端深度"), FormatNumber(rec.SectionDepth[HyodaiField::Client], QStringLiteral("0.00")));
    d.end(8, QStringLiteral("定常試験_試験区間"));
    // The absolute difference matches the section length EvaluateTest uses for k, so depths
    // entered in reverse order still give a positive length.
    d.leaf(8, QStringLiteral("定常試験_試験区間の長さ"),
           FormatNumber(std::fabs(rec.SectionDepth[HyodaiField::Client] - rec.SectionDepth[HyodaiField::SurveyCompany]), QStringLiteral("0.00")));
    d.leaf(8, QStringLiteral("定常試験_平衡水位測定"),
           FormatNumber(int(rec.EquilibriumTiming) + 1, QStringLiteral("0")));
    d.leaf(8, QStringLiteral("定常試験_平衡水位"), FormatNumber(rec.EquilibriumLevel, QStringLiteral("0.000")));
    d.leaf(8, QStringLiteral("定常試験_定常時の流量"),
           FormatNumber(flowPerSecond(last.FlowRate), QStringLiteral("0.00E+0")));
    d.leaf(8, QStringLiteral("定常試験_天候"), rec.Weather);
    d.leaf(8, QStringLiteral("定常試験_管口の高さ"), FormatNumber(rec.PipeTopHeight, QStringLiteral("0.00")));
    d.leaf(8, QStringLiteral("定常試験_上部離隔長L1"), rec.BoundaryDistance[0]);
    d.leaf(8, QStringLiteral("定常試験_上部離隔長L2"), rec.BoundaryDistance[1]);
    d.leaf(8, QStringLiteral("定常試験_試験区間の孔径"), FormatNumber(rec.HoleDiameter, QStringLiteral("0.000")));
    // The steady state is taken to be the last counted reading, as in EvaluateTest, so level, head
    // difference and flow all come from the same row.
    d.leaf(8, QStringLiteral("定常試験_定常時の水位"), FormatNumber(last.WaterLevel, QStringLiteral("0.000")));
    d.leaf(8, QStringLiteral("定常試験_定常時の水位差"), FormatNumber(last.HeadDiff, QStringLiteral("0.000")));
    d.end(6, QStringLiteral("定常試験_試験条件"));
    if (!h[HyodaiField::SketchFile].isEmpty())
        d.leaf(6, QStringLiteral("定常試験_試験方法スケッチ"), h[HyodaiField::SketchFile]);
    // Starts at 1 because row 0 is the origin and not a reading. Times and flows are converted to
    // seconds and cubic metres per second, whatever units the record uses.
    for (int i = 1; i <= count; ++i) {
        const Reading &r = rec.Readings.at(i);
        d.start(6, QStringLiteral("定常試験_試験記録"));
        d.leaf(8, QStringLiteral("定常試験_経過時間"), FormatNumber(seconds(r.ElapsedTime), timeFormat));
        d.leaf(8, QStringLiteral("定常試験_流量"), FormatNumber(flowPerSecond(r.FlowRate), QStringLiteral("0.00E+0")));
        d.leaf(8, QStringLiteral("定常試験_水位測定管内水位"), FormatNumber(r.WaterLevel, levelFormat));
        d.leaf(8, QStringLiteral("定常試験_水位差"), FormatNumber(r.HeadDiff, levelFormat));
        d.end(6, QStringLiteral("定常試験_試験記録"));
    }
    d.start(6, QStringLiteral("定常試験_試験結果"));
    // KText is empty when the evaluation finds no valid k; the element is then written empty
    // rather than as a zero.
    d.leaf(8, QStringLiteral("定常試験_透水係数"), rec.KText);
    d.end(6, QStringLiteral("定常試験_試験結果"));
    d.end(4, QStringLiteral("定常試験"));
    d.end(2, QStringLiteral("試験情報"));
    if (!rec.Remarks.isEmpty())
        d.leaf(2, QStringLiteral("コメント"), rec.Remarks);
    d.fixed(QStringLiteral("</単孔を利用した透水試験データシート情報>"));
    return d.lines();
}

QByteArray ExchangeDocumentBytes(const QStringList &lines)
{
    return EncodeLines(lines);
}

// Expects lines from BuildExchangeDocument, whose values are already reduced to the declared
// character set; nothing is escaped at this point.
bool WriteExchangeDocument(const QString &path, const QStringList &lines, FileError *err)
{
    return WriteFileAtomic(path, ExchangeDocumentBytes(lines), err);
}
