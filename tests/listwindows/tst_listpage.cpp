// The list pages: grid, headings, cells, paging and printing through the preview.
#include <QtTest>

#include "support_printall.h"
#include "canvas/canvas.h"
#include "printing/printer.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "resultlist/listpage.h"
#include "listwindows/resultlist.h"

#include <QPushButton>

namespace {
// Makes row n with all nine cells filled. Just the hole name in cell 0 depends on n, so finding
// B-40 on a page proves which row was drawn. The k value lies in two cells, mantissa in 4 and
// exponent in 5, and the page draws them as separate texts. The injection flag changes nothing but
// the form of the flow in cell 3.
ListRow makeRow(int n, bool injection = false)
{
    ListRow r;
    r.Cell[0] = QStringLiteral("B-%1").arg(n);
    r.Cell[1] = QStringLiteral("  5.00～");
    r.Cell[2] = QStringLiteral("  6.00");
    r.Cell[3] = ListFlowCell(1.23e-5f, injection ? 1 : 0);
    r.Cell[4] = QStringLiteral("2.71×10");
    r.Cell[5] = QStringLiteral("-6");
    r.Cell[6] = QStringLiteral(" -5.00");
    r.Cell[7] = QStringLiteral(" -3.00");
    r.Cell[8] = QStringLiteral("粘性土");
    return r;
}

// Replaces the table in the shared state with rows B-1 up to B-rows. The tests call it before they
// open the window, because they read its page label straight after opening.
void fillTable(int rows)
{
    ListTable &t = MdlMelko().Table;
    t = ListTable();
    for (int i = 0; i < rows; ++i)
        t.Rows.append(makeRow(i + 1));
    // The count is a field of its own beside Rows, so it has to be set to match. The cast holds up
    // to 32767 rows.
    t.ListRowCount = qint16(rows);
}

// Texts drawn at a given text line of the table (row r from 1).
QStringList rowTexts(const QList<DrawnItem> &items, int r, float lineTop)
{
    QStringList out;
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::TextItem && qAbs(i.y1 - lineTop - 6 * (r - 1)) < 0.01f)
            out << i.text;
    return out;
}

// Counts the rules between table rows: level lines over the full 170 mm, below the 10 mm heading.
// The table's foot belongs to the frame box and is not counted, so n grid rows give n - 1 rules:
// three rows have them at 16 and 22, with the foot at 28.
int horizontalRules(const QList<DrawnItem> &items)
{
    int n = 0;
    for (const DrawnItem &i : items)
        if (i.kind == DrawnItem::LineItem && i.y1 == i.y2 && i.x1 == 0 && i.x2 == 170 && i.y1 > 10)
            ++n;
    return n;
}
}  // namespace

// The tests share one program state and one printer target, so each test starts from what init()
// sets. The table is not reset there: a test that needs rows fills them itself.
class TstListPage : public QObject {
    Q_OBJECT
    RecordingCanvas *m_printer = nullptr;

private slots:
    void init()
    {
        // An A4 printer with 289 mm printable height: 39 rows a page.
        m_printer = new RecordingCanvas(QSizeF(210, 297), QMarginsF(4, 4, 4, 4));
        // From here on printing lands in m_printer, whose Pages() the tests read. The target has
        // to be in place before a window opens, because the rows per page follow from its
        // printable height.
        SetPrinterTargetForTests(m_printer);
        Prompt::scriptMessages({});
        Prompt::clearRecorded();
        MdlMelko().List = ListSetup();
        MdlMelko().List.ListTitle = DefaultListTitle();
        MdlMelko().OrganisationName = QStringLiteral("地盤調査株式会社");
    }
    // Runs after a failed test too, so tests can leave their window open. The order matters: the
    // window goes first, then the target is taken back, and the canvas is deleted last, so that
    // nothing still points to it.
    void cleanup()
    {
        if (ResultList *w = ResultList::Opened())
            delete w;
        SetPrinterTargetForTests(nullptr);
        delete m_printer;
        m_printer = nullptr;
    }

