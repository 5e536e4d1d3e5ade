// The main window's h–t graph and result boxes, drawn on a recording canvas.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "support_window.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"

// Types readings into the real main window and checks what it draws on a recording canvas, along
// with the axis labels and result boxes beside it. Each test starts with a fresh window and canvas
// from init(), enters values through the same boxes and buttons as a user, then reads back the
// recorded items by line style, position and colour. The last test skips the typing: it writes the
// axis ends into the shared record and calls DrawGraph() itself. Expected positions are in the
// canvas's own units, 375 across and 200 up from the bottom, not in pixels.
class TstGraph : public QObject {
    Q_OBJECT
    WindowFixture fx;
    FrmMelkoMa *w = nullptr;
    std::unique_ptr<RecordingCanvas> canvas;
    TestRecord &rec() { return MdlMelko().Record; }

    // Line style tells the two kinds of line apart: the tests take dotted ones as the grid and
    // solid ones as the curve. The order of Lines() is kept, so the indexes used below depend on
    // the order of drawing.
    QList<DrawnItem> lines(int style) const
    {
        QList<DrawnItem> out;
        for (const DrawnItem &i : canvas->Lines())
            if (i.drawStyle == style)
                out << i;
        return out;
    }

    // A section of 5–6 m in a 0.066 m hole and three readings.
    void typeThreeReadings()
    {
        FocusOn(w->TxbTdep[0]);
        for (const char *s : {"5", "6", "0.066"})
            TypeEnter(s);
        // One focus call is enough for all nine values: Enter moves on through time, flow rate and
        // level, then to the next row's time.
        FocusOn(w->Grid->T0[0]);
        for (const char *s : {"0", "10", "-1.5", "60", "10", "-1.8", "120", "10", "-1.9"})
            TypeEnter(s);
    }

private slots:
    void init()
    {
        w = fx.start();
        canvas = RecordingCanvas::Screen(QSize(250, 133));
        canvas->Scale(0, 200, 375, 0);
        w->SetGraphCanvasForTest(canvas.get());
    }
    void cleanup()
    {
        // The window goes first because it was given a bare pointer to the canvas.
        fx.w.reset();
        canvas.reset();
    }

    void nothingBeforeTheFirstEvaluation()
    {
        w->NewCommand();
        QCOMPARE(canvas->Items().size(), 0);
        QCOMPARE(w->TxbTkeisu[0]->text(), QString());
        QCOMPARE(w->LabelX2->text(), QString("100"));
        QCOMPARE(w->LabelY1->text(), QString("-100"));
    }

    void threeReadings()
    {
        typeThreeReadings();
        QCOMPARE(w->LabelY1->text(), QString("-2"));
        QCOMPARE(w->LabelY2->text(), QString("0"));
        QCOMPARE(w->LabelX2->text(), QString("150"));
        QCOMPARE(canvas->ClsCount() > 0, true);

        const QList<DrawnItem> grid = lines(Canvas::StyleDot);
        // The lines stand 25 units apart, and the outer edges are not drawn: 375 / 25 leaves 14
        // upright lines inside, 200 / 25 leaves 7 level ones. The upright ones come first, so
        // grid[14] is the lowest level line.
        QCOMPARE(grid.size(), 14 + 7);  // fixed: 15 columns, 8 rows
        QCOMPARE(grid[0].x1, 25.0f);
        QCOMPARE(grid[13].x1, 350.0f);
        QCOMPARE(grid[14].y1, 25.0f);
        QCOMPARE(grid[0].color, PaletteColor(9));
        const QList<DrawnItem> curve = lines(Canvas::StyleSolid);
        QCOMPARE(curve.size(), 2);  // no line from the origin
        QCOMPARE(curve[0].x1, 0.0f);
        QCOMPARE(curve[0].y1, 50.0f);   // -1.5 on an axis from -2 to 0
        QCOMPARE(curve[1].x2, 300.0f);  // 120 of 150
        QCOMPARE(curve[1].color, PaletteColor(12));
        const QStringList texts = canvas->TextStrings();
        QCOMPARE(texts, QStringList({"○", "○", "○"}));
        QCOMPARE(canvas->Texts()[0].fontSize, 4.0f);
        // Each mark is centred on its reading.
        const DrawnItem mark = canvas->Texts()[1];  // a copy: Texts() is a fresh list
        // The second reading is 60 s and -1.8: 60 / 150 * 375 = 150 across, and (-1.8 + 2) / 2 *
        // 200 = 20 up.
        QCOMPARE((mark.x1 + mark.x2) / 2, 150.0f);
        QCOMPARE((mark.y1 + mark.y2) / 2, 20.0f);
        QCOMPARE(canvas->Texts()[0].color, PaletteColor(12));
        QCOMPARE(w->TxbTkeisu[1]->text(), QString("1.900"));
        QCOMPARE(w->TxbTkeisu[0]->text(), rec().KText);
        // Without this, two empty strings would satisfy the comparison above.
        QVERIFY(!rec().KText.isEmpty());
    }

