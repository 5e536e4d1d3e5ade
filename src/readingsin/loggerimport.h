#pragma once
// A data logger's CSV file turned into readings: its encoding and separator
// found, its lines split into columns, the time, quantity and level columns
// the user picked read into the record's units, thinned for loggers that
// record every second, and the lines that are not readings listed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>
#include "record/testrecord.h"

enum class TextEncoding { Utf8Bom, Utf8, Cp932, Utf16Le, Utf16Be };
constexpr int TextEncodingCount = 5;

// A byte order mark says UTF-8 or UTF-16; so do bytes that read as UTF-8
// and hold characters beyond ASCII. A spreadsheet's "Unicode text" without
// a mark shows by its zero bytes: every other byte of an ASCII line. Anything
// else is taken as code page 932.
TextEncoding DetectTextEncoding(const QByteArray &bytes);
// A byte order mark at the start is no part of the text.
QString DecodeText(const QByteArray &bytes, TextEncoding encoding);
QString EncodingName(TextEncoding encoding);

// The lines of a text in place: CR LF, LF or CR end a line, as SplitLines
// splits them. The views point into `text`, which must outlive them.
QList<QStringView> LineViews(QStringView text);
QList<QStringView> LineViews(const QStringList &lines);

// The separator of the data lines below `headerLines`: tab, semicolon or
// comma, whichever splits the lines into the same number of fields most
// often (comma when none does).
QChar DetectSeparator(const QList<QStringView> &lines, int headerLines = 0);
QChar DetectSeparator(const QStringList &lines, int headerLines = 0);

// Lines at the top before the first whose first field is a number or a
// time stamp.
int GuessHeaderLines(const QList<QStringView> &lines, QChar separator);
int GuessHeaderLines(const QStringList &lines, QChar separator);

// The number of a logger cell: a number as the entry boxes read it (full-
// width digits allowed), or, between quotes, with the thousands separators
// a spreadsheet writes ("1,200" for 1200). False for anything else and for
// a number beyond single precision.
bool LoggerCellNumber(QStringView cell, bool quoted, double *value);

// True when the text reads as a date and time or a time of day.
bool IsTimeStamp(const QString &text);

struct LoggerSettings {
    enum TimeKinds { ElapsedSeconds, ElapsedMinutes, DateTime };
    enum QuantityKinds { FlowRate, IntervalVolume, TotalVolume };
    enum LevelKinds { GroundLevel, DepthBelowPipeTop };

    int HeaderLines = 0;
    QChar Separator = QLatin1Char(',');

    int TimeColumn = 0;
    int TimeKind = ElapsedSeconds;

    int QuantityColumn = -1;  // -1: the file has none
    int QuantityKind = FlowRate;
    int QuantityUnit = 0;      // of the file: 0 cm3, 1 litre, 2 m3
    int QuantityTimeUnit = 0;  // a flow rate's: 0 per second, 1 per minute

    int LevelColumn = -1;  // -1: the file has none
    int LevelKind = GroundLevel;
    float PipeTopHeight = 0;  // GL m, for depths below the pipe top

    int ThinEvery = 1;       // every n-th data row
    double ThinSeconds = 0;  // one row per so many seconds; 0 for none
    // Rows read at most: the import window stops its reading there while it
    // shows the first rows of a large file. 0 for all.
    int RowLimit = 0;

    // The record's units the readings are given in.
    int RecordTimeUnit = 0;
    int RecordQuantityUnit = 0;
};

struct SkippedLine {
    int Line = 0;  // 1 for the first line of the file
    QString Text;
    QString Reason;
};

struct LoggerResult {
    std::vector<Reading> Readings;  // the readings in order, without the origin
    // The first MaxSkippedListed lines that are no readings, their text cut
    // at MaxSkippedText characters; SkippedCount counts them all.
    QList<SkippedLine> Skipped;
    int SkippedCount = 0;
    int DataRows = 0;  // readable data rows before thinning
};
constexpr int MaxSkippedListed = 1000;
constexpr int MaxSkippedText = 200;

// Thinning keeps the first row, then every n-th (or the first at or after
// each further step of m seconds from the start), and always the last row:
// the evaluation takes the last reading as the steady state.
// A row is skipped, with its reason, when its time does not come after the
// row before once rounded to the record's single precision, when a time of
// day steps back (unless it crosses midnight), and when its flow rate or
// volume in the record's units would not be a finite number.
LoggerResult ImportLoggerLines(const QList<QStringView> &lines, const LoggerSettings &settings);
LoggerResult ImportLoggerLines(const QStringList &lines, const LoggerSettings &settings);

// The readings of the record replaced by these (rows beyond the table are
// left out); the rows below them are emptied.
void ReplaceReadings(TestRecord &rec, const std::vector<Reading> &readings);
