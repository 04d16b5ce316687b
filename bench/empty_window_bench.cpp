// Anchor of bench/start-up: an empty Qt main window, built and shown maximised, ending
// after its first paint.
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    firstpaint::Watcher watcher(QStringLiteral("emptyWindow"));
    app.installEventFilter(&watcher);
    QMainWindow window;
    window.setObjectName(QStringLiteral("emptyWindow"));
    window.showMaximized();
    return app.exec();
}
