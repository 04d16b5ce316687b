// The program's own start-up, ending after the main window's first paint.
#include "first_paint.h"

#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    firstpaint::Watcher watcher(QStringLiteral("Form1"));
    app.installEventFilter(&watcher);
    return runTabulyn(app);
}
