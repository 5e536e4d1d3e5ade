#include <QApplication>
#include <memory>
#include <QWidget>
#include "mainwindow/startup.h"
#include "record/textfile.h"

int main(int argc, char **argv)
{
    PrepareFileWrites();
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> w(StartMainWindow());
    return app.exec();
}
