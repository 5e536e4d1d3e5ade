// The results list written as one PDF file: all pages, A4, fonts embedded,
// the rows read back, and the preview's command with its question before a
// file is replaced.
#include <QtTest>
#include <QPushButton>

#include "support/support_pdf.h"
#include "canvas/pdfcanvas.h"
#include "printing/printer.h"
#include "support/recordingcanvas.h"
#include "widgets/prompt.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "resultlist/listpdf.h"
#include "listwindows/resultlist.h"

namespace {

QString infoField(const QString &pdf, const QString &field)
{
    return InfoField(PdfInfo(pdf), field);
}

// Builds a list whose mantissas run from 1.71 to 9.71 and then start again, so B-10 has 1.71 like
// B-1. Neighbouring rows therefore differ in k, and reading the file back shows whether a k stands
// beside the right hole name.
ListTable table(int rows)
{
    ListTable t;
    for (int i = 0; i < rows; ++i) {
        ListRow r;
        r.Cell[0] = QStringLiteral("B-%1").arg(i + 1);
        r.Cell[1] = QStringLiteral("  5.00～");
        r.Cell[2] = QStringLiteral("  6.00");
        r.Cell[3] = ListFlowCell(1.23e-5f, 0);
        r.Cell[4] = QStringLiteral("%1.71×10").arg(1 + i % 9);
        r.Cell[5] = QStringLiteral("-6");
        r.Cell[6] = QStringLiteral(" -5.00");
        r.Cell[7] = QStringLiteral(" -3.00");
        r.Cell[8] = QStringLiteral("粘性土");
        t.Rows << r;
    }
    t.ListRowCount = qint16(rows);
    return t;
}

// The folder of source row 1 is where the proposed path comes from; its file prefix does not enter
// the name.
ListSetup setup()
{
    ListSetup s;
    s.ListTitle = DefaultListTitle();
    s.SourceRow[1].Folder = QStringLiteral("/data/No3");
    s.SourceRow[1].FilePrefix = QStringLiteral("B-1_");
    return s;
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstListPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_tmp.isValid()); }
    void pages_data();
    void pages();
    void rowsReadBack();
    void proposedName();
    void fromThePreview();

private:
    // One folder serves all tests and keeps their files until the end, so each test uses names of
    // its own: the question before replacing depends on whether a file exists.
    QTemporaryDir m_tmp;
};

// With 39 rows a page, 500 rows fill 12 pages with 468 and put the other 32 on a thirteenth.
void TstListPdf::pages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty list: its one page") << 0 << 1;
    QTest::newRow("one full page") << 39 << 1;
    QTest::newRow("one row more") << 40 << 2;
    QTest::newRow("a large survey") << 500 << 13;
}

