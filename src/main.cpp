#include <QApplication>
#include <memory>
#include <QWidget>
#include "mainwindow/startup.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> w(StartMainWindow());
    return app.exec();
}
