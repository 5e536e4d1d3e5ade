#pragma once
// A survey of three borings for the delivery's tests: the test files of
// each series, the set-up naming them, the exchange items of the survey
// and each boring's own position, and helpers that read a delivered tree.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include "delivery/delivery.h"

// A test file that passes the check: survey name, point name, tester, a
// date; readings that give k. `top` is the top of its section.
bool WriteSurveyTest(const QString &path, const QString &pointName, float top, int readings = 4);

struct Survey {
    QString Folder;        // holds everything below
    QString Series[3];     // the folders of the three series
    ListSetup Setup;       // rows 0, 1, 2: prefixes B-1_, B-2_, B-3_
    BoringTable Borings;   // each with a position of its own in Japan
    ExchangeInfo Shared;   // company, orderer; the datum and so on per boring

    // Writes B-1_00..02, B-2_00..01 (or `perSeries` each), B-3_00..03.
    bool Write(const QString &folder, int perSeries = 0);
    QVector<DeliveryRow> Rows() const { return DeliveryRowsOf(Setup, Borings); }
    // The set-up and its boring table as files in `folder`: CNTLIST.DAT, CNTBRG.DAT.
    bool SaveFiles(const QString &folder) const;
};

// The hooks of a delivery whose PDFs are plain bytes that name their test
// (the same bytes every run, so that two trees compare byte for byte).
DeliveryHooks PlainPdfHooks(int threads = 3);

// Every file and folder below `folder`, by path relative to it (folders
// end in "/"), with its bytes; hidden names included.
QMap<QString, QByteArray> TreeOf(const QString &folder);
QStringList NamesBelow(const QString &folder);

// The text between <tag> and </tag> of a delivered exchange file.
QString XmlValue(const QString &path, const QString &tag);

// xmllint --noout --valid on the files: its complaints, "" when all pass;
// a null text when xmllint is not installed.
QString XmlLintValid(const QStringList &files);
