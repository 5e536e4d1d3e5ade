/*
 * Finds the usage text in the program folder, loads it once while the window is being built, and
 * shows it or a notice that it is absent. The joined text is kept in m_text for HelpText, and the
 * text widget gets a converted copy.
 */
#include "frmhelp.h"
#include "versioninfo.h"

#include "record/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString UsageFileName = QStringLiteral("melkreadme.txt");
}

// The exact spelling is tried first, so it wins when several spellings lie side by side. Otherwise
// the first file in the folder listing that matches without regard to case is taken.
QString UsageFilePath(const QString &folder)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(UsageFileName);
    if (QFileInfo(exact).isFile())
        return exact;
    // The notice spells the name "MelkReadme.txt": a copy under that spelling
    // is found as well, though this file system tells the cases apart.
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString &name : names)
        if (name.compare(UsageFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

QString UsageText(const QString &folder)
{
    const QString path = UsageFilePath(folder);
    if (path.isEmpty())
        return QStringLiteral("MelkReadme.txtファイルがありません。\r\n"
                              "Melkova.exeと同じフォルダにMelkRreadme.txtファイルをコピーしてください。");
    QStringList lines;
    ReadTextLines(path, &lines);  // a file that cannot be read shows nothing
    QString text;
    // The last line gets its CR LF too, so the text of a non-empty file ends with a line break.
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

FrmHelp::FrmHelp(const QString &programFolder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(ProgramTitle() + QStringLiteral("の使用方法"));

    m_TxbHelpStr = new QPlainTextEdit(this);
    m_TxbHelpStr->setObjectName(QStringLiteral("TxbHelpStr"));
    m_TxbHelpStr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_TxbHelpStr->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")});
    font.setPointSize(10);
    m_TxbHelpStr->setFont(font);
    auto *command1 = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &QDialog::close);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_TxbHelpStr, 1);
    all->addWidget(command1, 0, Qt::AlignHCenter);
    setFixedSize(640, 560);

    m_TxbHelpStr->clear();
    m_text = UsageText(programFolder);
    // The widget is given plain "\n" breaks, while m_text keeps CR LF for callers of HelpText.
    m_TxbHelpStr->setPlainText(WithLineBreaks(m_text, QStringLiteral("\n")));

    // Needs the size fixed above: half of 640 by 560 is taken off the middle of the free screen
    // area.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
