#pragma once
#include <QDate>
#include "testfile.h"
#include "testrecord.h"

// The record side of the New command: empty readings (rows 0..maxData),
// new-record header values, empty results, no file. Survey and point names,
// pipe-top height, method, aquifer class, timing of h0 and the units stay.
void ResetForNewRecord(TestRecord &rec, int maxData, const QDate &today);

// "yyyy/m/d", as new records show today's date.
QString NewRecordDate(const QDate &today);

// Opening a test file, as the main window's Open and the delivery both do:
// the record made new for today, then read from `path`; on success its save
// path is the file it came from. A file that cannot be read leaves the record
// half read: read into a copy when the record on screen must stay.
ReadResult OpenTestRecord(TestRecord &rec, const QString &path, int maxData, FileError *err = nullptr);
