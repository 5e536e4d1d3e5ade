#pragma once
// A main window started in a temporary program folder, and a user's hands:
// typing into the focused box and pressing keys.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/readingsgrid.h"

class QWidget;

struct WindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<FrmMelkoMa> w;

    // Fresh record and settings, the given files in the program folder,
    // then the start-up and a shown, active window.
    FrmMelkoMa *start();
    // The same, then every message box and file dialog answers from a script
    // (empty: Cancel) and what the start-up asked is forgotten.
    FrmMelkoMa *startScripted();
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString &name) const { return folder() + name; }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    ~WindowFixture();
};

QWidget *Focused();
// Types text into the focused box as key presses (non-ASCII text as one
// key event carrying the text).
void Type(const QString &text);
void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void Enter();
// Puts the focus into a box as a click would.
void FocusOn(QWidget *w);
// Types a value and presses Enter.
void TypeEnter(const QString &text);
// Writes lines as CP932 with CR LF.
QByteArray Cp932Lines(const QStringList &lines);
