// The program's own start-up, ending after the main window's first paint.
#include "first_paint.h"

#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    firstpaint::Watcher watcher(QStringLiteral("Form1"));
    return runTabulyn(argc, argv, [&watcher](QApplication& app) { app.installEventFilter(&watcher); });
}
