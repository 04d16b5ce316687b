// The program's own start-up, ending after the main window's first paint.
#include "first_paint.h"

#include "app/Startup.h"
#include "platform/desktop/FontWarmUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // as the program's own main() starts
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.wait();
    firstpaint::Watcher watcher(QStringLiteral("Form1"));
    app.installEventFilter(&watcher);
    return runTabulyn(app);
}
