#pragma once
// The test record the tests, benchmarks and fuzz targets draw and write: a
// pumping test of n readings every 60 s in cm3/s, section 12.50-13.50 m,
// settling towards a steady level, evaluated.
#include "record/settings.h"
#include "record/testrecord.h"

// `variant` gives the tests of a survey their own point name, depths and
// flows; variant 0 is the test the sheet tests know.
TestRecord SampleRecord(int n, const AppSettings &settings, int variant = 0);
// The same evaluated for the given sheet form with the default settings.
TestRecord SampleRecord(int n, qint16 sheetVersion = 0);
AppSettings SampleSettings(qint16 sheetVersion = 0);

// Runs the evaluation as the given sheet form does.
void Evaluate(TestRecord &rec, qint16 sheetVersion = 0);
