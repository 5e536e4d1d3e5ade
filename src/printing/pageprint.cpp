#include "pageprint.h"

#include <QWidget>

#include "canvas/canvas.h"

bool EndPrintedPage(QWidget *parent, Canvas &printer, const QString &caption, Prompt::Icon icon)
{
    if (printer.EndDoc())
        return true;
    QString why = printer.ErrorText();
    if (why.isEmpty())
        why = QStringLiteral("印刷できませんでした。");
    Prompt::message(parent, why, caption, Prompt::Buttons::Ok, icon);
    return false;
}

void AskForA4PortraitUnless(QWidget *parent, int paperSizeCode, int orientationCode, const QString &caption)
{
    if (!IsA4Portrait(paperSizeCode, orientationCode))
        Prompt::message(parent, QStringLiteral("用紙設定をしてください(Ａ４縦)。"), caption, Prompt::Buttons::Ok);
}
