#pragma once
// Tests of the data sheet: a realistic test record and a few helpers.
#include "record/settings.h"
#include "record/testrecord.h"

// A pumping test of n readings every 60 s in cm3/s, section 12.50-13.50 m,
// evaluated for the given sheet form.
TestRecord SampleRecord(int n, qint16 sheetVersion = 0);
AppSettings SampleSettings(qint16 sheetVersion = 0);

// Runs the evaluation as the given sheet form does.
void Evaluate(TestRecord &rec, qint16 sheetVersion = 0);
