#pragma once
// One undo step for the readings after a paste or an import: the readings
// as they were before it, with the pipe-top height the import may set. It is offered only while the readings are still
// the ones the paste or import left, so that undoing never throws away what
// was typed since.
#include <QString>
#include <vector>
#include "record/testrecord.h"

class ReadingsUndo {
public:
    // Before the change.
    void Remember(const TestRecord &before);
    // After it: the step is offered from now on.
    void Commit(const TestRecord &after);
    void Clear();
    // True while the record holds what the change left.
    bool Available(const TestRecord &rec) const;
    // The readings and the pipe-top height back as they were; the record is
    // marked changed. False, and nothing changed, when the step is not
    // available.
    bool Restore(TestRecord &rec);

private:
    static bool sameReadings(const std::vector<Reading> &a, const std::vector<Reading> &b);
    bool m_valid = false;
    std::vector<Reading> m_before;
    qint16 m_countBefore = 1;
    float m_pipeTopBefore = 0;
    std::vector<Reading> m_after;
    float m_pipeTopAfter = 0;
    QString m_savePath;  // the record the step belongs to: its file, empty for a new one
};
