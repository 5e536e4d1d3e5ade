#pragma once
// Axis scaling of the data-sheet graphs.
#include <QList>
#include <QPointF>
#include <QString>

struct SheetState;
struct TestRecord;

// ln 10 held in single precision, as the sheet's logarithms divide by it.
// Being slightly larger than ln 10, it makes an exact power of ten fall to
// the next lower decade (a last time of 1000 s gives an axis of 1500 s).
extern const float LogTen;

// Time and flow axes of the 2003 graphs (1.5/3/6/7.5/15 and 1/2/4/5/8/10).
// Does nothing for a test of one reading. A last time or a largest flow that
// is not positive cannot be scaled; the sheet then shows a fallback axis.
void ScaleSheetGraphs(SheetState &s, const TestRecord &rec);
// The same for the 1995 graph (flow factors 1.6/2/4/8/16).
void ScaleSheetGraphs1995(SheetState &s, const TestRecord &rec);

// The water-level axis the sheets draw: the evaluation's, unless its two ends
// coincide or are not numbers, when the axis is spread around the level.
struct SheetLevelAxis {
    float Top = 0;
    float Bottom = 0;
    float Divisions = 0;
    float span() const { return Top - Bottom; }
};
SheetLevelAxis LevelAxisOf(const TestRecord &rec);

// A coordinate that is always a finite number within a few metres of the page,
// however wild the value it was computed from.
float PageCoordinate(double v);

// The points of the h–t curve, reading 1 to n: (x(k), y(k)).
template <typename X, typename Y> QList<QPointF> CurvePoints(int n, X x, Y y)
{
    QList<QPointF> points;
    points.reserve(qMax(n, 0));
    for (int k = 1; k <= n; ++k)
        points.append(QPointF(x(k), y(k)));
    return points;
}

// The steps of the Q–t line: each flow rate over the interval that ends at
// its reading, from reading 1 to n, as one line.
template <typename X, typename Y> QList<QPointF> FlowSteps(int n, X x, Y y)
{
    QList<QPointF> points;
    if (n < 2)
        return points;
    points.reserve(2 * (n - 1));
    for (int k = 2; k <= n; ++k) {
        points.append(QPointF(x(k - 1), y(k)));
        points.append(QPointF(x(k), y(k)));
    }
    return points;
}
