#pragma once
// Melkova's jobs without a window, for scripts and large surveys:
//   melkova --xml FILE [-o OUT]
//   melkova --pdf FILE [--form 2003|1995] [-o OUT]
//   melkova --deliver [LIST-SETUP] OUTDIR [--boring SERIES=NUMBER[A]]... [--keep-going]
//   melkova --check [LIST-SETUP]
//   melkova --help
// One line per file written on standard output, errors in Japanese on
// standard error. Exit code 0 when everything was written, 1 when something
// was not, 2 for arguments that name no job.
#include <QString>
#include <QStringList>

class QTextStream;

enum CommandLineExit { CommandLineDone = 0, CommandLinePartial = 1, CommandLineBadArguments = 2 };

// What the arguments ask of the window: the test file to open at start, if
// any, or the complaint for the terminal (with the same words and the same
// pointer to --help as the jobs). `arguments[0]` is the program.
struct CommandLine {
    enum class Action { Window, Error };
    Action Do = Action::Window;
    QString TestFile;
    QString Message;
};
CommandLine ParseCommandLine(const QStringList &arguments);

// Whether the arguments ask for a job rather than the window: the first
// argument is a long option ("--xml" …) or "-h".
bool IsCommandLineJob(int argc, char **argv);

// Runs the job with an application object of its own and no window; picks
// the offscreen platform when none is set, so that no display is needed.
int RunCommandLineJob(int argc, char **argv);

// The job itself. `args` without the program name; `programFolder` (the
// settings folder the window uses) holds "CSTSET.INI", "CSTEXCH.INI" and the
// default "CNTLIST.DAT".
int RunCommandLine(const QStringList &args, const QString &programFolder, QTextStream &out,
                   QTextStream &err);
