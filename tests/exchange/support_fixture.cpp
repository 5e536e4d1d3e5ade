/*
 * Supplies the exchange tests with sample input and takes written documents apart for checking. A
 * test gets its own copy of the record, the exchange items and the settings, and may change it
 * freely. Results can be checked at three depths: as text lines, as the leaf elements Qt's XML
 * parser finds, and by running xmllint on files on disk.
 */
#include "support_fixture.h"
#include "record/cp932.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cerrno>
#include <vector>

// Computed values such as FlowQ0 and KText are not set here; tests read them after
// BuildExchangeDocument has worked on the record.
TestRecord FixtureRecord()
{
    TestRecord r;
    r.SurveyName = QStringLiteral("○○地区地盤調査業務");
    r.PointName = QStringLiteral("No.1（GL+12.50m）");
    r.TestDate = QStringLiteral("2024/5/20");
    r.TestTime = QStringLiteral("10:30");
    r.Tester = QStringLiteral("山田 太郎");
    r.Weather = QStringLiteral("晴れ");
    r.SectionDepth[0] = 5.0f;
    r.SectionDepth[1] = 6.0f;
    r.TestMethod = 1;
    r.HoleDiameter = 0.066f;
    r.PipeTopHeight = 0.5f;
    r.EquilibriumLevel = -2.35f;
    r.EquilibriumTiming = 1;
    r.BoundaryDistance[0] = QStringLiteral("1.50");
    r.AquiferClass = 1;
    r.TimeUnit = 1;      // minutes
    r.QuantityUnit = 1;  // litres
    r.Remarks = QStringLiteral("孔内洗浄後に試験実施。\r\n湧水あり");
    const float rows[3][3] = {{1.0f, 3.0f, -1.2f}, {2.0f, 2.4f, -1.15f}, {5.0f, 1.8f, -1.1f}};
    for (int i = 0; i < 3; ++i) {
        // Readings count from 1; element 0 is left alone.
        r.Readings[i + 1].ElapsedTime = rows[i][0];
        r.Readings[i + 1].FlowRate = rows[i][1];
        r.Readings[i + 1].WaterLevel = rows[i][2];
    }
    r.ReadingCount = 3;
    return r;
}

ExchangeInfo FixtureInfo()
{
    ExchangeInfo x;
    // The order matters, as tests replace items by index: 3 is the latitude in degrees, 6 the
    // longitude, 11 to 13 the local coordinates, 14 the sketch file.
    const char *const h[16] = {"株式会社メルコ地質", "国土交通省　関東地方整備局", "BORING", "35", "41", "22.1234",
                               "139", "45", "30.5000", "1/25,000地形図より読み取り", "12.50", "-12345.678",
                               "6789.012", "10.00", "TS001.JPG", "No.1"};
    for (int i = 0; i < 16; ++i)
        x.Hyodai[i] = QString::fromUtf8(h[i]);
    x.Code[0] = QStringLiteral("02 地形図読み取り");
    x.Code[1] = QStringLiteral("3 1/1,000秒まで");
    x.Code[2] = QStringLiteral("1 新測地系");
    return x;
}

AppSettings FixtureSettings()
{
    AppSettings s;
    InitSettings(s);
    return s;
}

QStringList DocumentLinesOf(const QByteArray &bytes)
{
    QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves one empty piece, which is not a line of the document.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ParseExchangeDocument(const QByteArray &bytes, QList<ParsedLeaf> *leaves)
{
    // Decoded as a reader that honours the declared Shift_JIS would see it.
    QXmlStreamReader xml(DecodeCp932(bytes));
    QString current;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            current = xml.name().toString();
            text.clear();
        } else if (xml.isCharacters()) {
            // Text may arrive in several pieces, so they are joined.
            text += xml.text();
        } else if (xml.isEndElement()) {
            if (leaves && !current.isEmpty())
                leaves->append({current, text});
            // An empty name marks that an element has just closed, so the end tag of its parent is
            // not taken for a leaf.
            current.clear();
            text.clear();
        }
    }
    if (xml.hasError())
        return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return QString();
}

QStringList LeafTexts(const QList<ParsedLeaf> &leaves, const QString &name)
{
    QStringList out;
    for (const ParsedLeaf &l : leaves)
        if (l.Name == name)
            out << l.Text;
    return out;
}

QString XmllintComplaints(const QStringList &files, bool *found)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Set before the early return, because "" alone cannot tell a good file from a missing tool.
    if (found)
        *found = !tool.isEmpty();
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("--noout")} + files);
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString complaints = QString::fromLocal8Bit(p.readAllStandardError());
    // A silent failure still gives a text, so "" is not returned for a nonzero exit code.
    if (p.exitCode() != 0 && complaints.isEmpty())
        return QStringLiteral("xmllint exit code %1").arg(p.exitCode());
    return complaints;
}
