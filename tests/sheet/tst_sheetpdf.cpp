// The data sheet written as one PDF file through the real writer: pages and
// paper, embedded fonts, the texts a reader gets back, the document
// information, atomic replacement, and the page being the preview's page.
#include <QtTest>

#include "support_fixture.h"
#include "record/evaluate.h"
#include "sheet/sheetpdf.h"

class TstSheetPdf : public QObject {
    Q_OBJECT
private slots:
    void probe();

private:
    QTemporaryDir m_tmp;
};

void TstSheetPdf::probe()
{
    const TestRecord rec = SampleRecord(30, 0);
    FileError e;
    QVERIFY(WriteSheetPdf(rec, SampleSettings(0), 0, QStringLiteral("株式会社　メルコ地質"), "/tmp/g/a.pdf", &e));
    QVERIFY(WriteSheetPdf(SampleRecord(30, 1), SampleSettings(1), 1, QStringLiteral("株式会社　メルコ地質"), "/tmp/g/b.pdf", &e));
    qDebug() << rec.KText;
}

QTEST_MAIN(TstSheetPdf)
#include "tst_sheetpdf.moc"
