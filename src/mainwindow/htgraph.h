#pragma once
// The h–t graph of a record on a canvas with the graph box's user scale
// (x 0 to 375, y 0 to 200 upwards): the fixed dotted grid and the readings
// as a line with a mark at each. The main window's graph box and the
// import preview both draw it.
#include <QString>

class Canvas;
struct TestRecord;

// False, and nothing drawn, while the level axis has no extent.
bool DrawHtGraph(Canvas &c, const TestRecord &rec);

// The label of an axis end: below 1 in magnitude with as many decimals as
// its first significant digit needs (-0.6 → "-0.6", -0.05 → "-0.05").
QString HtAxisLabel(float value);
