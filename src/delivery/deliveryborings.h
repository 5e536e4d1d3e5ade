#pragma once
// The borings of a delivery, kept beside the results-list set-up in
// "CNTBRG.DAT": for each of the five series its boring number, whether it is
// an existing hole, and where the boring stands (latitude, longitude, how
// they were obtained, their precision, the datum, the elevation and the
// optional local coordinates). The survey company, the ordering body and the
// sketch file stay shared in "CSTEXCH.INI": they are the same for every
// boring of one survey.
#include <QString>
#include <QStringList>
#include <QVector>

#include "record/exchangeinfo.h"
#include "record/listtable.h"

constexpr int BoringNumberMax = 9999;

// Whether a field of the exchange window belongs to each boring of its own
// (Hyodai 3-13) rather than to the whole survey. The three code lists
// (how the position was obtained, its precision, the datum) are a boring's
// own as well.
bool IsBoringField(int hyodai);

struct BoringEntry {
    int Number = 0;             // BRGnnnn, 1..9999; 0: numbered in row order
    bool ExistingHole = false;  // an existing hole gets "A" after its number
    ExchangeInfo Place;         // Hyodai 3-13 and Code 0-2 of this boring; nothing else is used
};

struct BoringTable {
    BoringEntry Row[SourceRowCount];  // by the set-up's row, 0..4
};

QString BoringTableFileName();  // "CNTBRG.DAT"
// A text as a field of the program's data files: between double quotes, a
// quote inside it doubled (as CNTLIST.DAT writes its texts).
QString QuotedField(QString text);
// The boring table that belongs to a set-up file: the same folder.
QString BoringTablePathBeside(const QString &setupPath);

// Every row at the position of `info` (the exchange window's fields), numbers
// in row order: the table a survey starts with before it has one of its own.
BoringTable BoringTableFrom(const ExchangeInfo &info);

// Reads the table over `table`; a missing or unreadable file changes nothing
// and gives false. One line per row of quoted fields: number, existing hole
// ("1" or "0"), Hyodai 3 to 13, Code 0 to 2. A short line keeps what it does
// not hold; a number that is not one of 1..9999 reads as 0.
bool ReadBoringTable(BoringTable &table, const QString &path);
QStringList BoringTableLines(const BoringTable &table);
bool WriteBoringTable(const BoringTable &table, const QString &path, FileError *err = nullptr,
                      QString *lost = nullptr);

// The table of a set-up: the file beside it when there is one, otherwise
// every row at the position of "CSTEXCH.INI" (`shared`).
BoringTable LoadBoringTable(const QString &setupPath, const ExchangeInfo &shared);

// One series of the set-up and the boring it becomes.
struct DeliveryRow {
    int SourceRow = 0;  // 0..4 in the set-up
    QString Folder;
    QString FilePrefix;
    int BoringNumber = 1;       // BRGnnnn, 1..9999
    bool ExistingHole = false;
    ExchangeInfo Place;         // as BoringEntry::Place
};

// The set-up's series with a prefix, in row order, with their numbers and
// positions from `table` (a number 0 there: the series' place in the order).
QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup, const BoringTable &table);
QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup);
// The rows written back into the table they came from.
void TakeDeliveryRows(BoringTable &table, const QVector<DeliveryRow> &rows);

// Why these rows cannot be delivered (a number out of range, two rows with
// the same folder name); "" when they can.
QString DeliveryRowsProblem(const QVector<DeliveryRow> &rows);

QString BoringFolderName(int number, bool existingHole);  // "BRG0001", "BRG0001A"

// The exchange items of one boring's tests: the survey's shared items with
// the boring's folder name and position.
ExchangeInfo BoringExchangeInfo(const ExchangeInfo &shared, const DeliveryRow &row);
