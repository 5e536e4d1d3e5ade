#include "startup.h"
#include <QLabel>
QWidget *StartMainWindow()
{
    auto *w = new QLabel(QStringLiteral("透水試験（定常法）"));
    w->resize(400, 200);
    w->show();
    return w;
}