    void deleteRedrawsAndDeletingEveryRowLeavesNothing()
    {
        typeThreeReadings();
        FocusOn(w->Grid->T0[2]);
        QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);
        QCOMPARE(lines(Canvas::StyleSolid).size(), 1);
        QCOMPARE(canvas->TextStrings().size(), 2);
        QCOMPARE(w->TxbTkeisu[1]->text(), QString("1.800"));
        QCOMPARE(w->LabelX2->text(), QString("60"));
        // The rows below move up after each Delete, so the top row is the one to delete both
        // times.
        for (int i = 0; i < 2; ++i) {
            FocusOn(w->Grid->T0[0]);
            QTest::mouseClick(w->Grid->CmdDel, Qt::LeftButton);
        }
        QCOMPARE(rec().Readings[1].WaterLevel, 0.0f);
        QCOMPARE(canvas->Items().size(), 0);
        QCOMPARE(w->TxbTkeisu[0]->text(), QString());
        QCOMPARE(w->TxbTkeisu[1]->text(), QString());
        QCOMPARE(w->LabelY1->text(), QString("-100"));
        QCOMPARE(w->LabelY2->text(), QString("0"));
        QCOMPARE(w->LabelX2->text(), QString("100"));
    }

    void newShowsTheFirstAxisLabels()
    {
        typeThreeReadings();
        QCOMPARE(w->LabelY1->text(), QString("-2"));
        // The answer has to be queued before NewCommand(), which may ask about the typed readings
        // before it returns.
        Prompt::scriptMessages({Prompt::Answer::No});
        w->NewCommand();
        // An empty record counts 1 here, not 0, so the count alone does not show that a reading
        // exists.
        QCOMPARE(rec().ReadingCount, qint16(1));
        QCOMPARE(canvas->Items().size(), 0);
        QCOMPARE(w->LabelY1->text(), QString("-100"));
        QCOMPARE(w->LabelY2->text(), QString("0"));
        QCOMPARE(w->LabelX2->text(), QString("100"));
        QCOMPARE(w->TxbTkeisu[1]->text(), QString());
    }

    void smallAxisEndsGetDecimals_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("-0.6") << -0.6f << "-0.6";
        QTest::newRow("-0.05") << -0.05f << "-0.05";
        QTest::newRow("0.1") << 0.1f << "0.1";
        // From here the expected labels are whole numbers, so 1.4 loses its decimal while 0.1
        // above keeps it.
        QTest::newRow("1.4") << 1.4f << "1";
        QTest::newRow("-5") << -5.0f << "-5";
        QTest::newRow("0") << 0.0f << "0";
    }
    void smallAxisEndsGetDecimals()
    {
        // Each end is labelled by its own value.
        QFETCH(float, value);
        QFETCH(QString, label);
        rec().LevelAxisBottom = value;
        // The other end lies 10 away, so a format chosen from it would give the wrong label: -0.6
        // is tried first as the bottom of -0.6 to 9.4, then as the top of -10.6 to -0.6.
        rec().LevelAxisTop = value + 10;
        w->DrawGraph();
        QCOMPARE(w->LabelY1->text(), label);
        rec().LevelAxisBottom = value - 10;
        rec().LevelAxisTop = value;
        w->DrawGraph();
        QCOMPARE(w->LabelY2->text(), label);
    }
};

QTEST_MAIN(TstGraph)
#include "tst_graph.moc"
