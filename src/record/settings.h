#pragma once
// The options kept in "CSTSET.INI", and the copy of them the options window
// edits.
#include <QString>
#include "textfile.h"

// The ten options the options window edits, as it edits them. A copy made
// with StageOptions, changed there, and taken over with ApplySettings; as
// constructed it holds the defaults.
struct StagedOptions {
    qint16 MaxData = 100;
    qint16 UnitConversion = 0;
    qint16 WakuWidth1 = 2;  // whole numbers in the staging copy
    qint16 WakuWidth2 = 4;
    qint16 GraphColor = 9;
    qint16 GraphLineWid = 4;
    qint16 GraphLineCol = 12;
    float GraphMarkSize = 4;
    qint16 QLineWid = 5;
    qint16 QLineCol = 1;
};

struct AppSettings {
    // Live values
    qint16 MaxData = 100;
    float WakuWidth1 = 2;
    float WakuWidth2 = 4;
    qint16 GraphColor = 9;
    qint16 GraphLineWid = 4;
    qint16 GraphLineCol = 12;
    float GraphMarkSize = 4;
    qint16 QLineWid = 5;
    qint16 QLineCol = 1;
    qint16 KExponent = 1;      // key "k-Exponent": 0 "1.00×10-5", 1 "1.00E-5"
    qint16 SheetVersion = 0;   // 0 the 2003 form, 1 the 1995 form
    qint16 UnitConversion = 0;
    qint16 TimeUnit = 0;
    qint16 QuantityUnit = 2;
    QString ApliPrinter;
    qint16 ApliPSize = 9;      // 9 = A4
    qint16 ApliPBin = 0;
    qint16 ApliPOrient = 1;    // 1 portrait, 2 landscape
    int Copies = 1;            // not stored; 1 at every start

    bool OwnPrinterChoice = true;  // this platform keeps its own printer choice
};

// The live options the options window edits, copied for it to edit; the
// frame widths as whole numbers.
StagedOptions StageOptions(const AppSettings &s);
void SetDefaultSettings(StagedOptions &o);                  // the defaults into a staged copy
void ApplySettings(AppSettings &s, const StagedOptions &o);  // a staged copy into the live values
// The start-up sequence: the defaults of the edited options, live
// SheetVersion/TimeUnit/QuantityUnit, k-Exponent = 1.
void InitSettings(AppSettings &s);

// The whole number an option takes from a number: halves to the even
// neighbour, and beyond 16 bits the nearest end, so that a huge value still
// fails a range check instead of wrapping round.
qint16 WholeOption(double v);

// The range of MaxData the program works with.
constexpr int MinMaxData = 15;  // the grid shows 15 rows
constexpr int MaxMaxData = 9999;

// Puts values the program cannot work with (out-of-range codes, colours,
// table sizes) back to their defaults.
void SanitizeSettings(AppSettings &s);

// Reads `path` into the live values. A missing file is not an error.
// `keysRead` receives the keys the file gave (a key given twice once).
bool ReadSettingsFile(AppSettings &s, const QString &path, FileError *err = nullptr,
                      QStringList *keysRead = nullptr);
QStringList SettingsFileLines(const AppSettings &s);
bool WriteSettingsFile(const AppSettings &s, const QString &path, FileError *err = nullptr);
