#pragma once

#include <QWidget>

// The viewer pane: shows a navigated picture file (multi-page TIFF and PDF with a page
// toolbar) or an HTML page of img tags written into its document, and scrolls it.
// The document calls throw ComponentError when they cannot be carried out.
class ViewerPane : public QWidget
{
    Q_OBJECT
public:
    explicit ViewerPane(QWidget* parent = nullptr);
    ~ViewerPane() override;

    // Returns at once; the pane then shows the address (a local file, or "about:blank").
    void navigate(const QString& address);
    void documentOpen();
    void documentWrite(const QString& html);
    // The written page is laid out when this returns.
    void documentClose();
    void scrollBy(int x, int y);
};
