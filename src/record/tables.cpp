#include "tables.h"
#include "numfmt.h"

#include <QStringList>

const double VolumeFactors[3][2] = {{1e-6, 6e-5}, {0.001, 0.06}, {1, 60}};
const double ShapeConstant[2] = {4, 2};

QString QuantityUnitName(int q)
{
    static const char16_t *names[] = {u"cc", u"㍑", u"ﾄﾝ"};
    return (q >= 0 && q < 3) ? QString::fromUtf16(names[q]) : QString();
}

QString TimeUnitName(int t)
{
    static const char16_t *names[] = {u"秒", u"分"};
    return (t >= 0 && t < 2) ? QString::fromUtf16(names[t]) : QString();
}

QString TimeUnitNames(int row, int t)
{
    static const char16_t *names[3][2] = {{u"秒", u"分"}, {u"sec", u"min"}, {u"cc/sec", u"l/min"}};
    if (row < 0 || row > 2 || t < 0 || t > 1)
        return QString();
    return QString::fromUtf16(names[row][t]);
}

QString GridFormats(int column)
{
    static const char *f[] = {"0.0", "0.0", "0.0", "0.000", "0.00"};
    return (column >= 0 && column < 5) ? QString::fromLatin1(f[column]) : QStringLiteral("0.0");
}

QString DecimalFormats(int index)
{
    static const char *f[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000",
                              "0.0000000", "0.00000000", "0E-00", "0.0E-00", "0.00E-00"};
    if (index < 0)
        index = 0;
    if (index >= DecimalFormatCount)
        index = DecimalFormatCount - 1;
    return QString::fromLatin1(f[index]);
}

QString MethodNames(int m)
{
    return m == 1 ? QStringLiteral("注水法") : QStringLiteral("揚水法");
}

QString SheetTitles(int v, int index)
{
    if (index == 0)
        return QStringLiteral("ＪＧＳ　１３１４");
    if (index == 1)
        return v == 1 ? QStringLiteral("ボーリング孔を利用した透水試験(定常法)")
                      : QStringLiteral("単孔を利用した透水試験(定常法)");
    if (index == 2)
        return v == 1 ? QStringLiteral("不　圧") : QStringLiteral("被　圧");
    return QString();
}

