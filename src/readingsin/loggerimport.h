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

enum class TextEncoding { Utf8Bom, Utf8, Cp932 };

// A byte order mark says UTF-8; so do bytes that read as UTF-8 and hold
// characters beyond ASCII. Anything else is taken as code page 932.
TextEncoding DetectTextEncoding(const QByteArray &bytes);
QString DecodeText(const QByteArray &bytes, TextEncoding encoding);
QString EncodingName(TextEncoding encoding);

// The separator of the data lines below `headerLines`: tab, semicolon or
// comma, whichever splits the lines into the same number of fields most
// often (comma when none does).
QChar DetectSeparator(const QStringList &lines, int headerLines = 0);

// Lines at the top before the first whose first field is a number or a
// time stamp.
int GuessHeaderLines(const QStringList &lines, QChar separator);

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
    QList<SkippedLine> Skipped;
    int DataRows = 0;  // readable data rows before thinning
};

// Thinning keeps the first row, then every n-th (or the first at or after
// each further step of m seconds from the start), and always the last row:
// the evaluation takes the last reading as the steady state.
LoggerResult ImportLoggerLines(const QStringList &lines, const LoggerSettings &settings);

// The readings of the record replaced by these (rows beyond the table are
// left out); the rows below them are emptied.
void ReplaceReadings(TestRecord &rec, const std::vector<Reading> &readings);
