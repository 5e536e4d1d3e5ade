/*
 * Rebuilds the readings table, keeping at least rows 0 and 1.
 */
#include "testrecord.h"

void ResetReadings(TestRecord &rec, int maxData)
{
    rec.Readings.assign(size_t(qMax(1, maxData) + 1), Reading());
}