    // The first row is counted from 0 and the page from 1: with 39 rows a page, row 117 = 3 × 39
    // opens page 4, and 200 rows need 6 pages because five hold just 195. An empty list still
    // counts as one page.
    void pageLabels_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty list") << 0 << 0 << "(1/1)";
        QTest::newRow("39 rows") << 39 << 0 << "(1/1)";
        QTest::newRow("40 rows, page 1") << 40 << 0 << "(1/2)";
        QTest::newRow("40 rows, page 2") << 40 << 39 << "(2/2)";
        QTest::newRow("200 rows, page 4") << 200 << 117 << "(4/6)";
    }
    void pageLabels()
    {
        QFETCH(int, rows);
        QFETCH(int, first);
        QFETCH(QString, label);
        QCOMPARE(ListPageLabel(first, 39, ListPageCount(rows, 39)), label);
    }

    // 289 mm is the least height for 39 rows: 0.4 mm less drops a whole row, as a part of a row
    // does not count. A paper far too low still gets one row, so that a page count can be worked
    // out.
    void rowsPerPage()
    {
        QCOMPARE(ListRowsPerPageFor(289), qint16(39));
        QCOMPARE(ListRowsPerPageFor(288.6f), qint16(38));
        QCOMPARE(ListRowsPerPageFor(40), qint16(1));
    }

    // Draws one page straight onto a canvas, without a window, and checks the positions in
    // millimetres. The origin is the top left corner of the table and the paper begins 25 mm to
    // its left, so texts in the margins have negative coordinates. The heading is 10 mm high and
    // each row 6 mm, which puts the foot of three rows at 28.
    void drawnPage()
    {
        fillTable(3);
        ListTable &t = MdlMelko().Table;
        t.Rows[1] = makeRow(2, true);
        t.Rows[1].Cell[0] = QStringLiteral("No.2（GL+12.35m）");  // 25 mm at 10 pt
        t.Rows[2].Cell[8] = QStringLiteral("礫混り土～砂質土～粘性土～礫混り土～軟岩～硬岩～基岩");
        // A list compiled for the text file in the E form: no k shows as on any list.
        t.Rows[2].Cell[4] = MissingKMantissaE();
        t.Rows[2].Cell[5] = MissingKExponentE();
        MdlMelko().List.FlowPerMetre = true;
        RecordingCanvas page;
        page.SetScaleMode(Canvas::ScaleMillimetres);
        ListPageState state;
        // The window normally fills this state; here it is set by hand. RowsOnPage sets how many
        // grid rows are drawn, and ListFrameWidth comes back below as the draw width of the box.
        state.RowsOnPage = 3;
        state.ListFrameWidth = 3;
        state.PageLabel = QStringLiteral("(1/1)");
        DrawListPage(ListPage(page, state, 25), state, MdlMelko().List, t, MdlMelko().OrganisationName);

        const DrawnItem *label = page.FindText("(1/1)");
        QVERIFY(label);
        QCOMPARE(label->x1, -25.0f);
        QCOMPARE(label->y1, -30.0f);
        const DrawnItem *title = page.FindText(DefaultListTitle());
        QVERIFY(title);
        QCOMPARE((title->x1 + title->x2) / 2, 85.0f);
        QCOMPARE(title->y1, -5.0f);

        // The frame is a single box, so its sides must not be looked for among the lines.
        QCOMPARE(page.Boxes().size(), 1);
        QCOMPARE(page.Boxes().first().y2, 10.0f + 3 * 6);
        QCOMPARE(page.Boxes().first().drawWidth, 3);
        QCOMPARE(horizontalRules(page.Items()), 2);

        // The unit of the flow column, character by character with a raised 3.
        QString unit;
        // The window of 5 to 10 in y and 50 to 70 in x takes in just the unit line of the flow
        // column. The pieces are joined in the order they were drawn, so a changed drawing order
        // fails here as well.
        float threeSize = 0;
        for (const DrawnItem &i : page.Texts())
            if (i.y1 > 5 && i.y1 < 10 && i.x1 > 50 && i.x2 < 70) {
                unit += i.text;
                if (i.text == "3")
                    threeSize = i.fontSize;
            }
        QCOMPARE(unit, QStringLiteral("Q(m3/sec/m)"));
        QCOMPARE(threeSize, 7.0f);

        // Depths end at 48, flows at 68.5 in both forms, the exponent at 6 pt.
        const DrawnItem *depths = page.FindText(QStringLiteral("  5.00～  6.00"));
        // Cells 1 and 2 are found as one joined text, which shows that they are drawn together and
        // not each in its place.
        QVERIFY(depths);
        QCOMPARE(depths->x2, 48.0f);
        const DrawnItem *pumping = page.FindText(ListFlowCell(1.23e-5f, 0));
        const DrawnItem *injection = page.FindText(ListFlowCell(1.23e-5f, 1));
        QVERIFY(pumping && injection);
        QCOMPARE(pumping->x2, 68.5f);
        QCOMPARE(injection->x2, 68.5f);
        const DrawnItem *exponent = page.FindText("-6");
        QVERIFY(exponent);
        QCOMPARE(exponent->fontSize, 6.0f);

        // A stratum text too long for 45 mm stops shrinking at 6 pt.
        const DrawnItem *shortStratum = page.FindText(QStringLiteral("粘性土"));
        // This text may run past its column, since shrinking ends at 6 pt; so the size is checked
        // and not its right end.
        const DrawnItem *longStratum = page.FindText(t.Rows[2].Cell[8]);
        QVERIFY(shortStratum && longStratum);
        QCOMPARE(shortStratum->fontSize, 10.0f);
        QCOMPARE(shortStratum->x1, 126.0f);
        QCOMPARE(longStratum->fontSize, 6.0f);

        // The organisation name runs upward along x = 1 − PageLeft, ending at the table's foot.
        QString upward;
        // The name is drawn in pieces, which must come in reading order to give the name again.
        // Their x is 1 - 25 = -24, and none may start below the foot at 28.
        for (const DrawnItem &i : page.Texts())
            if (i.vertical) {
                upward += i.text;
                QCOMPARE(i.x1, -24.0f);
                QVERIFY(i.y1 <= 28.0f);
            }
        QCOMPARE(upward, MdlMelko().OrganisationName);

        // Headings centred in their columns on y = 3, units on y = 7.
        const float headingCentres[7] = {10, 35, 60, 81, 100, 116, 147};
        const char16_t *headingTexts[7] = {u"孔　番", u"試験深度", u"揚(注)水量", u"透水係数",
                                           u"定常水位", u"自然水位", u"地層区分"};
        for (int col = 0; col < 7; ++col) {
            const DrawnItem *h = page.FindText(QString::fromUtf16(headingTexts[col]));
            QVERIFY2(h, qPrintable(QString::number(col)));
            QCOMPARE((h->x1 + h->x2) / 2, headingCentres[col]);
            QCOMPARE((h->y1 + h->y2) / 2, 3.0f);
        }
        const DrawnItem *kUnit = page.FindText(QStringLiteral("k(ｍ/sec)"));
        QVERIFY(kUnit);
        QCOMPARE((kUnit->x1 + kUnit->x2) / 2, 81.0f);
        QCOMPARE((kUnit->y1 + kUnit->y2) / 2, 7.0f);

        // Row 1: hole name centred in 0-20, levels ending at 105 and 121, the
        // mantissa placed so that it and a one-character exponent are centred.
        const float top = 10 + (6 - (kUnit->y2 - kUnit->y1)) / 2;
        // Row 1 fills 10 to 16, and its text is centred in that height, measured on the unit text:
        // a text 4 mm high would start at 10 + (6 - 4) / 2 = 11.
        const DrawnItem *hole = page.FindText("B-1");
        QVERIFY(hole);
        QCOMPARE((hole->x1 + hole->x2) / 2, 10.0f);
        QCOMPARE(hole->y1, top);
        QCOMPARE(hole->fontSize, 10.0f);
        // A hole name too wide for its 20 mm is set smaller and stays inside.
        const DrawnItem *longHole = page.FindText(t.Rows[1].Cell[0]);
        QVERIFY(longHole);
        QVERIFY2(longHole->x1 >= 0.5f && longHole->x2 <= 19.5f,
                 qPrintable(QStringLiteral("%1-%2").arg(longHole->x1).arg(longHole->x2)));
        QCOMPARE((longHole->x1 + longHole->x2) / 2, 10.0f);
        QVERIFY(longHole->fontSize < 10 && longHole->fontSize >= 6);
        const DrawnItem *steady = page.FindText(" -5.00");
        const DrawnItem *natural = page.FindText(" -3.00");
        QVERIFY(steady && natural);
        QCOMPARE(steady->x2, 105.0f);
        QCOMPARE(natural->x2, 121.0f);
        const DrawnItem *mantissa = page.FindText(QStringLiteral("2.71×10"));
        QVERIFY(mantissa);
        // The exponent's room is taken as the width of a plus sign, whatever the exponent is, so
        // mantissas of equal width line up. 162 is twice the column centre 81: with a mantissa of
        // 14 mm and a sign of 2 mm the text starts at 73, and both together end at 89.
        const float plusWidth = page.TextWidth("+");
        QCOMPARE(mantissa->x1, (162 - (mantissa->x2 - mantissa->x1) - plusWidth) / 2);
        QCOMPARE(mantissa->fontSize, 10.0f);
        // Row 3 was given the E form of a missing k, yet the page must show the ordinary one.
        QVERIFY(page.FindText(MissingKMantissa()));

        // Column lines from the top to the foot of the table.
        int columnLines = 0;
        for (const DrawnItem &i : page.Lines())
            if (i.x1 == i.x2 && i.y1 == 0 && i.y2 == 10 + 3 * 6)
                ++columnLines;
        // Seven columns have six lines between them; the outer edges belong to the frame box.
        QCOMPARE(columnLines, 6);
        MdlMelko().List.FlowPerMetre = false;
    }

    // Pages through a list one row longer than a page, prints its second page and goes back. The
    // grid keeps 39 rows on both pages, however few of them are filled.
    void pagingFortyRows()
    {
        fillTable(40);
        ResultList *w = ResultList::Open(nullptr);
        QCOMPARE(w->PageState().ListRowsPerPage, qint16(39));
        QCOMPARE(w->PageState().RowsOnPage, qint16(39));
        QCOMPARE(w->PText1(), QStringLiteral("(1/2)"));
        w->PreviousPage();  // nothing before the first page
        QCOMPARE(w->PText1(), QStringLiteral("(1/2)"));
        w->NextPage();
        QCOMPARE(w->PText1(), QStringLiteral("(2/2)"));
        w->NextPage();  // nothing after the last
        // Stays at 39, the index of row 40, and does not move on to 78, which would show an empty
        // page.
        QCOMPARE(w->PageState().FirstListRow, qint16(39));

        // Page 2: one filled row under the full grid of 39 rows.
        QVERIFY(w->PrintShownPage());
        QCOMPARE(m_printer->Pages().size(), 1);
        const QList<DrawnItem> &printed = m_printer->Pages().first();
        QCOMPARE(horizontalRules(printed), 38);
        // Looks for the rows on either side of the page break: B-40 has to be there, while B-39 or
        // B-1 would mean that the wrong page was printed.
        bool sawLast = false, sawOther = false;
        for (const DrawnItem &i : printed) {
            sawLast |= i.text == "B-40";
            sawOther |= i.text == "B-39" || i.text == "B-1";
        }
        QVERIFY(sawLast && !sawOther);

        w->PreviousPage();
        QCOMPARE(w->PText1(), QStringLiteral("(1/2)"));
        QCOMPARE(w->PageState().FirstListRow, qint16(0));
    }

    // The exact fit: a full page must not bring an empty second one, neither in the preview nor on
    // paper.
    void thirtyNineRowsMakeOnePage()
    {
        fillTable(39);
        ResultList *w = ResultList::Open(nullptr);
        w->NextPage();
        QCOMPARE(w->PText1(), QStringLiteral("(1/1)"));
        QVERIFY(PrintAllAndWait(w));
        QCOMPARE(m_printer->Pages().size(), 1);
    }

    // Printing all pages starts at page 1 whatever page is shown, and then has to bring the
    // preview back to that page. The 80 rows fill two pages and put two rows on a third.
    void printAllFromSecondOfThree()
    {
        fillTable(80);
        ResultList *w = ResultList::Open(nullptr);
        w->NextPage();
        QCOMPARE(w->PText1(), QStringLiteral("(2/3)"));
        QVERIFY(PrintAllAndWait(w));
        QCOMPARE(m_printer->Pages().size(), 3);
        for (int p = 0; p < 3; ++p) {
            bool labelled = false;
            for (const DrawnItem &i : m_printer->Pages().at(p))
                labelled |= i.text == QStringLiteral("(%1/3)").arg(p + 1);
            QVERIFY2(labelled, qPrintable(QString::number(p)));
        }
        QCOMPARE(w->PageState().FirstListRow, qint16(39));
        QCOMPARE(w->PageState().PageLabel, QStringLiteral("(2/3)"));
        QCOMPARE(w->PText1(), QStringLiteral("(2/3)"));
    }

    // Printing switches the shared page state to paper values, so a second run would differ if the
    // first left any of them behind. On paper the left edge is -(25 - 4) = -21.
    void printingTwiceGivesTheSamePage()
    {
        fillTable(5);
        ResultList *w = ResultList::Open(nullptr);
        QVERIFY(w->PrintShownPage());
        QVERIFY(w->PrintShownPage());
        QCOMPARE(m_printer->Pages().size(), 2);
        const QList<DrawnItem> &a = m_printer->Pages().at(0), &b = m_printer->Pages().at(1);
        // Equal sizes are checked first, because the loop uses the index of one page for both.
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].text, b[i].text);
            QCOMPARE(a[i].x1, b[i].x1);
            QCOMPARE(a[i].y1, b[i].y1);
        }
        // On paper: PageLeft 25 less the whole millimetres of the printer's offset, frame 3.
        QCOMPARE(a.first().scaleLeft, -21.0f);
        QCOMPARE(a.first().fontSize, 10.0f);
        // Afterwards the preview pages at its own scale again.
        w->NextPage();
        // Five rows make one page, so NextPage() has nowhere to go, but the state must hold the
        // preview's font scale and its frame width of 2 again.
        QCOMPARE(w->PageState().FontScale, w->PageState().PreviewFontScale);
        QCOMPARE(w->PageState().ListFrameWidth, qint16(2));
    }

    void emptyListPrintsOnePage()
    {
        fillTable(0);
        ResultList *w = ResultList::Open(nullptr);
        QCOMPARE(w->PText1(), QStringLiteral("(1/1)"));
        QVERIFY(PrintAllAndWait(w));
        QCOMPARE(m_printer->Pages().size(), 1);
    }

    // The failure is set after opening, so it meets the print command and not the layout. The user
    // gets the canvas's own text, once, and the command returns false.
    void failingPrinterIsReported()
    {
        fillTable(1);
        ResultList *w = ResultList::Open(nullptr);
        m_printer->SetFailure(QStringLiteral("プリンタがありません"));
        QVERIFY(!w->PrintShownPage());
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QCOMPARE(Prompt::recordedMessages().first().Text, QStringLiteral("プリンタがありません"));
    }
};

QTEST_MAIN(TstListPage)
#include "tst_listpage.moc"
