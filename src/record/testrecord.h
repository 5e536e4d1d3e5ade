#pragma once
// The one test the program holds: header fields, units, readings, results and
// the bookkeeping that travels with them. Plain data; the logic that acts on
// it lives in evaluate.h, testfile.h and newrecord.h.
#include <QString>
#include <vector>

struct Reading {
    float ElapsedTime = 0;  // in the record's TimeUnit
    float FlowRate = 0;     // QuantityUnit per TimeUnit
    float Volume = 0;       // QuantityUnit since the previous reading
    float WaterLevel = 0;   // GL m, negative below ground
    float HeadDiff = 0;     // |EquilibriumLevel - WaterLevel|, written by the evaluation
    // A row inserted in the grid whose level the user has not typed yet: its
    // level is no reading of 0, so the readings end before it as before an
    // empty time. Never written to a file.
    bool LevelEmpty = false;
};

// The borehole diameter (m) a new test starts with.
constexpr float DefaultHoleDiameter = 0.066f;

struct TestRecord {
    // Header
    QString SurveyName;
    QString PointName;
    QString TestDate;
    QString TestTime;
    QString Tester;
    QString Weather;
    float SectionDepth[2] = {0, 0};
    float HoleDiameter = DefaultHoleDiameter;
    float PipeTopHeight = 0;
    float EquilibriumLevel = 0;
    qint16 EquilibriumTiming = 0;  // 0 before the test, 1 after
    qint16 TestMethod = 0;         // 0 pumping, 1 injection
    QString BoundaryDistance[2];   // "0.00"-formatted text or empty
    qint16 AquiferClass = 0;       // 0 "L'＜4D", 1 "L'≧4D"
    qint16 TimeUnit = 0;           // 0 seconds, 1 minutes
    qint16 QuantityUnit = 2;       // 0 cm3, 1 litre, 2 m3
    QString Remarks;

    // Readings: rows 0..MaxData, row 0 the all-zero origin.
    std::vector<Reading> Readings = std::vector<Reading>(101);
    qint16 ReadingCount = 1;

    // Results of the evaluation
    float FlowQ0 = 0;        // m3/s
    float HeadS0 = 0;        // m
    float Conductivity = 0;  // m/s
    QString KMantissaText;
    QString KExponentText;
    QString KText;
    float LevelAxisTop = 0;
    float LevelAxisBottom = 0;
    float LevelAxisDivisions = 0;
    float TimeAxisMax = 100;

    // Bookkeeping
    bool DataChanged = false;
    QString SavePath;
    QString OpenPath;

    int maxData() const { return int(Readings.size()) - 1; }
};

// Re-creates the readings table empty with rows 0..maxData.
void ResetReadings(TestRecord &rec, int maxData);
