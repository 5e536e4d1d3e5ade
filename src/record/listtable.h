#pragma once
// The results list: its set-up (ListSetup, kept in "CNTLIST.DAT") and the
// compiled lines (ListTable), with the compilation and the list's text file.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "textfile.h"

struct TestRecord;
struct AppSettings;
struct StratumTable;

// One group of test files: Folder + FilePrefix + "00".."99" + ".CSE".
struct ListSource {
    QString Folder;
    QString FilePrefix;
    QString StratumFile;  // full path of the group's stratum file; may be empty
};

constexpr int SourceRowCount = 5;
constexpr int ListFilesPerRow = 100;
constexpr int ListTableCapacity = SourceRowCount * ListFilesPerRow;

struct ListSetup {
    QString ListTitle;
    ListSource SourceRow[SourceRowCount];
    // The per-metre option is not part of "CNTLIST.DAT": off at start-up and
    // kept for the run only.
    bool FlowPerMetre = false;
};

QString DefaultListTitle();  // "表　　現場透水試験結果一覧"

// Reads "CNTLIST.DAT". A missing file leaves the set-up as it is; a short
// file leaves the values it does not hold as they were.
bool LoadListSetup(ListSetup &setup, const QString &path);
// Six lines of quoted fields. A quote inside a text is doubled, so that every
// text reads back exactly; a file without quotes in its texts is unchanged.
QStringList ListSetupFileLines(const ListSetup &setup);
bool SaveListSetup(const ListSetup &setup, const QString &path, FileError *err = nullptr,
                   QString *lost = nullptr);

// The fields of one "CNTLIST.DAT" line (quotes removed, doubled quotes undone;
// a lone quote inside a field, as older files may hold, is kept as it is).
QStringList ListSetupFields(const QString &line);

constexpr int ListCellCount = 9;

struct ListRow {
    QString Cell[ListCellCount];
};

struct ListTable {
    QVector<ListRow> Rows;     // rows 0..ListRowCount-1 in compilation order
    qint16 ListRowCount = 0;
    qint16 HoleNameWidth = 0;  // longest hole name, in characters
    // Existing test files that could not be read; they have no row.
    QStringList SkippedFiles;
    QStringList UnreadStratumFiles;  // stratum files named in the set-up that could not be read
    // Stratum files read with a line that makes strata empty or wrong, each
    // once as StratumFileFaultText gives it.
    QStringList FaultyStratumFiles;
};

// Cell 4 and 5 of a test for which the evaluation gives no conductivity.
QString MissingKMantissa();  // "    －  "
QString MissingKExponent();  // "  "
// The same for the "E" form of the text file, which is three columns
// narrower ("2.71E-6" against "2.71×10-6", "×" two columns wide), so that
// the columns after it stay where the other lines have them; the dash
// stays under the k.
QString MissingKMantissaE();  // "  －"
QString MissingKExponentE();  // "   "
// Cell 3 when the flow per metre of a section of length 0 cannot be formed:
// nine columns, as the flows.
QString MissingFlowCell();   // "    －   "

// The hole name of a point name: cut at its first half-width space, then at
// its first ideographic space.
QString ListHoleName(const QString &pointName);
// Right-aligned in n characters (a longer text gets no spaces).
QString RightAligned(const QString &text, int width);
// Cell 3 for a flow Q in m3/s: pumping "   1.23E-5 ", injection "  (1.23E-5)".
QString ListFlowCell(float flow, qint16 testMethod);
// The test file of a row: folder (with a trailing "/" when it has none and is
// not empty) + prefix + n as "00" + ".CSE".
QString ListFolderWithSeparator(const QString &folder);
QString ListTestFilePath(const QString &folder, const QString &prefix, int number);

// The cells of one compiled line from an evaluated record. `stratum` is null
// when the row has no stratum file. `exponentE` gives cell 4 the "E" form of
// the text file instead of "×10".
ListRow MakeListRow(const TestRecord &rec, const StratumTable *stratum, bool flowPerMetre,
                    bool exponentE);

// kind 0: the list for printing, 1: for the text file. Reads every existing
// file of every source row with a prefix into `rec` (ReadTestFile, then
// EvaluateTest) and fills `table` from row 0. `rec` and `stratum` are the
// compilation's own: never the live record, which the main window shows. Folders without a trailing "/"
// get one in `setup`. `status` receives the status-line texts as the
// compilation goes on.
using ListStatus = std::function<void(const QString &)>;
void CompileList(ListSetup &setup, ListTable &table, TestRecord &rec, StratumTable &stratum,
                 const AppSettings &settings, int kind, const ListStatus &status = {});

QString ListStatusIdle();  // " 印刷待機中"

// The text file: title, two heading lines, one line per compiled row.
QStringList ListTextFileLines(const ListSetup &setup, const ListTable &table);
bool WriteListTextFile(const QString &path, const ListSetup &setup, const ListTable &table,
                       FileError *err = nullptr, QString *lost = nullptr);
