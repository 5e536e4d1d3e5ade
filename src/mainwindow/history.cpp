/*
 * Keeps lists of recent texts and carries them to and from a text file. An update changes one list
 * in memory; it reaches the file only through a separate write. Reading and writing walk the
 * entries in the same order, list by list, and empty entries are written too, because position
 * alone tells which list a field belongs to.
 */
#include "history.h"
#include "record/fieldreader.h"
#include "record/cp932.h"

#include <QFileInfo>

bool HistoryLists::anyEntry() const
{
    for (const auto &list : Entries)
        for (const QString &e : list)
            if (!e.isEmpty())
                return true;
    return false;
}

QStringList HistoryLists::nonEmpty(int list) const
{
    QStringList out;
    for (const QString &e : Entries[list])
        if (!e.isEmpty())
            out << e;
    return out;
}

void UpdateHistoryList(QString (&entries)[HistoryEntryCount], const QString &text)
{
    if (text == entries[0] || text.isEmpty())
        return;
    // The loop below overwrites the entries from the top down, so it must read from a copy. With
    // A, B, C and the text C, the result is C, A, B.
    QString scratch[HistoryEntryCount];
    for (int i = 0; i < HistoryEntryCount; ++i)
        scratch[i] = entries[i];
    entries[0] = text;
    // Entry i takes the one above it, until the older copy of the text has
    // been passed; from there on each entry keeps its own place.
    bool passed = false;
    for (int i = 1; i < HistoryEntryCount; ++i) {
        if (scratch[i - 1] == text)
            passed = true;
        const QString &taken = passed ? scratch[i] : scratch[i - 1];
        if (taken.isEmpty())
            break;
        entries[i] = taken;
    }
}

bool ReadHistoryFile(const QString &path, HistoryLists *lists, FileError *err)
{
    // Clearing comes first, so a failed read leaves the lists empty as well.
    for (auto &list : lists->Entries)
        for (QString &e : list)
            e.clear();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    if (!ReadFileBytes(path, &bytes, err))
        return false;
    FieldReader reader(DecodeCp932(bytes));
    for (int k = 0; k < HistoryListCount * HistoryEntryCount; ++k) {
        QString field;
        if (reader.atEnd() || !reader.readText(&field))
            break;
        // Field 12, for example, goes to list 1, entry 2.
        lists->Entries[k / HistoryEntryCount][k % HistoryEntryCount] = field;
    }
    return true;
}

QStringList HistoryFileLines(const HistoryLists &lists)
{
    QStringList lines;
    for (const auto &list : lists.Entries)
        for (const QString &e : list) {
            // A quote cannot stand inside a quoted field of these files.
            QString t = e;
            t.replace(QLatin1Char('"'), QStringLiteral("＂"));
            lines << QLatin1Char('"') + t + QLatin1Char('"');
        }
    return lines;
}

bool WriteHistoryFile(const QString &path, const HistoryLists &lists, FileError *err)
{
    return WriteTextLines(path, HistoryFileLines(lists), err);
}
