#pragma once
// The drop-down histories of the survey-name, point-name and tester fields,
// kept in "PERMITEM.TXT": 30 quoted lines, ten per list, newest first.
#include <QString>
#include <QStringList>
#include "record/textfile.h"

constexpr int HistoryListCount = 3;
constexpr int HistoryEntryCount = 10;

struct HistoryLists {
    QString Entries[HistoryListCount][HistoryEntryCount];
    bool anyEntry() const;
    QStringList nonEmpty(int list) const;
};

// Moves `text` to the top of one list; a previous occurrence is removed and
// with ten different texts the oldest drops out. An empty text or the text
// already on top changes nothing.
void UpdateHistoryList(QString (&entries)[HistoryEntryCount], const QString &text);

// Reads the 30 fields of the file in order; a file that ends early leaves the
// remaining entries empty. A missing file leaves every list empty.
bool ReadHistoryFile(const QString &path, HistoryLists *lists, FileError *err = nullptr);
QStringList HistoryFileLines(const HistoryLists &lists);
bool WriteHistoryFile(const QString &path, const HistoryLists &lists, FileError *err = nullptr);