namespace {
// One text per row (2..10) and column (0..5): the eleven entries w = 0..10 and
// a twelfth that repeats the eleventh.
const char *const LevelAxisTexts[54] = {
    "2,3.5,3.5,3,3,3,2,2,2,2,2,2",  // row 2, column 0
    "0,0.5,0.5,1,1,1,2,2,2,2,2,2",  // row 2, column 1
    "2,8,8,4,4,4,4,4,4,4,4,4",  // row 2, column 2
    "2,4,4,3,3,3,3,3,2.5,2.5,2.5,2.5",  // row 2, column 3
    "0,1,1,2,2,2,2,2,2.5,2.5,2.5,2.5",  // row 2, column 4
    "2,5,5,5,5,5,5,5,10,10,10,10",  // row 2, column 5
    "4,3.5,3,3,4,4,4,4,4,4,4,4",  // row 3, column 0
    "0,0.5,1,1,4,4,4,4,4,4,4,4",  // row 3, column 1
    "4,8,8,4,4,4,4,4,4,4,4,4",  // row 3, column 2
    "5,4,4,3,3,3,3,3,5,5,5,5",  // row 3, column 3
    "0,1,1,2,2,2,2,2,5,5,5,5",  // row 3, column 4
    "5,5,5,5,5,5,5,5,10,10,10,10",  // row 3, column 5
    "4,7,7,6,6,6,5,5,4,4,4,4",  // row 4, column 0
    "0,1,1,2,2,2,3,3,4,4,4,4",  // row 4, column 1
    "4,8,8,4,4,4,8,8,4,4,4,4",  // row 4, column 2
    "5,4,4,6,6,6,6,5,5,5,5,5",  // row 4, column 3
    "0,1,1,4,4,4,4,5,5,5,5,5",  // row 4, column 4
    "5,5,5,5,5,5,5,10,10,10,10,10",  // row 4, column 5
    "8,7,7,6,6,5,5,5,4,4,4,4",  // row 5, column 0
    "0,1,1,2,2,3,3,3,4,4,4,4",  // row 5, column 1
    "4,8,8,4,4,8,8,8,4,4,4,4",  // row 5, column 2
    "5,8,8,6,6,6,6,5,5,5,5,5",  // row 5, column 3
    "0,2,2,4,4,4,4,5,5,5,5,5",  // row 5, column 4
    "5,5,5,5,5,5,5,10,10,10,10,10",  // row 5, column 5
    "8,7,7,6,10,10,8,8,8,8,8,8",  // row 6, column 0
    "0,1,1,2,6,6,8,8,8,8,8,8",  // row 6, column 1
    "4,8,8,4,8,8,4,4,4,4,4,4",  // row 6, column 2
    "8,8,8,6,6,6,6,10,10,10,10,10",  // row 6, column 3
    "0,2,2,4,4,4,4,10,10,10,10,10",  // row 6, column 4
    "4,5,5,5,5,5,5,5,5,5,5,5",  // row 6, column 5
    "8,7,7,8,10,8,8,8,8,8,8,8",  // row 7, column 0
    "0,1,1,8,6,8,8,8,8,8,8,8",  // row 7, column 1
    "4,8,8,8,8,4,4,4,4,4,4,4",  // row 7, column 2
    "8,8,8,10,10,10,10,10,10,10,10,10",  // row 7, column 3
    "0,2,2,10,10,10,10,10,10,10,10,10",  // row 7, column 4
    "4,5,5,5,5,5,5,5,5,5,5,5",  // row 7, column 5
    "8,14,12,10,8,8,8,8,8,8,8,8",  // row 8, column 0
    "0,2,4,6,8,8,8,8,8,8,8,8",  // row 8, column 1
    "4,8,8,8,4,4,4,4,4,4,4,4",  // row 8, column 2
    "8,8,8,10,10,10,10,10,10,10,10,10",  // row 8, column 3
    "0,2,2,10,10,10,10,10,10,10,10,10",  // row 8, column 4
    "4,5,5,5,5,5,5,5,5,5,5,5",  // row 8, column 5
    "10,14,12,10,10,10,10,10,10,10,10,10",  // row 9, column 0
    "0,2,4,6,10,10,10,10,10,10,10,10",  // row 9, column 1
    "4,8,8,8,4,4,4,4,4,4,4,4",  // row 9, column 2
    "10,9,14,14,10,10,10,10,10,10,10,10",  // row 9, column 3
    "0,1,6,6,10,10,10,10,10,10,10,10",  // row 9, column 4
    "5,10,10,10,5,5,5,5,5,5,5,5",  // row 9, column 5
    "10,14,12,10,10,10,10,10,10,10,10,10",  // row 10, column 0
    "0,2,4,6,10,10,10,10,10,10,10,10",  // row 10, column 1
    "4,8,8,8,4,4,4,4,4,4,4,4",  // row 10, column 2
    "10,14,14,14,10,10,10,10,10,10,10,10",  // row 10, column 3
    "0,6,6,6,10,10,10,10,10,10,10,10",  // row 10, column 4
    "5,10,10,10,5,5,5,5,5,5,5,5",  // row 10, column 5
};

struct LevelAxis {
    float v[11][6][11] = {};
    LevelAxis()
    {
        for (int i = 0; i < 54; ++i) {
            const int row = 2 + i / 6, col = i % 6;
            const QStringList nums = QString::fromLatin1(LevelAxisTexts[i]).split(QLatin1Char(','));
            for (int w = 0; w <= 10 && w < nums.size(); ++w)
                v[row][col][w] = float(LeadingNumber(nums[w]));
        }
    }
};
}  // namespace

float LevelAxisTable(int row, int column, int w)
{
    static const LevelAxis table;
    if (row < 2 || row > 10 || column < 0 || column > 5 || w < 0 || w > 10)
        return 0;
    return table.v[row][column][w];
}
