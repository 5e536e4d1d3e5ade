#pragma once
// Constant tables shared by the windows, the sheets and the evaluation.
#include <QString>

// Cubic metres per unit volume: [QuantityUnit][TimeUnit]; the second column
// is the first times 60.
extern const double VolumeFactors[3][2];

// The factor c inside the logarithm of the conductivity formula: [AquiferClass].
extern const double ShapeConstant[2];

// Unit names: quantity names "cc", "㍑", "ﾄﾝ" by QuantityUnit; time names
// "秒", "分" by TimeUnit.
QString QuantityUnitName(int quantityUnit);
QString TimeUnitName(int timeUnit);

// TimeUnitNames[row][TimeUnit]: "秒"/"分", "sec"/"min", "cc/sec"/"l/min".
QString TimeUnitNames(int row, int timeUnit);

// Display formats of the readings grid: [0] time, [1] flow, [2] volume,
// [3] water level, [4] head difference.
QString GridFormats(int column);

// Axis label formats: n decimals for n ≤ 8, then "0E-00", "0.0E-00", "0.00E-00".
QString DecimalFormats(int index);
constexpr int DecimalFormatCount = 12;

QString MethodNames(int testMethod);
QString SheetTitles(int sheetVersion, int index);

// LevelAxisTable(row 2..10, column 0..5, w 0..10). Columns 0-2 (D, F, N) serve
// the 1995 form, 3-5 the 2003 form. Built from the 54 texts of 12 numbers each.
float LevelAxisTable(int row, int column, int w);