// Each data row writes to the same path. WriteListPdf() replaces the file without asking; the
// question belongs to the preview's command.
void TstListPdf::pages()
{
    QFETCH(int, rows);
    const QString path = m_tmp.filePath(QStringLiteral("TESTLIST.PDF"));
    FileError e;
    QVERIFY(WriteListPdf(setup(), table(rows), QStringLiteral("地盤調査株式会社"), path, &e));
    QTEST(infoField(path, QStringLiteral("Pages")).toInt(), "pages");
    QCOMPARE(infoField(path, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(infoField(path, QStringLiteral("Title")), DefaultListTitle());
    QCOMPARE(infoField(path, QStringLiteral("Creator")), ProgramPdfCreator());
}

void TstListPdf::rowsReadBack()
{
    const QString path = m_tmp.filePath(QStringLiteral("rows.pdf"));
    QVERIFY(WriteListPdf(setup(), table(45), QStringLiteral("地盤調査株式会社"), path));
    const QString text = PdfText(path);
    QVERIFY(text.contains(QStringLiteral("現場透水試験結果一覧")));
    QVERIFY(text.contains(QStringLiteral("(1/2)")) && text.contains(QStringLiteral("(2/2)")));
    for (int i = 0; i < 45; ++i) {
        // The white space after the number keeps B-1 from matching B-10. The dot does not match a
        // line break, so name, mantissa and exponent must stand on one line of text: the tenth row
        // looks for B-10 and then 1.71×10-6.
        const QString row = QStringLiteral("B-%1\\s.*%2\\.71×10-6").arg(i + 1).arg(1 + i % 9);
        QVERIFY2(text.contains(QRegularExpression(row)), qPrintable(row));
    }
    const QStringList fonts = PdfFontRows(path);
    // Without this, a file with no fonts listed would pass the loop below unchecked.
    QVERIFY(!fonts.isEmpty());
    for (const QString &f : fonts)
        QVERIFY2(f.contains(QRegularExpression(QStringLiteral("CID TrueType\\s+Identity-H\\s+yes\\s+\\S+\\s+yes"))),
                 qPrintable(f));
}

// Without a source folder the proposal is the bare file name.
void TstListPdf::proposedName()
{
    QCOMPARE(ListPdfPathFor(setup()), QStringLiteral("/data/No3/TESTLIST.PDF"));
    QCOMPARE(ListPdfPathFor(ListSetup()), QStringLiteral("TESTLIST.PDF"));
}

// Clicks the same button in one window again and again, with scripted answers for each click. The
// steps build on each other: the file written first is the one that the later steps ask about and
// replace.
void TstListPdf::fromThePreview()
{
    RecordingCanvas printer(QSizeF(210, 297), QMarginsF(4, 4, 4, 4));
    SetPrinterTargetForTests(&printer);
    MelkoState &m = MdlMelko();
    m.List = setup();
    m.Table = table(50);
    m.OrganisationName = QStringLiteral("地盤調査株式会社");
    ResultList *w = ResultList::Open(nullptr);
    QPushButton *pdf = w->Command1(5);
    QCOMPARE(pdf->text(), QStringLiteral("ＰＤＦ保存(&F)"));

    const QString path = m_tmp.filePath(QStringLiteral("list.pdf"));
    Prompt::clearRecorded();
    Prompt::scriptFiles({Prompt::FileAnswer{false, path, 0}});
    // No message is expected, so none is scripted.
    Prompt::scriptMessages({});
    pdf->click();
    QCOMPARE(Prompt::recordedFileRequests().size(), 1);
    const Prompt::FileRequest asked = Prompt::recordedFileRequests().first();
    QVERIFY(asked.Save);
    QCOMPARE(asked.ProposedName, QStringLiteral("/data/No3/TESTLIST.PDF"));
    QCOMPARE(asked.Filter, QStringLiteral("PDFファイル (*.PDF)|*.PDF|すべてのファイル (*.*)|*.*|"));
    QVERIFY(Prompt::recordedMessages().isEmpty());
    QCOMPARE(infoField(path, QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(printer.EndDocCount(), 0);  // nothing went to the printer

    // The file is there now: "No" goes back to the dialog, which is cancelled.
    const QByteArray before = contents(path);
    // The window stays open while its table is exchanged. 100 rows make 3 pages where 50 made 2,
    // so the page count tells the new file from the old.
    m.Table = table(100);
    Prompt::clearRecorded();
    // One answer for two dialogs: after "No" the second finds the script used up, which counts as
    // Cancel.
    Prompt::scriptFiles({Prompt::FileAnswer{false, path, 0}});
    Prompt::scriptMessages({Prompt::Answer::No});
    pdf->click();
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    const Prompt::MessageRequest question = Prompt::recordedMessages().first();
    QCOMPARE(question.Text, QStringLiteral("ファイル %1 は既に存在します。\r\n\r\n上書きしますか。").arg(path));
    QCOMPARE(question.Kind, Prompt::Buttons::YesNo);
    QCOMPARE(question.DefaultButton, 1);
    QCOMPARE(Prompt::recordedFileRequests().size(), 2);
    // The dialog comes back with the path the user chose, not with the first proposal.
    QCOMPARE(Prompt::recordedFileRequests().last().ProposedName, path);
    QCOMPARE(contents(path), before);

    // "Yes" replaces it; a name without extension gets ".PDF".
    Prompt::scriptFiles({Prompt::FileAnswer{false, path, 0}});
    Prompt::scriptMessages({Prompt::Answer::Yes});
    pdf->click();
    QCOMPARE(infoField(path, QStringLiteral("Pages")), QStringLiteral("3"));
    const QString bare = m_tmp.filePath(QStringLiteral("bare"));
    // The "Yes" is used up by now, and bare.PDF does not exist yet, so this click needs no answer
    // to a question.
    Prompt::scriptFiles({Prompt::FileAnswer{false, bare, 0}});
    pdf->click();
    QCOMPARE(infoField(bare + QStringLiteral(".PDF"), QStringLiteral("Pages")), QStringLiteral("3"));

    // A folder that is not there: told with the path, nothing written.
    const QString nowhere = m_tmp.filePath(QStringLiteral("missing/list.pdf"));
    Prompt::clearRecorded();
    Prompt::scriptFiles({Prompt::FileAnswer{false, nowhere, 0}});
    Prompt::scriptMessages({Prompt::Answer::Ok});
    pdf->click();
    QCOMPARE(Prompt::recordedMessages().size(), 1);
    QVERIFY(Prompt::recordedMessages().first().Text.endsWith(QStringLiteral("\r\n") + nowhere));
    QVERIFY(!QFileInfo::exists(nowhere));

    // The window is deleted while the canvas is still the printer target; the target is reset
    // before the canvas goes out of scope.
    Prompt::clearResponders();
    delete w;
    SetPrinterTargetForTests(nullptr);
}

QTEST_MAIN(TstListPdf)
#include "tst_listpdf.moc"
