/*
 * Builds a small survey on disk and in memory for the delivery tests, and reads back what a
 * delivery wrote. Survey::Write creates the test files through WriteSurveyTest and fills the
 * set-up, the shared exchange items and the boring table; it has to run before Rows or SaveFiles
 * give anything useful. PlainPdfHooks replaces the PDF drawing with fixed bytes, so that two
 * delivered trees can be compared through TreeOf. XmlValue and XmlLintValid look into the
 * delivered exchange files.
 */
#include "support_survey.h"

#include "record/cp932.h"
#include "record/testfile.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

bool WriteSurveyTest(const QString &path, const QString &pointName, float top, int readings)
{
    TestRecord r;
    r.SurveyName = QStringLiteral("○○地区 地盤調査");
    r.PointName = pointName;
    r.TestDate = QStringLiteral("2024/5/20");
    r.Tester = QStringLiteral("山田 太郎");
    r.Weather = QStringLiteral("晴れ");
    r.SectionDepth[0] = top;
    r.SectionDepth[1] = top + 1.0f;
    r.HoleDiameter = 0.066f;
    // The readings below stand at -1.2, a constant 1.15 above this level, with a constant flow of
    // 3.0: the steady state from which k is calculated.
    r.EquilibriumLevel = -2.35f;
    r.TimeUnit = 1;
    r.QuantityUnit = 1;
    for (int i = 1; i <= readings; ++i) {
        r.Readings[size_t(i)].ElapsedTime = float(i);
        r.Readings[size_t(i)].FlowRate = 3.0f;
        r.Readings[size_t(i)].WaterLevel = -1.2f;
    }
    // Entries 1 to `readings` are in use and entry 0 is not; a caller must not ask for more than
    // the array holds.
    r.ReadingCount = qint16(readings);
    r.SavePath = path;
    return WriteTestFile(r);
}

bool Survey::Write(const QString &folder, int perSeries)
{
    Folder = folder;
    // perSeries = 0 means the uneven default of 3, 2 and 4 files, nine in all; any other number
    // applies to all three series.
    const int counts[3] = {perSeries ? perSeries : 3, perSeries ? perSeries : 2, perSeries ? perSeries : 4};
    Setup = ListSetup();
    Setup.ListTitle = DefaultListTitle();
    for (int s = 0; s < 3; ++s) {
        Series[s] = QDir(folder).filePath(QStringLiteral("series%1").arg(s + 1));
        if (!QDir().mkpath(Series[s]))
            return false;
        const QString prefix = QStringLiteral("B-%1_").arg(s + 1);
        Setup.SourceRow[s] = {Series[s], prefix, QString()};
        // For s = 0 and n = 2 this writes number 2 of prefix B-1_, with the point name "B-1
        // GH=12.5" and a section from 3 to 4 m, so each file of a series can be told from the
        // others.
        for (int n = 0; n < counts[s]; ++n)
            if (!WriteSurveyTest(ListTestFilePath(Series[s], prefix, n), QStringLiteral("B-%1 GH=1%2.5").arg(s + 1).arg(n),
                                 1.0f + float(n)))
                return false;
    }
    ClearExchangeInfo(Shared, QStringLiteral("株式会社メルコ地質"), QString());
    Shared.Hyodai[HyodaiField::Client] = QStringLiteral("国土交通省 関東地方整備局");
    Shared.Code[2] = ExchangeCodeEntries(2).at(1);  // 新測地系
    // Taken from Shared once its items are set; the loop below then gives each row its own
    // position.
    Borings = BoringTableFrom(Shared);
    // Degrees, minutes and seconds of latitude, the same of longitude, then the elevation. The
    // columns must stay in the order of `fields` below. The first row is 35 + 41/60 + 22.1/3600 =
    // 35.6895 degrees north, a fraction that the delivery check's test expects in a message.
    const char *const places[3][7] = {{"35", "41", "22.1000", "139", "45", "30.5000", "12.50"},
                                      {"34", "40", "1.0000", "135", "30", "2.0000", "3.20"},
                                      {"43", "3", "4.0000", "141", "20", "5.0000", "20.00"}};
    for (int s = 0; s < 3; ++s) {
        ExchangeInfo &p = Borings.Row[s].Place;
        const int fields[7] = {HyodaiField::LatitudeDegrees, HyodaiField::LatitudeMinutes, HyodaiField::LatitudeSeconds,
                               HyodaiField::LongitudeDegrees, HyodaiField::LongitudeMinutes, HyodaiField::LongitudeSeconds,
                               HyodaiField::Elevation};
        for (int f = 0; f < 7; ++f)
            p.Hyodai[fields[f]] = QString::fromLatin1(places[s][f]);
        p.Hyodai[HyodaiField::PositionMethodNote] = QStringLiteral("GPS測量 %1").arg(s + 1);
    }
    return true;
}

// Stops at the first file that cannot be written; those written before it stay.
bool Survey::SaveFiles(const QString &folder) const
{
    return SaveListSetup(Setup, QDir(folder).filePath(QStringLiteral("CNTLIST.DAT")))
           && WriteBoringTable(Borings, QDir(folder).filePath(BoringTableFileName()))
           && WriteExchangeIni(Shared, QDir(folder).filePath(QStringLiteral("CSTEXCH.INI")));
}

DeliveryHooks PlainPdfHooks(int threads)
{
    DeliveryHooks hooks;
    hooks.SheetPdfBytes = [](const TestRecord &rec, QString *) { return "%PDF-1.4 " + rec.PointName.toUtf8(); };
    hooks.ListPdfBytes = [](const DeliveryPlan &p, QString *) { return "%PDF-1.4 list " + QByteArray::number(p.TestCount()); };
    hooks.Threads = threads;
    return hooks;
}

// The map is sorted by path, so two trees compare equal whatever order the file system lists them
// in. The slash after a folder's name keeps an empty folder apart from an empty file.
QMap<QString, QByteArray> TreeOf(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            tree.insert(rel + QLatin1Char('/'), QByteArray());
        } else {
            QByteArray bytes;
            ReadFileBytes(path, &bytes);
            tree.insert(rel, bytes);
        }
    }
    return tree;
}

QStringList NamesBelow(const QString &folder) { return TreeOf(folder).keys(); }

// Gives the first match only, and only for an element without child elements, since the pattern
// stops at the next "<". Character references are returned as written, not decoded.
QString XmlValue(const QString &path, const QString &tag)
{
    QByteArray bytes;
    ReadFileBytes(path, &bytes);
    const QString text = DecodeCp932(bytes);
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QRegularExpression::escape(tag)));
    return re.match(text).captured(1);
}

QString XmlLintValid(const QStringList &files)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QString();
    QProcess p;
    p.start(xmllint, QStringList{QStringLiteral("--noout"), QStringLiteral("--valid")} + files);
    p.waitForFinished(60000);
    const QString complaints = QString::fromLocal8Bit(p.readAllStandardError());
    // The added space keeps the result from being empty when xmllint fails without a word on
    // standard error.
    return p.exitCode() == 0 && complaints.isEmpty() ? QStringLiteral("") : complaints + QStringLiteral(" ");
}
