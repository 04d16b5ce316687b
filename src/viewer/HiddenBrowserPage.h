#pragma once

#include <QString>

class ViewerControl;

// Command4's press: the covered second browser W1 is sent to "about:blank" and given a
// page naming the program folder's "003.pdf". Nothing of it can be seen; a failure is
// not reported.
namespace HiddenBrowserPage {

QString page(const QString& programFolder);
void show(ViewerControl& w1, const QString& programFolder);

} // namespace HiddenBrowserPage
