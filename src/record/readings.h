#pragma once
// The readings table of the record: a row's time step, flow rate and volume
// derived from each other, rows inserted and deleted, the table taken over
// to a new capacity, the readings converted to new units, and the SI values
// that the evaluation, the sheets, the list and the exchange file take.
#include "testrecord.h"

// Seconds per unit of the record's TimeUnit: 1 for seconds, 60 for minutes.
double SecondsPerTimeUnit(int timeUnit);

// An elapsed time of the record in seconds.
float ElapsedSeconds(const TestRecord &rec, float elapsedTime);

// A flow rate of the record in m3/s, in the single-precision steps the
// evaluation takes for Q0: whoever shows a flow per second shows the very
// Q0 of the main window for the steady reading.
float FlowCubicMetresPerSecond(const TestRecord &rec, float flowRate);

// Elapsed time of the row less that of the previous row (row 0 is the origin).
float TimeStep(const TestRecord &rec, int row);

// A time typed for the row. One before the previous reading's time is
// refused: the row keeps the time it had and the result is false.
bool SetElapsedTime(TestRecord &rec, int row, float elapsedTime);

// A flow rate or a volume typed for the row; the other of the two follows
// from the time step when it is positive (the result tells whether it did),
// and stays as it was otherwise.
bool SetFlowRate(TestRecord &rec, int row, float flowRate);
bool SetVolume(TestRecord &rec, int row, float volume);

// The files keep one of the two for rows first..last: the volume follows
// as flow rate times time step, whatever the step; the flow rate as volume
// over time step, 0 for two readings at the same time.
void DeriveVolumes(TestRecord &rec, int first, int last);
void DeriveFlowRates(TestRecord &rec, int first, int last);

// After times changed from row `first` on (typed, inserted, deleted,
// pasted): every row from there to the last in use takes the flow rate or
// volume its time step now gives, as the file read back would give them.
// A row with a flow rate derives its volume; a row with only a volume (typed
// where there was no step yet) derives its flow rate. A row without a
// positive step, or after a row without a time, keeps both.
void FollowTimeSteps(TestRecord &rec, int first);

// A row with a time, flow rate, volume or level.
bool ReadingUsed(const Reading &r);

// The last row with a time, flow rate, volume or level; 0 for none.
int LastUsedReading(const TestRecord &rec);

// An empty row inserted before the given row: the rows from there on move
// down by one; the new row has no time, flow rate or volume and its level is
// empty (LevelEmpty), so it is no reading until the user fills it in;
// ReadingCount + 1. False, and nothing changed, when the last row of the
// table is in use or counted.
bool InsertReading(TestRecord &rec, int row);

// The row deleted: the rows below move up by one and the last row in use
// becomes empty; ReadingCount - 1.
void DeleteReading(TestRecord &rec, int row);

// The table re-created for rows 0..newMax with the readings typed so far
// kept; rows beyond the new capacity are lost, and that marks the record
// changed.
void TakeOverReadings(TestRecord &rec, int newMax);

// The readings (the counted ones and any typed below them) converted from
// the units given to the record's own. Nothing changes when they are the same.
void ConvertReadingUnits(TestRecord &rec, qint16 fromTimeUnit, qint16 fromQuantityUnit);
