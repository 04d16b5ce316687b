#pragma once

#include "platform/pane/HtmlPictureLayout.h"
#include "platform/pane/PictureLoader.h"
#include "platform/pane/ViewerControl.h"

#include <QAbstractScrollArea>
#include <QSet>

class PageToolbar;

// The viewer pane: shows a navigated picture file (multi-page TIFF and PDF with a page
// toolbar) or an HTML page of img tags written into its document, and scrolls it.
// Decoding runs off the user-interface thread; what is not decoded yet is painted
// as soon as it is. A file that cannot be shown gets a message in the pane.
class ViewerPane : public QAbstractScrollArea, public ViewerControl
{
    Q_OBJECT
public:
    explicit ViewerPane(QWidget* parent = nullptr);
    ~ViewerPane() override;

    void navigate(const QString& address) override;
    void documentOpen() override;
    void documentWrite(const QString& html) override;
    void documentClose() override;
    void scrollBy(int x, int y) override;
    void zoomNavigated(const QString& address, double percent) override;
    void prefetchPage(const QString& html) override;
    void prefetchNavigate(const QString& address) override;

    enum class Content { Blank, Page, File, Message };
    Content content() const { return m_content; }
    // The navigated file, or the page's first picture.
    QString shownPath() const;
    // What the pane says instead of a picture; empty when it shows one.
    QString message() const;
    // In words, for assistive technology.
    QString description() const;
    int page() const { return m_page; }
    int pageCount() const;
    QSize pageSize() const { return m_pageSize; }
    QPoint scrollPosition() const;
    // Where each picture of a written page lies on the page.
    QVector<QRect> pictureRects() const;
    // Where the navigated file's picture lies on the page.
    QRect fileRect() const;
    // Everything shown has been decoded (or has failed).
    bool isComplete() const;
    PictureLoader& loader() { return m_loader; }

    PageToolbar* toolbar() const { return m_toolbar; }
    void showPage(int page);
    void zoomBy(double factor);
    void fitToPane();
    void showActualSize();

signals:
    // A paint has drawn everything the pane shows, decoded.
    void contentPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Picture
    {
        QString path;
        QString key;
        QString problem; // the path cannot be fetched at all
        SharedPicture decoded;
        SharedPicture earlier; // drawn scaled while the new size decodes
    };

    static QString failureText(const QString& path, const QString& reason);
    void setContent(Content content);
    void layOutPage();
    void layOutFile();
    void request(Picture& picture, const PictureRequest& request);
    void pictureReady(const QString& key, const SharedPicture& decoded);
    void fileDecoded();
    void updateScrollRange();
    QSize pageClientSize() const;
    QSize devicePixels(QSize size) const;
    QSize fileClientSize() const;
    PictureRequest fileRequest(const QString& path, int page) const;
    void paintPicture(QPainter& painter, const QRect& target, const Picture& picture, const QRect& visible);
    void paintMessage(QPainter& painter, const QRect& area, const QString& text);
    void announce();

    PictureLoader& m_loader; // shared by every pane of the program
    const PictureLoader::Owner m_owner;
    PageToolbar* m_toolbar;
    Content m_content = Content::Blank;
    QString m_message;

    // a written page
    bool m_documentOpen = false;
    QString m_written;
    QVector<HtmlPictureLayout::ImageTag> m_tags;
    HtmlPictureLayout::PageLayout m_layout;
    QVector<Picture> m_pictures;
    QSet<QString> m_sizesAwaited; // pictures laid out before their size was read

    // a navigated file
    Picture m_file;
    int m_page = 0;
    bool m_fit = true; // zoom relative to the size that fits the pane ...
    double m_zoom = 1.0; // ... or, when not, to the file's own size
    QSize m_pageSize;
};
