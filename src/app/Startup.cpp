#include "app/Startup.h"

#include "app/Assets.h"
#include "app/CloseRequests.h"
#include "app/Form1.h"
#include "platform/desktop/DeferredIconStyle.h"
#include "platform/desktop/QtTranslations.h"
#include "platform/desktop/StylePictures.h"

#include <QApplication>
#include <QIcon>

int runTabulyn(QApplication& app)
{
    loadAssets();
    // neither the menu bar's overflow arrow nor the frames' picture loads the image plugins
    QApplication::setStyle(new DeferredIconStyle);
    StylePictures::preload();
    QtTranslations::install(); // Qt's own buttons and dialogs in the desktop's language
    QApplication::setApplicationName(QStringLiteral("Tabulyn"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumpix.svg")));
    Form1 form; // its load runs here, before the window is first shown
    wireCloseRequests(form);
    form.showMaximized();
    return app.exec();
}
