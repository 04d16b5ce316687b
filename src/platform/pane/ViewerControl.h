#pragma once

#include <QString>

// What the handlers call on a viewer pane; tests hand them a fake. Every call may throw
// ComponentError when the pane cannot carry it out.
class ViewerControl
{
public:
    virtual ~ViewerControl() = default;

    // Returns at once; the pane then shows the address (a local file, or "about:blank").
    virtual void navigate(const QString& address) = 0;
    virtual void documentOpen() = 0;
    virtual void documentWrite(const QString& html) = 0;
    // The written page is laid out when this returns, so a scroll right after acts on it.
    virtual void documentClose() = 0;
    // Whole pixels, right and down positive, as far as the page reaches.
    virtual void scrollBy(int x, int y) = 0;

    // A zoom step on a file that is navigated to (a TIFF or PDF): shows it at `percent`
    // of the size that fits the pane.
    virtual void zoomNavigated(const QString& address, double percent) = 0;

    // Decode ahead what a page or navigation would show, so it appears without waiting.
    // Never throws and changes nothing that is shown.
    virtual void prefetchPage(const QString& html) = 0;
    virtual void prefetchNavigate(const QString& address) = 0;
};
