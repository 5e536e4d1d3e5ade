#pragma once
// What every fuzz target shares: the input written to a file of its own (the
// readers take paths), a record and settings as the program holds them, and
// the steps that follow a read in the program (evaluation, sheet pages, list
// pages), so that a strange value cannot crash what comes after the reader.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "record/settings.h"
#include "record/testrecord.h"

struct ListSetup;
struct StratumTable;

// Starts the offscreen Qt application the canvases need for font metrics
// (with `widgets`, one that can make windows). Safe to call more than once;
// the first call decides.
void FuzzInitGui(bool widgets = false);

// Writes the bytes to `name` in a folder of this process (on a RAM disk when
// there is one) and returns the path. The folder goes when the process ends.
QString FuzzWriteInput(const QString &name, const uint8_t *data, size_t size);

// Settings as at start-up without a settings file.
AppSettings FuzzDefaultSettings();

// The tests' sample record with as many of its readings as the fuzzed
// table takes (at most 7), evaluated with `settings`.
TestRecord FuzzSampleRecord(const AppSettings &settings);

// Evaluates the record, then prepares and draws page 1 (and the last page)
// of the data sheet in both forms on a recording canvas with the printer
// values of `settings`, as the preview and the print command do.
// With `draw` false only the evaluations run (the fast variant of a target).
void FuzzEvaluateAndDraw(TestRecord &rec, const AppSettings &settings,
                         const QString &organisation = QString(), bool draw = true);

// Targets built twice, with and without the sheet pages: the reader alone
// runs some hundred times faster than with the drawing after it.
#ifdef FUZZ_SHEET_PAGES
constexpr bool FuzzDrawsSheets = true;
#else
constexpr bool FuzzDrawsSheets = false;
#endif

// Compiles one list line from the record (with the stratum table when given)
// and draws the first list page of `setup` with it.
void FuzzListPage(const ListSetup &setup, const TestRecord &rec, const StratumTable *stratum,
                  const AppSettings &settings);

// Aborts with a message (libFuzzer reports it as a crash with the input).
[[noreturn]] void FuzzFail(const char *what);
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) FuzzFail(#cond); \
    } while (0)
