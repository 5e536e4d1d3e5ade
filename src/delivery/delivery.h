#pragma once
// The electronic delivery of a survey: under the chosen folder a "TEST"
// folder, in it one folder per boring ("BRG0001", an existing hole
// "BRG0001A"), each holding the exchange file and the data sheet of every
// test of that boring ("TS000001.XML" and ".PDF", numbered in file order),
// and beside the boring folders the results list as "TESTLIST.PDF".
// A boring is one series of the results-list set-up.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "record/exchangeinfo.h"
#include "record/listtable.h"
#include "record/settings.h"
#include "record/testrecord.h"
#include "record/textfile.h"

constexpr int BoringNumberMax = 9999;

// One series of the set-up and the boring it becomes.
struct DeliveryRow {
    int SourceRow = 0;  // 0..4 in the set-up
    QString Folder;
    QString FilePrefix;
    int BoringNumber = 1;       // BRGnnnn, 1..9999
    bool ExistingHole = false;  // an existing hole gets "A" after its number
};

// The set-up's series with a prefix, in row order, numbered from 1.
QVector<DeliveryRow> DeliveryRowsOf(const ListSetup &setup);

// Why these rows cannot be delivered (a number out of range, two rows with
// the same folder name); "" when they can.
QString DeliveryRowsProblem(const QVector<DeliveryRow> &rows);

QString DeliveryRootName();                              // "TEST"
QString BoringFolderName(int number, bool existingHole);  // "BRG0001", "BRG0001A"
// The n-th test of a boring, n from 1, with the extension "XML" or "PDF":
// "TS000001.XML" (in-situ tests have no sample: the sample digits are 000).
QString DeliveryTestFileName(int n, const QString &extension);
QString DeliveryListPdfName();  // "TESTLIST.PDF"

struct DeliveryTest {
    QString SourcePath;  // the test file
    TestRecord Record;   // read from it into a record of its own
    QString XmlPath;     // where its files go
    QString PdfPath;
};

struct DeliveryBoring {
    QString FolderName;  // "BRG0001"
    QString FolderPath;
    QVector<DeliveryTest> Tests;  // in file-number order
};

struct DeliveryPlan {
    QString OutputFolder;           // as chosen; "TEST" is made in it
    QString RootPath;               // OutputFolder + "/TEST"
    QVector<DeliveryBoring> Borings;  // the rows with at least one test read
    QStringList Unreadable;         // existing test files that could not be read: no number
    QString ListPdfPath;            // the results-list slot in RootPath
    int TestCount() const;
};

// Reads a test file into `rec` as Open leaves the main window's record: a new
// record of the set table size, the file, the header numbers as the window
// shows them, evaluated. False when the file cannot be read as a test file.
bool ReadDeliveryTest(const QString &path, const AppSettings &settings, TestRecord &rec);

// Reads every existing test file of the rows, each into a record of its own
// (never the record of the main window), and lays out the folder tree. A file
// that cannot be read is listed in Unreadable and takes no number.
DeliveryPlan PlanDelivery(const QVector<DeliveryRow> &rows, const QString &outputFolder,
                          const AppSettings &settings);

// The exchange items of a delivery: the defaults, then "CSTEXCH.INI" when
// there is one. The site name is each test's own point name.
ExchangeInfo DeliveryExchangeInfo(const QString &organisationName, const QString &iniPath);

// The exchange document of one test: what the exchange window writes with
// this test in the main window and `info` in its fields.
QStringList DeliveryExchangeDocument(const TestRecord &rec, const AppSettings &settings,
                                     const ExchangeInfo &info);

struct DeliveryHooks {
    // Writes the data sheet of a test as PDF to `path`, atomically. Without
    // it the delivery holds no sheet PDFs.
    std::function<bool(const TestRecord &rec, const QString &path, FileError *err)> WriteSheetPdf;
    // Writes the results list of the plan as PDF to `path`, atomically.
    std::function<bool(const DeliveryPlan &plan, const QString &path, FileError *err)> WriteListPdf;
    // Before each test: how many tests are done, of how many, and the file
    // written next. Answering false cancels: nothing more is written.
    std::function<bool(int done, int total, const QString &file)> Progress;
    // After each file written.
    std::function<void(const QString &path)> Written;
    // Draws the data sheet of a test as the bytes of a PDF file; empty, with
    // the reason in `error`, when it cannot. Set instead of WriteSheetPdf,
    // the sheets and the exchange files are made ahead on `Threads` workers
    // at once (each call on a test of its own, nothing else shared), while
    // the files are written one by one in their order; progress and cancel
    // work as before, and a cancelled delivery waits only for the files
    // being made.
    std::function<QByteArray(const TestRecord &rec, QString *error)> SheetPdfBytes;
    // Draws the results list of the plan as the bytes of a PDF file; empty,
    // with the reason, when it cannot. Set instead of WriteListPdf, it is
    // drawn on a worker from the start, beside the sheets.
    std::function<QByteArray(const DeliveryPlan &plan, QString *error)> ListPdfBytes;
    int Threads = 0;  // 0: one worker per core
};

struct DeliveryResult {
    QStringList Written;  // the files written, in order
    int TestsDone = 0;    // tests whose files are all written
    FileError Error;      // the write that failed; the delivery stopped there
    bool Cancelled = false;
    bool Complete() const { return !Cancelled && !Error.isSet(); }
};

// Writes the plan: every file atomically, so that neither a failure nor a
// cancel leaves a half-written file; folders made here that stay empty are
// removed again.
DeliveryResult WriteDelivery(const DeliveryPlan &plan, const AppSettings &settings,
                             const ExchangeInfo &info, const DeliveryHooks &hooks = {});
