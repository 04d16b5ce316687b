#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>

int runTabulyn(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Tabulyn"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumpix.svg")));
    QLabel placeholder(QStringLiteral("Tabulyn"));
    placeholder.show();
    return app.exec();
}
