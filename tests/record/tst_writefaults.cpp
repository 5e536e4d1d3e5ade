// A write that fails must never cost the user the file they had: a read-only
// folder, a folder that is gone, a disk that is full. Each writer of the core
// is driven into each fault; afterwards the previous file is byte for byte as
// it was, no half-written file is left beside it, the error names the path,
// and the record still counts as changed. The faults and how they are made:
// support/support_faults.h.
#include <QtTest>
#include <QTemporaryDir>

#include "support/support_faults.h"
#include "record/settings.h"
#include "record/testfile.h"
#include "record/textfile.h"

namespace {

enum class Writer { TestFile, Settings, TextLines };

TestRecord recordFor(const QString &path, const QString &remarks)
{
    TestRecord rec;
    rec.SurveyName = QStringLiteral("調査件名");
    rec.Remarks = remarks;
    rec.ReadingCount = 2;
    rec.Readings[1].ElapsedTime = 0;
    rec.Readings[2].ElapsedTime = 60;
    rec.Readings[2].FlowRate = 1.5f;
    rec.SavePath = path;
    rec.DataChanged = true;
    return rec;
}

QString fileName(Writer w)
{
    switch (w) {
    case Writer::TestFile: return QStringLiteral("試験01.CSE");
    case Writer::Settings: return QStringLiteral("CSTSET.INI");
    case Writer::TextLines: return QStringLiteral("一覧表.txt");
    }
    return QString();
}

// Writes a version of the file: the small previous one or a bigger new one.
bool writeVersion(Writer w, const QString &path, Size size, FileError *err, TestRecord *rec)
{
    const QString text = Bulk(size);
    switch (w) {
    case Writer::TestFile:
        *rec = recordFor(path, text);
        return WriteTestFile(*rec, err);
    case Writer::Settings: {
        AppSettings s;
        InitSettings(s);
        s.ApliPrinter = text;
        return WriteSettingsFile(s, path, err);
    }
    case Writer::TextLines: {
        QStringList lines;
        for (int i = 0; i < text.size(); i += 100)
            lines << text.mid(i, 100);
        return WriteTextLines(path, lines, err);
    }
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Writer)

class TstWriteFaults : public QObject {
    Q_OBJECT
private slots:
    // The program's own start-up preparation, so that a file-size limit
    // fails a write here exactly as it does in the program.
    void initTestCase() { PrepareFileWrites(); }

    void failedWriteKeepsPreviousFile_data()
    {
        const std::pair<const char *, Writer> writers[] = {
            {"test file", Writer::TestFile}, {"settings", Writer::Settings}, {"text lines", Writer::TextLines}};
        AddWriteFaultRows(writers);
    }

    void failedWriteKeepsPreviousFile()
    {
        QFETCH(Writer, writer);
        QFETCH(Fault, fault);
        QFETCH(Size, size);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QString folder = tmp.path() + QStringLiteral("/フォルダ");
        QVERIFY(QDir().mkpath(folder));
        const bool needsMount = fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk;
        if (needsMount) {
            const QString why = PrivateMountsUnavailable();
            if (!why.isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs a private tmpfs mount, which this sandbox refuses (%1)").arg(why)));
            // Four pages: the previous file takes one, the new version needs more than the rest.
            QVERIFY(MountSmallDisk(folder));
        }
        const auto unmount = qScopeGuard([&] {
            if (needsMount)
                Unmount(folder);
        });

        // The previous file, as the user last saved it.
        QString path = folder + QLatin1Char('/') + fileName(writer);
        TestRecord rec;
        FileError err;
        QVERIFY(writeVersion(writer, path, Size::Small, &err, &rec));
        const QByteArray before = BytesOf(path);
        QVERIFY(!before.isEmpty());

        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(RemountReadOnly(folder));
        if (fault == Fault::MissingFolder)
            path = folder + QStringLiteral("/なくなったフォルダ/") + fileName(writer);

        err = FileError();
        bool ok = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            ok = writeVersion(writer, path, size, &err, &rec);
        }

        if (fault == Fault::None) {
            QVERIFY2(ok, qPrintable(err.Description));
            QVERIFY(BytesOf(path).size() > before.size());
            QVERIFY(!rec.DataChanged);
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(err.Path, path);
        QVERIFY(err.isSet());
        // The user is told the cause in Japanese; the system's own text is a detail.
        const char *const told[] = {"", "読み取り専用のため書き込めません", "保存先のフォルダがありません",
                                    "ファイルが大きすぎます", "ディスクの空き容量が足りません"};
        QCOMPARE(err.Description, QString::fromUtf8(told[int(fault)]));
        QVERIFY(!err.Detail.isEmpty());
        if (writer == Writer::TestFile)
            QVERIFY(rec.DataChanged);

        const QString previous = folder + QLatin1Char('/') + fileName(writer);
        QCOMPARE(BytesOf(previous), before);
        // Nothing half-written is left beside it, and a missing folder is not made.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{fileName(writer)});
        if (fault == Fault::MissingFolder)
            QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    }

    // Once the fault is gone, the next save goes through and clears the flag.
    void saveSucceedsAfterTheDiskHasRoom()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("a.CSE"));
        TestRecord rec = recordFor(path, Bulk());
        FileError err;
        {
            FileSizeLimit limit(200);
            QVERIFY(limit.ok());
            QVERIFY(!WriteTestFile(rec, &err));
        }
        QVERIFY(rec.DataChanged);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(WriteTestFile(rec, &err));
        QVERIFY(!rec.DataChanged);
        rec.OpenPath = path;
        TestRecord back;
        back.OpenPath = path;
        QCOMPARE(ReadTestFile(back), ReadResult::Ok);
        QCOMPARE(back.Remarks, Bulk());
    }
};

QTEST_GUILESS_MAIN(TstWriteFaults)
#include "tst_writefaults.moc"
