#include "app/Startup.h"
#include "platform/desktop/FontWarmUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    FontWarmUp fonts; // beside the display connection the application makes
    QApplication app(argc, argv);
    fonts.wait();
    return runTabulyn(app);
}
