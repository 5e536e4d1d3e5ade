/*
 * Starts the main window in a temporary folder with a fresh record and settings, and plays the
 * user by sending keys to the widget that has the focus. The record, the settings and the prompt
 * answers are shared by the whole program, so start() resets them before the window exists and the
 * destructor clears the answers again. The key helpers need a focused widget and end the whole
 * test program without one.
 */
#include "support_window.h"
#include "mainwindow/startup.h"
#include "widgets/prompt.h"
#include "record/mdlmelko.h"
#include "record/textfile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

FrmMelkoMa *WindowFixture::start()
{
    Prompt::clearResponders();
    Prompt::clearRecorded();
    MdlMelko().Record = TestRecord();
    MdlMelko().Settings = AppSettings();
    w.reset(static_cast<FrmMelkoMa *>(StartMainWindowIn(folder(), true)));
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("main window not active");
    return w.get();
}

FrmMelkoMa *WindowFixture::startScripted()
{
    // Has to come first, because start() clears the responders that are scripted below.
    start();
    Prompt::scriptMessages({});
    Prompt::scriptFiles({});
    Prompt::clearRecorded();
    return w.get();
}

WindowFixture::~WindowFixture()
{
    if (w) {
        // Closing runs no exit prompt in the tests: they call ConfirmExit.
        w->hide();
        w.reset();
    }
    Prompt::clearResponders();
    Prompt::scriptMessages({});
    Prompt::scriptFiles({});
}

void WindowFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture file");
    f.write(bytes);
}

QByteArray WindowFixture::readFile(const QString &name) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QWidget *Focused()
{
    return QApplication::focusWidget();
}

void Type(const QString &text)
{
    QWidget *w = Focused();
    if (!w)
        qFatal("no focus");
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Key clicks are made from characters with key codes; other text, such as Japanese, goes in as
    // one event.
    if (ascii) {
        QTest::keyClicks(w, text);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void Press(int key, Qt::KeyboardModifiers mods)
{
    QWidget *w = Focused();
    if (!w)
        qFatal("no focus");
    QTest::keyClick(w, Qt::Key(key), mods);
}

void Enter()
{
    Press(Qt::Key_Return);
}

void FocusOn(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
}

void TypeEnter(const QString &text)
{
    Type(text);
    Enter();
}

QByteArray Cp932Lines(const QStringList &lines)
{
    return EncodeLines(lines);
}
