/*
 * Works out a reading's volume from its flow rate, or the reverse, through the time step from the
 * row above. Row 0 is the origin, so data rows run from 1 to maxData(). The setters take one typed
 * row, the Derive functions a range, and FollowTimeSteps goes through the rows below once times
 * have moved. Inserting, deleting, resizing and unit conversion find the end of the data with
 * LastUsedReading, which looks past gaps. TimeStep and the setters do not check the row number, so
 * callers must pass a valid row from 1 up.
 */
#include "readings.h"
#include "tables.h"

#include <algorithm>

namespace {
bool validRow(const TestRecord &rec, int row)
{
    return row >= 1 && row <= rec.maxData();
}
}  // namespace

double SecondsPerTimeUnit(int timeUnit)
{
    return timeUnit == 1 ? 60 : 1;
}

float ElapsedSeconds(const TestRecord &rec, float elapsedTime)
{
    return float(double(elapsedTime) * SecondsPerTimeUnit(rec.TimeUnit));
}

float FlowCubicMetresPerSecond(const TestRecord &rec, float flowRate)
{
    // An out-of-range unit code goes to the nearest end, so it cannot index outside the table.
    const int qu = qBound(0, int(rec.QuantityUnit), 2);
    // The product is rounded to single before the division by 60; one double expression could
    // differ in the last digit.
    float q = float(flowRate * VolumeFactors[qu][0]);
    if (rec.TimeUnit == 1)
        q = q / 60.0f;
    return q;
}

float TimeStep(const TestRecord &rec, int row)
{
    return rec.Readings[size_t(row)].ElapsedTime - rec.Readings[size_t(row - 1)].ElapsedTime;
}

bool SetElapsedTime(TestRecord &rec, int row, float elapsedTime)
{
    // After a reading at 30, a time of 20 is refused and 30 is taken, giving a step of 0. The row
    // below is not compared.
    if (elapsedTime < rec.Readings[size_t(row - 1)].ElapsedTime)
        return false;
    rec.Readings[size_t(row)].ElapsedTime = elapsedTime;
    return true;
}

bool SetFlowRate(TestRecord &rec, int row, float flowRate)
{
    Reading &rd = rec.Readings[size_t(row)];
    rd.FlowRate = flowRate;
    const float step = TimeStep(rec, row);
    // The typed flow rate is already stored here, so false only means that the volume did not
    // follow.
    if (!(step > 0))
        return false;
    rd.Volume = rd.FlowRate * step;
    return true;
}

bool SetVolume(TestRecord &rec, int row, float volume)
{
    Reading &rd = rec.Readings[size_t(row)];
    rd.Volume = volume;
    const float step = TimeStep(rec, row);
    if (!(step > 0))
        return false;
    rd.FlowRate = rd.Volume / step;
    return true;
}

void DeriveVolumes(TestRecord &rec, int first, int last)
{
    for (int i = qMax(1, first); i <= qMin(last, rec.maxData()); ++i) {
        Reading &rd = rec.Readings[size_t(i)];
        rd.Volume = rd.FlowRate * TimeStep(rec, i);
    }
}

void DeriveFlowRates(TestRecord &rec, int first, int last)
{
    for (int i = qMax(1, first); i <= qMin(last, rec.maxData()); ++i) {
        Reading &rd = rec.Readings[size_t(i)];
        const float dt = TimeStep(rec, i);
        rd.FlowRate = dt != 0 ? rd.Volume / dt : 0;
    }
}

void FollowTimeSteps(TestRecord &rec, int first)
{
    const int last = LastUsedReading(rec);
    for (int i = qMax(1, first); i <= last; ++i) {
        Reading &rd = rec.Readings[size_t(i)];
        // Row 2 is exempt because row 1 may itself be a reading at time 0.
        if (i > 2 && rec.Readings[size_t(i - 1)].ElapsedTime == 0)
            continue;  // the row above has no time: no step to derive from
        const float step = TimeStep(rec, i);
        if (!(step > 0))
            continue;
        // The flow rate wins when both are present: 2 with times 10 and 15 gives a volume of 10.
        if (rd.FlowRate != 0)
            rd.Volume = rd.FlowRate * step;
        else if (rd.Volume != 0)
            rd.FlowRate = rd.Volume / step;
    }
}

