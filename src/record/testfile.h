#pragma once
// The test files: "CST002" (written and read), "CST001" (read) and the two
// layouts of the simple pumping-test program ("*.AQT", read).
#include "testrecord.h"
#include "settings.h"
#include "textfile.h"

enum class ReadResult {
    Ok,             // a layout was read
    UnknownHeader,  // a CS file whose first field is neither CST002 nor CST001: nothing read
    Error           // the read stopped at a failing field; err says why
};

// Reads rec.OpenPath into the record. Clears the whole readings table first.
// More readings than the table holds end the read with an error; the table
// is never addressed beyond its last row.
ReadResult ReadTestFile(TestRecord &rec, FileError *err = nullptr);

// Texts the file cannot hold: a double quote in a text field and characters
// outside code page 932. The writer puts "＂" for a quote and "?" for the
// others; `lost` (when given) receives each replaced character once.
QByteArray TestFileBytes(const TestRecord &rec, QString *lost = nullptr);

// Writes the record to rec.SavePath atomically; on success clears DataChanged.
// A failure leaves any previous file intact and DataChanged set.
bool WriteTestFile(TestRecord &rec, FileError *err = nullptr, QString *lost = nullptr);

// The text after the last period of a path ("" when there is none).
QString FileExtension(const QString &path);
bool HasTestFileExtension(const QString &path);  // extension starts with "CS", any case
