#pragma once

#include <QString>

// The one-tag page the viewer pane is given for a picture of a row.
namespace PicturePage {

// The path as it goes into the page: ampersands and apostrophes as character
// references, so the src value ends where the page ends it.
QString escapedPath(const QString& path);

// "<img border='0' src='P' width='Z%' height='Z%'>", the zoom text taken as it stands.
QString zoomed(const QString& path, const QString& zoomText);

// "<img border='0' src='P' width='100%' height='100%'>": the picture fills the pane.
QString fullPane(const QString& path);

// A path holding ".tif" or ".pdf" (case-sensitive, anywhere) is navigated to, not
// written into a page.
bool isNavigated(const QString& path);

} // namespace PicturePage