bool ReadingUsed(const Reading &r)
{
    return r.ElapsedTime != 0 || r.FlowRate != 0 || r.Volume != 0 || r.WaterLevel != 0;
}

int LastUsedReading(const TestRecord &rec)
{
    for (int i = rec.maxData(); i >= 1; --i)
        if (ReadingUsed(rec.Readings[size_t(i)]))
            return i;
    return 0;
}

bool InsertReading(TestRecord &rec, int row)
{
    const int last = rec.maxData();
    // Every row up to the end is taken: moving them down would push the last
    // reading out of the table.
    const int used = qMax(LastUsedReading(rec), int(rec.ReadingCount));
    if (!validRow(rec, row) || used >= last)
        return false;
    // Bottom up, so that no row is overwritten before it is copied: with 5 rows used and row 3
    // given, 5 goes to 6, 4 to 5 and 3 to 4.
    for (int j = used; j >= row; --j)
        rec.Readings[size_t(j + 1)] = rec.Readings[size_t(j)];
    rec.Readings[size_t(row)] = Reading();
    rec.Readings[size_t(row)].LevelEmpty = true;
    rec.ReadingCount = qint16(rec.ReadingCount + 1);
    return true;
}

void DeleteReading(TestRecord &rec, int row)
{
    if (!validRow(rec, row))
        return;
    // For a row below the last used one the loop does nothing and that row is only cleared.
    const int end = qMax(LastUsedReading(rec), row);
    for (int j = row; j < end; ++j)
        rec.Readings[size_t(j)] = rec.Readings[size_t(j + 1)];
    rec.Readings[size_t(end)] = Reading();
    rec.ReadingCount = qint16(rec.ReadingCount - 1);
}

void TakeOverReadings(TestRecord &rec, int newMax)
{
    const int lastUsed = LastUsedReading(rec);
    // Copied before ResetReadings re-creates the table. With 120 rows used and a newMax of 100,
    // rows 1 to 100 come back and 20 are lost.
    const std::vector<Reading> kept(rec.Readings.begin(),
                                    rec.Readings.begin() + 1 + std::min(lastUsed, newMax));
    ResetReadings(rec, newMax);
    std::copy(kept.begin() + 1, kept.end(), rec.Readings.begin() + 1);
    if (lastUsed > newMax)
        rec.DataChanged = true;
}

void ConvertReadingUnits(TestRecord &rec, qint16 fromTimeUnit, qint16 fromQuantityUnit)
{
    const bool timeChanged = fromTimeUnit != rec.TimeUnit;
    const bool quantityChanged = fromQuantityUnit != rec.QuantityUnit;
    if (!timeChanged && !quantityChanged)
        return;
    // One unit changes at a time: the factors of the two units, each volume
    // in m3 per minute where the time unit is minutes, give the ratio of
    // the unit that changed.
    const double fo = VolumeFactors[qBound(0, int(fromQuantityUnit), 2)][qBound(0, int(fromTimeUnit), 1)];
    // The record must already hold the new units when this is called; the old ones come as
    // arguments.
    const double fn = VolumeFactors[qBound(0, int(rec.QuantityUnit), 2)][qBound(0, int(rec.TimeUnit), 1)];
    // Rows below an empty time or an inserted row are the user's readings
    // too: left in the old unit they would read wrong once the gap is filled.
    const int count = qMin(qMax<int>(rec.ReadingCount, LastUsedReading(rec)), rec.maxData());
    for (int i = 1; i <= count; ++i) {
        Reading &rd = rec.Readings[size_t(i)];
        if (timeChanged)
            rd.ElapsedTime = float(rd.ElapsedTime * fo / fn);
        // Flow rate runs inversely to the time unit: with fo 1 and fn 60, a time of 120 becomes 2
        // and a flow rate of 0.5 becomes 30, while the volume stays.
        if (!quantityChanged)
            rd.FlowRate = float(rd.FlowRate / fo * fn);
        else
            rd.FlowRate = float(rd.FlowRate * fo / fn);
        if (quantityChanged)
            rd.Volume = float(rd.Volume * fo / fn);
    }
}
