#pragma once
#include <QDate>
#include "testrecord.h"

// The record side of the New command: empty readings (rows 0..maxData),
// new-record header values, empty results, no file. Survey and point names,
// pipe-top height, method, aquifer class, timing of h0 and the units stay.
void ResetForNewRecord(TestRecord &rec, int maxData, const QDate &today);

// "yyyy/m/d", as new records show today's date.
QString NewRecordDate(const QDate &today);
