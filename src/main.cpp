#include <QApplication>
#include <memory>
#include <cstdio>
#include <QWidget>
#include "commandline/commandline.h"
#include "commandline/console.h"
#include "mainwindow/startup.h"
#include "record/textfile.h"

int main(int argc, char **argv)
{
    PrepareConsole();
    PrepareFileWrites();
    if (IsCommandLineJob(argc, argv))
        return RunCommandLineJob(argc, argv);
    StartFontWarmUp();
    QApplication app(argc, argv);
    PrepareApplication();
    const CommandLine command = ParseCommandLine(app.arguments());
    switch (command.Do) {
    case CommandLine::Action::Error:
        WriteConsoleText(stderr, command.Message);
        return 2;
    case CommandLine::Action::Window:
        break;
    }
    std::unique_ptr<QWidget> w(StartMainWindow());
    // As with Open, a file that cannot be read leaves a new record.
    if (!command.TestFile.isEmpty() && !OpenAtStart(w.get(), command.TestFile))
        WriteConsoleText(stderr, "melkova: " + command.TestFile + "\n");
    return app.exec();
}
