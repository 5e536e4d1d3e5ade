#pragma once
// Stratum classification table (the results list's stratum files "*.CLM",
// also the rock-column files "*.GAN" of the same layout) and the list of
// stratum names "STVITEM.TXT" that the editor offers.
#include <QString>
#include <QStringList>

#include "textfile.h"

struct StratumRow {
    float Depth = 0;  // lower boundary, GL m; 0 marks an empty row
    QString Name;     // empty: the row takes no part in the lookup
};

constexpr int StratumRowCount = 20;  // rows 1..20 are shown and written
constexpr int StratumSpareRow = 21;  // holds the row an insertion pushed out

struct StratumTable {
    // Rows[1..20] are the strata from the top down, Rows[21] the spare row;
    // Rows[0] is unused so that row numbers read as the user sees them.
    StratumRow Rows[StratumSpareRow + 1];
    QString FileName;  // full path of the current stratum file

    StratumRow &row(int r) { return Rows[r]; }
    const StratumRow &row(int r) const { return Rows[r]; }
};

enum class StratumSide { Top, Bottom };

// Rows 1..21 at depth 0 with no name. The file name stays.
void ClearStratumRows(StratumTable &table);

// Reads table.FileName. A name that names no existing file leaves the table
// as it is and returns false without an error. Otherwise rows 1..21 are
// emptied and filled from the file's records (at most 21). A file that exists
// but cannot be read also leaves the table unchanged and fills `err`.
// `fault`, when given, receives the first line that would make the strata
// wrong: a line that is not a depth and a name, or a named stratum whose
// depth is not below the one above it. The table is read as before.
struct StratumFileFault {
    int Line = 0;  // 1-based; 0 when the file is sound
    QString What;  // the program's sentence for it
    bool isSet() const { return Line > 0; }
};
bool ReadStratumFile(StratumTable &table, FileError *err = nullptr, StratumFileFault *fault = nullptr);
// "path\n12 行目：…", the file and its line as the user is told of them.
QString StratumFileFaultText(const QString &path, const StratumFileFault &fault);
QString StratumFaultConsequence();  // "\n\n地層区分が正しくないおそれがあります。"

// The 20 lines of rows 1..20, empty rows as 0,"".
QStringList StratumFileLines(const StratumTable &table);
// Replaces table.FileName atomically with the 20 lines.
bool WriteStratumFile(const StratumTable &table, FileError *err = nullptr, QString *lost = nullptr);

// The stratum at a depth: the top of a section lying on a boundary belongs to
// the stratum below it, the bottom to the stratum above; below the last
// boundary the last named stratum; empty when no row has a name.
QString StratumAt(const StratumTable &table, float depth, StratumSide side);

// Insert: rows r..20 move down one (row 20 into the spare row), row r stays.
// Delete: rows r+1..21 move up one, the spare row becomes empty.
void InsertStratumRow(StratumTable &table, int r);
void DeleteStratumRow(StratumTable &table, int r);

// The editor's save rule: an extension other than exactly "CLM" is replaced
// by it; a file name without one gets ".CLM". Folders are left alone.
QString WithClmExtension(const QString &path);

// --- "STVITEM.TXT" ---------------------------------------------------------
constexpr int StratumNameLimit = 20;

QStringList DefaultStratumNames();
// Creates the file with the ten default names when it is missing.
bool EnsureStratumNameFile(const QString &path, FileError *err = nullptr);
// One quoted name per line; empty names are dropped and only the first 20
// names are kept (the list has room for no more).
QStringList ReadStratumNames(const QString &path);
// The non-empty names, quoted, one per line.
bool WriteStratumNames(const QString &path, const QStringList &names, FileError *err = nullptr,
                       QString *lost = nullptr);

// Moves `name` to the front of the list: an earlier occurrence is removed, the
// others keep their order, and a new name pushes out the 20th. An empty name,
// or one that is already first, leaves the list unchanged.
void PromoteStratumName(QStringList &names, const QString &name);
