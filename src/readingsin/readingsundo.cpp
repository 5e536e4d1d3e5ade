/*
 * Keeps a single undo step for the readings and the pipe-top height. Remember copies the state
 * before a change, Commit copies the state after it and makes the step available, and Restore puts
 * the first copy back if the record still matches the second.
 */
#include "readingsundo.h"

#include <cstring>

void ReadingsUndo::Remember(const TestRecord &before)
{
    m_before = before.Readings;
    m_countBefore = before.ReadingCount;
    m_pipeTopBefore = before.PipeTopHeight;
    // An older step ends here, so nothing can be undone between Remember and Commit.
    m_valid = false;
}

void ReadingsUndo::Commit(const TestRecord &after)
{
    m_after = after.Readings;
    m_pipeTopAfter = after.PipeTopHeight;
    m_savePath = after.SavePath;
    m_valid = true;
}

void ReadingsUndo::Clear()
{
    m_valid = false;
    m_before.clear();
    m_after.clear();
}

bool ReadingsUndo::sameReadings(const std::vector<Reading> &a, const std::vector<Reading> &b)
{
    if (a.size() != b.size())
        return false;
    // The head differences are the evaluation's; only what was entered counts.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].ElapsedTime != b[i].ElapsedTime || a[i].FlowRate != b[i].FlowRate || a[i].Volume != b[i].Volume
            || a[i].WaterLevel != b[i].WaterLevel)
            return false;
    return true;
}

// The save path ties the step to one record. The height is compared by its bits, so a NaN height
// still matches itself.
bool ReadingsUndo::Available(const TestRecord &rec) const
{
    // A height typed since is the user's too.
    return m_valid && rec.SavePath == m_savePath && sameReadings(rec.Readings, m_after)
        && std::memcmp(&rec.PipeTopHeight, &m_pipeTopAfter, sizeof(float)) == 0;
}

bool ReadingsUndo::Restore(TestRecord &rec)
{
    if (!Available(rec))
        return false;
    rec.Readings = m_before;
    rec.ReadingCount = m_countBefore;
    rec.PipeTopHeight = m_pipeTopBefore;
    rec.DataChanged = true;
    // The step is used up: a second Restore returns false, and there is no redo.
    Clear();
    return true;
}
