/*
 * Moves the program's options between three forms: the live AppSettings, the staged copy that is
 * edited, and the key=value lines of the settings file. At start-up InitSettings gives the
 * defaults and ReadSettingsFile then lays the file's values over them, so a key the file lacks
 * keeps what was there before. Each file that is read ends in SanitizeSettings, which replaces
 * unusable values. Editing goes from StageOptions to ApplySettings, and both use eachEditedOption,
 * so they cover the same options. SettingsFileLines must spell its keys exactly as the reader
 * compares them.
 */
#include "settings.h"
#include "numfmt.h"

#include <QFileInfo>
#include <limits>
#include <type_traits>

// The ends are tested before rounding, since a cast beyond 16 bits would not keep the value: 40000
// becomes 32767, which SanitizeSettings then rejects as a MaxData.
qint16 WholeOption(double v)
{
    if (v >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(RoundHalfEven(v));
}

namespace {
// Each option the options window edits beside its live value: the one list
// that the copy goes through both ways.
template <class Live, class Staged, class Copy>
void eachEditedOption(Live &live, Staged &staged, Copy copy)
{
    // An option edited in the window needs its line here; without it the staged copy would show
    // the default and a change would never reach the live value.
    copy(live.MaxData, staged.MaxData);
    copy(live.UnitConversion, staged.UnitConversion);
    copy(live.WakuWidth1, staged.WakuWidth1);
    copy(live.WakuWidth2, staged.WakuWidth2);
    copy(live.GraphColor, staged.GraphColor);
    copy(live.GraphLineWid, staged.GraphLineWid);
    copy(live.GraphLineCol, staged.GraphLineCol);
    copy(live.GraphMarkSize, staged.GraphMarkSize);
    copy(live.QLineWid, staged.QLineWid);
    copy(live.QLineCol, staged.QLineCol);
}
}  // namespace

StagedOptions StageOptions(const AppSettings &s)
{
    StagedOptions o;
    // The types decide at compile time: a live frame width of 2.5 is staged as 2 and 3.5 as 4,
    // while GraphMarkSize is single on both sides and keeps its decimals.
    eachEditedOption(s, o, [](const auto &live, auto &staged) {
        // A width kept with decimals (a settings file written by hand) is
        // edited as a whole number.
        if constexpr (std::is_integral_v<std::decay_t<decltype(staged)>>
                      && std::is_floating_point_v<std::decay_t<decltype(live)>>)
            staged = WholeOption(live);
        else
            staged = live;
    });
    return o;
}

void SetDefaultSettings(StagedOptions &o)
{
    o = StagedOptions();
}

void ApplySettings(AppSettings &s, const StagedOptions &o)
{
    // Only the listed options change; units, sheet version, exponent form and printer choice stay
    // as they are.
    eachEditedOption(s, o, [](auto &live, const auto &staged) { live = std::decay_t<decltype(live)>(staged); });
}

void InitSettings(AppSettings &s)
{
    s.SheetVersion = 0;
    s.TimeUnit = 0;
    s.QuantityUnit = 2;
    // A freshly constructed StagedOptions is the source of these defaults, the same one
    // SetDefaultSettings uses. The printer fields and Copies are not touched.
    ApplySettings(s, StagedOptions());
    s.KExponent = 1;
}

namespace {
// Takes the number at the start of the text and holds it within 16 bits: "12abc" gives 12, "abc"
// gives 0 and "70000" gives 32767.
qint16 whole(const QString &v)
{
    const long long r = RoundHalfEven(LeadingNumber(v));
    return qint16(qBound(-32768LL, r, 32767LL));
}
}  // namespace

bool ReadSettingsFile(AppSettings &s, const QString &path, FileError *err, QStringList *keysRead)
{
    // Returns before SanitizeSettings, so without a file the values stay exactly as the caller set
    // them.
    if (!QFileInfo::exists(path))
        return true;
    QStringList lines;
    if (!ReadTextLines(path, &lines, err))
        return false;
    // Lines after the 51st are ignored, and the first empty line ends the reading too.
    const int n = qMin<int>(lines.size(), 51);
    for (int i = 0; i < n; ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            break;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const int eq2 = line.indexOf(QLatin1Char('='), eq + 1);
        // A second "=" ends the value: "MaxData=200=x" gives "200".
        const QString value = eq2 < 0 ? line.mid(eq + 1) : line.mid(eq + 1, eq2 - eq - 1);
        // Keys must match exactly, in case and blanks as well. When a key comes twice, the later
        // line wins.
        if (key == QLatin1String("MaxData")) s.MaxData = whole(value);
        else if (key == QLatin1String("WakuWidth1")) s.WakuWidth1 = float(LeadingNumber(value));
        else if (key == QLatin1String("WakuWidth2")) s.WakuWidth2 = float(LeadingNumber(value));
        else if (key == QLatin1String("GraphColor")) s.GraphColor = whole(value);
        else if (key == QLatin1String("GraphLineWid")) s.GraphLineWid = whole(value);
        else if (key == QLatin1String("GraphLineCol")) s.GraphLineCol = whole(value);
        else if (key == QLatin1String("GraphMarkSize")) s.GraphMarkSize = float(LeadingNumber(value));
        else if (key == QLatin1String("QLineWid")) s.QLineWid = whole(value);
        else if (key == QLatin1String("QLineCol")) s.QLineCol = whole(value);
        else if (key == QLatin1String("k-Exponent")) s.KExponent = whole(value);
        else if (key == QLatin1String("SheetVersion")) s.SheetVersion = whole(value);
        else if (key == QLatin1String("UnitConversion")) s.UnitConversion = whole(value);
        else if (key == QLatin1String("TimeUnit")) s.TimeUnit = whole(value);
        else if (key == QLatin1String("QuantityUnit")) s.QuantityUnit = whole(value);
        else if (key == QLatin1String("ApliPrinter")) s.ApliPrinter = value;
        else if (key == QLatin1String("ApliPSize")) s.ApliPSize = whole(value);
        else if (key == QLatin1String("ApliPBin")) s.ApliPBin = whole(value);
        else if (key == QLatin1String("ApliPOrient")) s.ApliPOrient = whole(value);
        else continue;
        // An unknown key has already gone on to the next line, so only keys that set a value are
        // listed. The caller's list is added to, not cleared.
        if (keysRead && !keysRead->contains(key))
            keysRead->append(key);
    }
    // Checked once after all lines, and for the whole record, so values set before the reading are
    // corrected as well.
    SanitizeSettings(s);
    return true;
}

void SanitizeSettings(AppSettings &s)
{
    // A hand-edited or damaged file must not give values the program cannot
    // work with: a table of no rows, a colour outside the palette, a unit
    // code that indexes nothing.
    if (s.MaxData < MinMaxData || s.MaxData > MaxMaxData)
        s.MaxData = 100;
    // Codes 0 to 15 are kept; -1 or 16 gives the option's own default, not the nearest colour. The
    // defaults passed below repeat those in StagedOptions and must change with them.
    auto colour = [](qint16 &c, qint16 def) {
        if (c < 0 || c > 15)
            c = def;
    };
    colour(s.GraphColor, 9);
    colour(s.GraphLineCol, 12);
    colour(s.QLineCol, 1);
    if (s.TimeUnit < 0 || s.TimeUnit > 1)
        s.TimeUnit = 0;
    if (s.QuantityUnit < 0 || s.QuantityUnit > 2)
        s.QuantityUnit = 2;
    if (s.SheetVersion < 0 || s.SheetVersion > 1)
        s.SheetVersion = 0;
    if (s.KExponent < 0 || s.KExponent > 1)
        s.KExponent = 1;
    if (s.UnitConversion < 0 || s.UnitConversion > 1)
        s.UnitConversion = 0;
}

QStringList SettingsFileLines(const AppSettings &s)
{
    const auto n = [](double v) { return FormatNumber(v, QStringLiteral("0")); };
    QStringList l;
    l << QStringLiteral("MaxData=") + n(s.MaxData);
    // Written without decimals, halves away from zero: a width of 2.4 goes out as "2".
    l << QStringLiteral("WakuWidth1=") + FormatNumber(s.WakuWidth1, QStringLiteral("0"));
    l << QStringLiteral("WakuWidth2=") + FormatNumber(s.WakuWidth2, QStringLiteral("0"));
    l << QStringLiteral("GraphColor=") + n(s.GraphColor);
    l << QStringLiteral("GraphLineWid=") + n(s.GraphLineWid);
    l << QStringLiteral("GraphLineCol=") + n(s.GraphLineCol);
    l << QStringLiteral("GraphMarkSize=") + FormatNumber(s.GraphMarkSize, QStringLiteral("0"));
    l << QStringLiteral("QLineWid=") + n(s.QLineWid);
    l << QStringLiteral("QLineCol=") + n(s.QLineCol);
    l << QStringLiteral("k-Exponent=") + n(s.KExponent);
    l << QStringLiteral("SheetVersion=") + n(s.SheetVersion);
    l << QStringLiteral("UnitConversion=") + n(s.UnitConversion);
    l << QStringLiteral("TimeUnit=") + n(s.TimeUnit);
    l << QStringLiteral("QuantityUnit=") + n(s.QuantityUnit);
    // With these four the file has 18 lines and none is empty, so the reader's line limit and its
    // stop at an empty line do not cut it short.
    if (s.OwnPrinterChoice) {
        l << QStringLiteral("ApliPrinter=") + s.ApliPrinter;
        l << QStringLiteral("ApliPSize=") + n(s.ApliPSize);
        l << QStringLiteral("ApliPBin=") + n(s.ApliPBin);
        l << QStringLiteral("ApliPOrient=") + n(s.ApliPOrient);
    }
    return l;
}

bool WriteSettingsFile(const AppSettings &s, const QString &path, FileError *err)
{
    return WriteTextLines(path, SettingsFileLines(s), err);
}
