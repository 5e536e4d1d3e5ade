// Curves and rows of marks drawn in one go (the graphs of a long test): they
// give the lines and texts of drawing them one by one, leave out only what
// falls on a device dot already drawn, and paint the same pixels.
#include <QtTest>

#include "canvas/canvas.h"
#include "support/recordingcanvas.h"

namespace {

QList<QPointF> points(const QList<double> &xy)
{
    QList<QPointF> p;
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2)
        p.append(QPointF(xy[i], xy[i + 1]));
    return p;
}

void setUp(Canvas &c)
{
    c.SetScaleMode(Canvas::ScaleMillimetres);
    c.SetDrawWidth(4);
    c.SetFontName(FontNames::PGothic);
    c.SetFontSize(4);
    c.SetForeColor(PaletteColor(12));
}

// What the graphs drew before: each line and each mark on its own.
void drawOneByOne(Canvas &c, const QList<QPointF> &p)
{
    for (qsizetype i = 1; i < p.size(); ++i)
        c.Line(float(p[i - 1].x()), float(p[i - 1].y()), float(p[i].x()), float(p[i].y()), PaletteColor(12));
    for (const QPointF &q : p)
        PrintMark(c, QStringLiteral("●"), float(q.x()), float(q.y()));
}

void drawInOneGo(Canvas &c, const QList<QPointF> &p)
{
    c.Polyline(p, PaletteColor(12));
    c.PrintMarks(QStringLiteral("●"), p);
}

bool sameItem(const DrawnItem &a, const DrawnItem &b)
{
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.devA == b.devA
           && a.devB == b.devB && a.text == b.text && a.fontName == b.fontName && a.fontSize == b.fontSize
           && a.color == b.color && a.drawWidth == b.drawWidth && a.drawStyle == b.drawStyle
           && a.devTextWidth == b.devTextWidth && a.devAscent == b.devAscent && a.textScale == b.textScale;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

}  // namespace

class TstCurves : public QObject {
    Q_OBJECT
private slots:
    void recordedAsTheirLinesAndTexts_data()
    {
        // Millimetres on a 600 dpi page: one device dot is 0.042 mm.
        QTest::addColumn<QList<double>>("drawn");
        QTest::addColumn<QList<double>>("keptLine");   // the curve's points that stay
        QTest::addColumn<QList<double>>("keptMarks");  // the marks that stay
        const QList<double> apart{10, 10, 20, 15, 30, 12, 40, 40};
        QTest::newRow("points apart") << apart << apart << apart;
        QTest::newRow("one point") << QList<double>{10, 10} << QList<double>{} << QList<double>{10, 10};
        QTest::newRow("next point on the same dot")
            << QList<double>{10, 10, 10.01, 10.01, 20, 15} << QList<double>{10, 10, 20, 15}
            << QList<double>{10, 10, 20, 15};
        QTest::newRow("a run on one dot, then on") << QList<double>{10, 10, 10.01, 10, 10.02, 10.01, 10.03, 10, 20, 20}
                                                   << QList<double>{10, 10, 20, 20} << QList<double>{10, 10, 20, 20};
        // The curve comes back to a dot it left: its line is drawn again,
        // its mark would only cover the first one.
        QTest::newRow("back on an earlier dot") << QList<double>{10, 10, 20, 20, 10, 10}
                                                << QList<double>{10, 10, 20, 20, 10, 10} << QList<double>{10, 10, 20, 20};
        QTest::newRow("neighbouring dots stay") << QList<double>{10, 10, 10.05, 10, 10.1, 10}
                                                << QList<double>{10, 10, 10.05, 10, 10.1, 10}
                                                << QList<double>{10, 10, 10.05, 10, 10.1, 10};
        QTest::newRow("far off the page") << QList<double>{10, 10, 1e30, -1e30, 3e9, 10, 20, 20}
                                          << QList<double>{10, 10, 1e30, -1e30, 3e9, 10, 20, 20}
                                          << QList<double>{10, 10, 1e30, -1e30, 3e9, 10, 20, 20};
        QTest::newRow("all on one dot")
            << QList<double>{10, 10, 10.01, 10.01} << QList<double>{10, 10, 10.01, 10.01} << QList<double>{10, 10};
    }

