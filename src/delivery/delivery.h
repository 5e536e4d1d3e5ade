#pragma once
// The electronic delivery of a survey: under the chosen folder a "TEST"
// folder, in it one folder per boring ("BRG0001", an existing hole
// "BRG0001A"), each holding the exchange file and the data sheet of every
// test of that boring ("TS000001.XML" and ".PDF", numbered in file order)
// with the document type the exchange files name ("B1314_02.DTD"), and beside
// the boring folders the results list "TESTLIST.PDF" and the record of what
// was delivered "DELIVERY.TXT". A boring is one series of the results-list
// set-up.
//
// The tree is written whole into a hidden folder beside TEST and put in
// place only when every file is written, so that TEST/ always holds exactly
// one delivery: this one, or the previous one untouched.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "deliveryborings.h"
#include "deliverycheck.h"
#include "record/exchangeinfo.h"
#include "record/listtable.h"
#include "record/settings.h"
#include "record/testrecord.h"
#include "record/textfile.h"

QString DeliveryRootName();  // "TEST"
// The n-th test of a boring, n from 1, with the extension "XML" or "PDF":
// "TS000001.XML" (in-situ tests have no sample: the sample digits are 000).
QString DeliveryTestFileName(int n, const QString &extension);
QString DeliveryListPdfName();   // "TESTLIST.PDF"
QString DeliveryRecordName();    // "DELIVERY.TXT"
// The hidden names beside TEST: the tree being written, the previous TEST
// while it is replaced, and the lock of the output folder.
QString DeliveryStagingName();   // ".TEST.new"
QString DeliveryPreviousName();  // ".TEST.old"
QString DeliveryLockName();      // ".TEST.lock"
QString DeliveryDiscardName();   // ".TEST.gone": a tree being thrown away

struct DeliveryTest {
    QString SourcePath;  // the test file
    TestRecord Record;   // read from it into a record of its own
    QString XmlPath;     // where its files go, below RootPath
    QString PdfPath;
};

struct DeliveryBoring {
    DeliveryRow Row;
    QString FolderName;  // "BRG0001"
    QString FolderPath;
    QVector<DeliveryTest> Tests;  // in file-number order
};

struct DeliveryPlan {
    QString OutputFolder;             // as chosen; "TEST" is made in it
    QString RootPath;                 // OutputFolder + "/TEST"
    QVector<DeliveryBoring> Borings;  // the rows with at least one test read
    QStringList Unreadable;           // existing test files that could not be read: no number
    // What the plan leaves out or found odd: missing and unreadable folders,
    // gaps in the numbers, unreadable files, tests without k.
    QVector<DeliveryFinding> Findings;
    QString ListPdfPath;              // the results-list slot in RootPath
    int TestCount() const;
};

// Reads a test file into `rec` as Open leaves the main window's record: a new
// record of the set table size, the file, the header numbers as the window
// shows them, evaluated. False when the file cannot be read as a test file.
bool ReadDeliveryTest(const QString &path, const AppSettings &settings, TestRecord &rec);

// The test files of a series by number (an empty text where there is none),
// found whatever the case of the name: "B-1_00.CSE", "b-1_00.cse". Omissions
// (a missing or unreadable folder, two files of one number) go to `findings`.
QStringList SeriesTestFiles(const DeliveryRow &row, QVector<DeliveryFinding> *findings);

// Reads every existing test file of the rows, each into a record of its own
// (never the record of the main window), and lays out the folder tree. A file
// that cannot be read is listed in Unreadable and in Findings and takes no
// number.
DeliveryPlan PlanDelivery(const QVector<DeliveryRow> &rows, const QString &outputFolder,
                          const AppSettings &settings);

// The exchange items of a delivery: the defaults, then "CSTEXCH.INI" when
// there is one. The site name is each test's own point name.
ExchangeInfo DeliveryExchangeInfo(const QString &organisationName, const QString &iniPath);

// The exchange document of one test: what the exchange window writes with
// this test in the main window and `info` in its fields.
QStringList DeliveryExchangeDocument(const TestRecord &rec, const AppSettings &settings,
                                     const ExchangeInfo &info);

// The results list of the delivered tests, as the list window compiles it
// for printing: one line per test of the plan in its order, the strata from
// each series' stratum file of `setup`.
ListTable DeliveryListTable(const DeliveryPlan &plan, const ListSetup &setup, const AppSettings &settings);

// "DELIVERY.TXT": a heading, then one line per test: boring, test file name,
// source test file, point name, k.
QStringList DeliveryRecordLines(const DeliveryPlan &plan);

struct DeliveryResult {
    QStringList Written;  // the files in TEST/, in order; empty unless complete
    int TestsDone = 0;    // tests whose files were made
    FileError Error;      // why the delivery could not be made; TEST/ is as before
    bool Cancelled = false;
    bool Busy = false;    // another delivery is writing into the same folder
    bool Complete() const { return !Cancelled && !Error.isSet(); }
};

struct DeliveryHooks {
    // Draws the data sheet of a test as the bytes of a PDF file; empty, with
    // the reason in `error`, when it cannot. Called on workers, each call on
    // a test of its own. Without it the delivery holds no sheet PDFs.
    std::function<QByteArray(const TestRecord &rec, QString *error)> SheetPdfBytes;
    // Draws the results list of the plan as the bytes of a PDF file; empty,
    // with the reason, when it cannot. Called on a worker beside the sheets.
    std::function<QByteArray(const DeliveryPlan &plan, QString *error)> ListPdfBytes;
    // About every 50 ms and after each test: how many tests are done, of how
    // many, and a file being made. Answering false cancels: the workers stop
    // after what they are drawing and nothing is put in place.
    std::function<bool(int done, int total, const QString &file)> Progress;
    // For each file of the delivery once it is in place, in order.
    std::function<void(const QString &path)> Written;
    // Once the outcome is known and TEST/ is what it will stay: before the
    // previous tree or the thrown-away one is deleted, which may take a
    // while after a large delivery. WriteDelivery returns the same result
    // once that is done.
    std::function<void(const DeliveryResult &result)> Decided;
    int Threads = 0;  // 0: one worker per core
};


// The text a delivery refused for another one in the same folder is told.
QString DeliveryBusyText();

// Writes the plan: the whole tree into the staging folder, then in place of
// TEST (the previous TEST moved aside and removed). A failure or a cancel
// leaves the previous TEST exactly as it was and removes the staging folder.
// The output folder is locked for the delivery's life; what an earlier
// delivery that died left under the hidden names goes first.
DeliveryResult WriteDelivery(const DeliveryPlan &plan, const AppSettings &settings,
                             const ExchangeInfo &info, const DeliveryHooks &hooks = {});

// The check before writing: the survey's shared items, each boring's
// position, each test, and what the plan leaves out; each finding once.
QVector<DeliveryFinding> CheckDelivery(const DeliveryPlan &plan, const ExchangeInfo &shared,
                                       const QString &placeholderCompany);
