#pragma once
// What the XML exchange file needs beyond the test record ("CSTEXCH.INI"),
// and the exchange document itself.
#include <QString>
#include <QStringList>
#include "testrecord.h"
#include "settings.h"
#include "textfile.h"

constexpr int ExchangeFieldCount = 16;   // Hyodai(0..15)
constexpr int ExchangeStoredFields = 15; // Hyodai(15), the site name, is never stored
constexpr int ExchangeCodeCount = 3;     // Code(0..2)

// The window's fields Hyodai(0..15) by what they hold (its order of lines
// in "CSTEXCH.INI"); docs/glossary.md gives their captions.
namespace HyodaiField {
enum : int {
    SurveyCompany = 0,       // 調査業者名
    Client = 1,              // 発注機関名
    FolderName = 2,          // フォルダ名
    LatitudeDegrees = 3,     // 緯度 度, 分, 秒
    LatitudeMinutes = 4,
    LatitudeSeconds = 5,
    LongitudeDegrees = 6,    // 経度 度, 分, 秒
    LongitudeMinutes = 7,
    LongitudeSeconds = 8,
    PositionMethodNote = 9,  // 緯度経度の取得方法の説明
    Elevation = 10,          // 標高 (m)
    LocalX = 11,             // ローカル座標 Ｘ, Ｙ, ＤＬ
    LocalY = 12,
    LocalDL = 13,
    SketchFile = 14,         // 試験方法スケッチファイル
    SiteName = 15,           // 地点名: the record's point name, never stored
};
}
constexpr int ExchangeIniLineCount = ExchangeStoredFields + ExchangeCodeCount;

struct ExchangeInfo {
    // The texts of the window's 16 fields; numeric ones as formatted on leaving.
    QString Hyodai[ExchangeFieldCount];
    // The full text of the chosen entry of each code list ("02 地形図読み取り").
    QString Code[ExchangeCodeCount];
};

// The entries of code list `list` (0 how latitude and longitude were taken,
// 1 their precision, 2 the geodetic datum), in the order the lists show them.
QStringList ExchangeCodeEntries(int list);
int ExchangeCodeDefault(int list);  // index of the entry a cleared list shows

// The number pattern a field is rewritten through on leaving ("" for text fields).
QString ExchangeFieldPattern(int field);

// The cleared state: survey company = the organisation, site = the record's
// point name, every other field empty, the lists at their defaults.
void ClearExchangeInfo(ExchangeInfo &info, const QString &organisationName, const QString &pointName);

// Reads "CSTEXCH.INI" over `info`: lines 1-15 into Hyodai(0..14), lines 16-18
// into Code(0..2). A missing or unreadable file changes nothing and returns
// false. A short file fills only the lines it has; the rest keep what `info`
// held. A code line is taken when it is one of the list's entries; otherwise
// the entry with the same leading code, otherwise the code stays as it was.
bool ReadExchangeIni(ExchangeInfo &info, const QString &path);
QStringList ExchangeIniLines(const ExchangeInfo &info);
bool WriteExchangeIni(const ExchangeInfo &info, const QString &path, FileError *err = nullptr,
                      QString *lost = nullptr);

// A value as it stands between a start and an end tag: "&", "<", ">" as
// entities, characters outside the declared Shift_JIS (JIS X 0208 and the
// half-width katakana: not the NEC and IBM extensions of code page 932, not
// what code page 932 cannot hold at all) as numeric character references,
// line breaks as CR LF; characters XML cannot carry at all
// (control characters) as the visible control picture U+2400 + code.
QString ExchangeXmlValue(const QString &text);

// Evaluates the record afresh, then lays out the exchange document line by
// line (without line ends). Every line is plain code page 932.
QStringList BuildExchangeDocument(TestRecord &rec, const AppSettings &settings, const ExchangeInfo &info);

// The document as it goes into the file: code page 932, no byte order mark,
// CR LF after every line.
QByteArray ExchangeDocumentBytes(const QStringList &lines);

// Creates or replaces `path` atomically; a failure leaves any previous file.
bool WriteExchangeDocument(const QString &path, const QStringList &lines, FileError *err = nullptr);
