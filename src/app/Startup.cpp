#include "app/Startup.h"

#include "app/Assets.h"
#include "app/CloseRequests.h"
#include "app/Form1.h"
#include "platform/desktop/DeferredIconStyle.h"
#include "platform/desktop/FontWarmUp.h"
#include "platform/desktop/QtTranslations.h"
#include "platform/desktop/StylePictures.h"

#include <QApplication>

int runTabulyn(int& argc, char* argv[], const std::function<void(QApplication&)>& beforeWindow)
{
    FontWarmUp fonts; // beside the display connection the application makes
    QApplication app(argc, argv);
    fonts.wait();
    if (beforeWindow)
        beforeWindow(app);
    loadAssets();
    // the menu stays in the window, where the operator looks for it, also on desktops that
    // would move it to a panel of theirs (asking them costs the start-up a bus connection)
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // neither the menu bar's overflow arrow nor the frames' picture loads the image plugins
    QApplication::setStyle(new DeferredIconStyle);
    StylePictures::preload();
    QtTranslations::install(); // Qt's own buttons and dialogs in the desktop's language
    QApplication::setApplicationName(QStringLiteral("Tabulyn"));
    QApplication::setWindowIcon(programIcon());
    Form1 form; // its load runs here, before the window is first shown
    wireCloseRequests(form);
    form.showMaximized();
    return app.exec();
}
