#pragma once
// Test files for the results list, written with the program's own writer.
#include <QList>
#include <QString>

struct FixtureReading {
    float Time, Flow, Level;
};

struct FixtureTest {
    QString PointName;
    float Top = 0, Bottom = 0;
    qint16 Method = 0;        // 0 pumping, 1 injection
    qint16 QuantityUnit = 0;  // 0 cm3, 1 litre, 2 m3
    qint16 TimeUnit = 0;      // 0 seconds, 1 minutes
    qint16 AquiferClass = 1;
    float Equilibrium = 0;
    QList<FixtureReading> Readings;
};

// Writes `test` as a "CST002" file at `path`; false when it could not be written.
bool WriteFixture(const QString &path, const FixtureTest &test);

// The small series the list tests share (see the expected text files in data/):
// folder/B-1_00, 01, 03 (02 missing), 04 (damaged), 05 (no test file),
// folder/C-07, and the stratum file folder/B-1.CLM.
void WriteFixtureSeries(const QString &folder);
