// Anchor of bench/start-up: an empty Qt main window, built and shown maximised over the
// whole screen as the program's window is, ending after its first paint.
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    firstpaint::Watcher watcher(QStringLiteral("emptyWindow"));
    app.installEventFilter(&watcher);
    QMainWindow window;
    window.setObjectName(QStringLiteral("emptyWindow"));
    // the same area to paint as the program's window, which sizes itself to the screen
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showMaximized();
    return app.exec();
}
