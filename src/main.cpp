#include <QApplication>
#include <QList>
#include <memory>
#include <cstdio>
#include <QWidget>
#include "commandline/commandline.h"
#include "commandline/console.h"
#include "mainwindow/startup.h"
#include "record/textfile.h"

namespace {

// The command line speaks for itself on standard error, in Japanese; Qt's
// own remarks ("QStandardPaths: XDG_RUNTIME_DIR not set …") are not for the
// user of a script.
void dropQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// Qt's messages while the application object connects to the display, kept
// back: without a display the user reads one Japanese line and the program
// ends with 1, instead of Qt's English explanation and an abort.
struct HeldMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
};
QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> held;
    return held;
}
QtMessageHandler g_qtHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs("melkova: 画面（ディスプレイ）に接続できないため起動できません。"
                   "DISPLAY を確かめてください（画面を使わない処理は melkova --help）。\n",
                   stderr);
        std::_Exit(1);
    }
    heldMessages().append({type, context.file, context.function, context.category, context.line, message});
}

void releaseMessages()
{
    qInstallMessageHandler(g_qtHandler);
    for (const HeldMessage &m : std::as_const(heldMessages())) {
        const QMessageLogContext context(m.File.isNull() ? nullptr : m.File.constData(), m.Line,
                                         m.Function.isNull() ? nullptr : m.Function.constData(),
                                         m.Category.isNull() ? nullptr : m.Category.constData());
        qt_message_output(m.Type, context, m.Text);
    }
    heldMessages().clear();
}

}  // namespace

int main(int argc, char **argv)
{
    PrepareConsole();
    PrepareFileWrites();
    if (IsCommandLineJob(argc, argv)) {
        qInstallMessageHandler(dropQtMessages);
        return RunCommandLineJob(argc, argv);
    }
    StartFontWarmUp();
    g_qtHandler = qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    releaseMessages();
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