    void recordedAsTheirLinesAndTexts()
    {
        QFETCH(QList<double>, drawn);
        QFETCH(QList<double>, keptLine);
        QFETCH(QList<double>, keptMarks);
        RecordingCanvas oneGo, expectedLine, expectedMarks;
        for (Canvas *c : {static_cast<Canvas *>(&oneGo), static_cast<Canvas *>(&expectedLine),
                          static_cast<Canvas *>(&expectedMarks)})
            setUp(*c);
        drawInOneGo(oneGo, points(drawn));
        const QList<QPointF> line = points(keptLine);
        for (qsizetype i = 1; i < line.size(); ++i)
            expectedLine.Line(float(line[i - 1].x()), float(line[i - 1].y()), float(line[i].x()),
                              float(line[i].y()), PaletteColor(12));
        for (const QPointF &q : points(keptMarks))
            PrintMark(expectedMarks, QStringLiteral("●"), float(q.x()), float(q.y()));
        const QList<DrawnItem> expected = expectedLine.Items() + expectedMarks.Items();
        QCOMPARE(oneGo.Items().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(sameItem(oneGo.Items()[i], expected[i]), qPrintable(QStringLiteral("item %1").arg(i)));
    }

    // The same pixels as drawing each line and mark on its own, on the
    // preview's screen image and at the printer's resolution, text smoothed
    // or not.
    void paintsTheSamePixels_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("width");
        QTest::newRow("screen") << 96.0 << true << 1;
        QTest::newRow("screen, hard text, wide line") << 96.0 << false << 4;
        QTest::newRow("printer resolution") << 600.0 << true << 4;
    }

    void paintsTheSamePixels()
    {
        QFETCH(double, dpi);
        QFETCH(bool, smooth);
        QFETCH(int, width);
        const QSize pixels(qRound(40 / 25.4 * dpi), qRound(30 / 25.4 * dpi));
        ImageCanvas before(pixels, dpi), after(pixels, dpi);
        QList<QPointF> p;
        for (int k = 0; k < 60; ++k)
            p.append(QPointF(2 + 0.6 * k, 25 - 20 * (1 - std::exp(-k / 12.0))));
        for (ImageCanvas *c : {&before, &after}) {
            c->SetSmoothText(smooth);
            setUp(*c);
            c->SetDrawWidth(width);
        }
        // Marks alone: the glyph run lays the glyphs where the texts lay them.
        for (const QPointF &q : p)
            PrintMark(before, QStringLiteral("●"), float(q.x()), float(q.y()));
        after.PrintMarks(QStringLiteral("●"), p);
        QCOMPARE(differingPixels(before.Image(), after.Image()), 0);
        // Lines alone: joined lines where single lines overlap their ends.
        before.Cls();
        after.Cls();
        for (qsizetype i = 1; i < p.size(); ++i)
            before.Line(float(p[i - 1].x()), float(p[i - 1].y()), float(p[i].x()), float(p[i].y()));
        after.Polyline(p);
        const int differing = differingPixels(before.Image(), after.Image());
        QVERIFY2(differing <= p.size() * width, qPrintable(QString::number(differing)));
    }

    // A dotted curve keeps the dots of single lines: each line starts its
    // pattern afresh.
    void dottedCurveDrawnAsSingleLines()
    {
        ImageCanvas before(QSize(200, 100), 96), after(QSize(200, 100), 96);
        const QList<QPointF> p = points({0, 0, 13, 7, 29, 9, 44, 20});
        for (ImageCanvas *c : {&before, &after}) {
            c->SetScaleMode(Canvas::ScaleMillimetres);
            c->SetDrawStyle(Canvas::StyleDot);
        }
        for (qsizetype i = 1; i < p.size(); ++i)
            before.Line(float(p[i - 1].x()), float(p[i - 1].y()), float(p[i].x()), float(p[i].y()));
        after.Polyline(p);
        QCOMPARE(differingPixels(before.Image(), after.Image()), 0);
    }
};

QTEST_MAIN(TstCurves)
#include "tst_curves.moc"
