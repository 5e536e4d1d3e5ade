#pragma once
#include "testrecord.h"
#include "settings.h"

// Recomputes every result of the record in place: ReadingCount, HeadDiff,
// the axis ranges, Q0, s0, k and its texts.
// When k is undefined (L, D or s0 zero, Q0 not positive, c·L/D not positive)
// Conductivity becomes 0 and the three k texts empty.
void EvaluateTest(TestRecord &rec, const AppSettings &settings);

// Empties Q0, s0 and k with its texts: a record that gives no result shows
// none, rather than the results of the readings it held before.
void ClearTestResults(TestRecord &rec);

// 10^e as the nearest double, the same on every system (a C library's pow
// need not be: mingw-w64's pow(10, -2) is 0.010000000000000002).
double PowerOfTen(int e);
// The largest power of ten not above x (x > 0); an exact power gives itself.
double PowerOfTenBelow(double x);
