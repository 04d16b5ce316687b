#include "viewer/HiddenBrowserPage.h"

#include "platform/pane/ViewerControl.h"
#include "viewer/PicturePage.h"

namespace HiddenBrowserPage {

QString page(const QString& programFolder)
{
    // escaped like every picture page, so a folder name with an apostrophe stays whole
    return PicturePage::fullPane(programFolder + QStringLiteral("/003.pdf"));
}

void show(ViewerControl& w1, const QString& programFolder)
{
    try {
        w1.navigate(QStringLiteral("about:blank"));
        w1.documentOpen();
        w1.documentWrite(page(programFolder));
        w1.documentClose();
    } catch (...) { }
}

} // namespace HiddenBrowserPage
