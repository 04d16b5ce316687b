/*
 * Shows either a navigated picture file or a written HTML page of pictures inside a scroll area,
 * and makes every layout request its pictures from the shared PictureLoader. navigate and the
 * toolbar slots drive layOutFile; documentOpen, documentWrite and documentClose drive layOutPage.
 * Both layouts call supersede with the pane's owner, then request pictures and set m_pageSize and
 * the scroll ranges. The loader's ready signal reaches pictureReady, which matches keys, stores
 * the decoded picture, and repaints. Each Picture keeps its earlier decode, which is drawn scaled
 * until the new size arrives.
 */
#include "platform/pane/ViewerPane.h"

#include "platform/pane/PageToolbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// Limits on m_zoom as a multiple, from 1 % to 6400 %.
constexpr double MinimumZoom = 0.01;
constexpr double MaximumZoom = 64.0;

// The pane is a picture display inside a scrollable frame: the frame is a pane, its
// drawing area a graphic whose description says what it shows.
QAccessibleInterface* paneAccessible(const QString& className, QObject* object)
{
    // Installed as a QAccessible factory. It returns a Pane for the ViewerPane itself and a
    // Graphic for the viewport of a ViewerPane; any other object gets nullptr, so Qt's default
    // interfaces apply.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("ViewerPane"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (auto* pane = qobject_cast<ViewerPane*>(object->parent()); pane && pane->viewport() == widget)
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

// The sum is computed in 64 bits and then clamped, so a large delta cannot overflow int before it
// is bounded to the bar's range.
void moveBar(QScrollBar* bar, int delta)
{
    bar->setValue(int(std::clamp<qint64>(qint64(bar->value()) + delta, bar->minimum(), bar->maximum())));
}

} // namespace

// The toolbar is a child placed over the top viewport margin; resizeEvent positions it.
ViewerPane::ViewerPane(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_loader(PictureLoader::shared())
    , m_owner(PictureLoader::newOwner())
    , m_toolbar(new PageToolbar(this))
{
    PictureDecoder::raiseAllocationLimit();
    // The factory is installed once per process, however many panes are created.
    static const bool accessibleInstalled = (QAccessible::installFactory(paneAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setAccessibleName(QStringLiteral("图片查看窗格"));
    viewport()->setAccessibleName(QStringLiteral("图片"));

    // Both bars always there: the pane's client size, and so every percentage on the
    // page, does not depend on what the page holds.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Arrow keys and wheel steps move 30 pixels at a time.
    horizontalScrollBar()->setSingleStep(30);
    verticalScrollBar()->setSingleStep(30);
    // The viewport's white background shows around and between the pictures.
    QPalette white = viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(white);
    viewport()->setAutoFillBackground(true);

    m_toolbar->hide();
    // showPage clamps the page number, so stepping past either end does nothing.
    connect(m_toolbar, &PageToolbar::previousPage, this, [this] { showPage(m_page - 1); });
    connect(m_toolbar, &PageToolbar::nextPage, this, [this] { showPage(m_page + 1); });
    connect(m_toolbar, &PageToolbar::zoomIn, this, [this] { zoomBy(1.25); });
    connect(m_toolbar, &PageToolbar::zoomOut, this, [this] { zoomBy(1 / 1.25); });
    connect(m_toolbar, &PageToolbar::fit, this, &ViewerPane::fitToPane);
    connect(m_toolbar, &PageToolbar::actualSize, this, &ViewerPane::showActualSize);
    connect(&m_loader, &PictureLoader::ready, this, &ViewerPane::pictureReady);
    // A page laid out before a picture's size was known is laid out again once that size arrives.
    // remove returns true only for paths this layout waited for.
    connect(&m_loader, &PictureLoader::sizeKnown, this, [this](const QString& path) {
        if (m_content == Content::Page && m_sizesAwaited.remove(path)) {
            layOutPage();
            viewport()->update();
        }
    });
    announce();
}

ViewerPane::~ViewerPane()
{
    // Called with the pane's owner before the pane goes away.
    m_loader.supersede(m_owner);
}

// --- what the handlers call ---------------------------------------------------------

void ViewerPane::navigate(const QString& address)
{
    // Navigating always resets the page to the first one and the zoom to fit at 100 %.
    const QString trimmed = address.trimmed();
    m_file = Picture {};
    m_page = 0;
    m_fit = true;
    m_zoom = 1.0;
    // Only an empty address or "about:blank" (in any case) gives a blank pane.
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        setContent(Content::Blank);
    } else if (const QString path = HtmlPictureLayout::localPath(address); path.isEmpty()) {
        m_message = failureText(address, QStringLiteral("这个地址不是本地文件；本工具不访问网络。"));
        setContent(Content::Message);
    } else {
        // File mode sets content first, so the toolbar margin is in place before layOutFile
        // measures fileClientSize.
        m_file.path = path;
        setContent(Content::File);
        layOutFile();
    }
    // A new address is always shown from its top-left corner.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    announce();
    viewport()->update();
}

void ViewerPane::documentOpen()
{
    m_documentOpen = true;
    // Starts an empty buffer; the page shown so far stays until documentClose.
    m_written.clear();
}

// Text is only collected here; nothing is parsed or drawn until documentClose.
void ViewerPane::documentWrite(const QString& html)
{
    if (!m_documentOpen)
        documentOpen(); // as a browser does: writing opens a fresh document
    m_written += html;
}

void ViewerPane::documentClose()
{
    if (!m_documentOpen)
        return;
    m_documentOpen = false;
    // A close without a preceding open or write returns early above, so the shown page is kept.
    m_tags = HtmlPictureLayout::parse(m_written);
    m_file = Picture {};
    setContent(Content::Page);
    layOutPage();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    announce();
    viewport()->update();
}

// Scrolling is clamped to each bar's range, so the page cannot be moved past its edges.
void ViewerPane::scrollBy(int x, int y)
{
    moveBar(horizontalScrollBar(), x);
    moveBar(verticalScrollBar(), y);
}

void ViewerPane::zoomNavigated(const QString& address, double percent)
{
    // If another file (or no file) is shown, it navigates first, which resets the page to the
    // first.
    if (m_content != Content::File || m_file.path != HtmlPictureLayout::localPath(address))
        navigate(address);
    if (m_content != Content::File)
        return;
    m_fit = true;
    // Fit mode with a zoom: percent 150 gives 1.5 times the size that fits the pane, clamped to
    // 0.01–64.
    m_zoom = std::clamp(percent / 100.0, MinimumZoom, MaximumZoom);
    layOutFile();
    viewport()->update();
}

void ViewerPane::prefetchPage(const QString& html)
{
    const auto tags = HtmlPictureLayout::parse(html);
    bool sized = true;
    // Lays out against the current pane size without changing m_layout. Any picture whose size the
    // loader does not yet know makes sized false.
    const auto layout = HtmlPictureLayout::layOut(tags, pageClientSize(), [&](int i) {
        const auto size = m_loader.naturalSize(HtmlPictureLayout::localPath(tags[i].src));
        sized = sized && size;
        return size.value_or(QSize());
    });
    // Prefetching is skipped rather than decoding at a guessed size.
    if (!sized)
        return; // laid out once its sizes are read
    for (int i = 0; i < tags.size(); ++i) {
        const QString path = HtmlPictureLayout::localPath(tags[i].src);
        const QSize size = layout.images[i].content.size();
        // Tags that are not local files or that get no box are skipped; the others use the same
        // Stretch request at device pixels that layOutPage makes.
        if (!path.isEmpty() && !size.isEmpty())
            m_loader.prefetch({ path, 0, { PictureSizing::Mode::Stretch, devicePixels(size), 1.0 } });
    }
}

void ViewerPane::prefetchNavigate(const QString& address)
{
    const QString path = HtmlPictureLayout::localPath(address);
    // Uses the same Fit request a fresh navigate makes (page 0, zoom 1), so the decode can be
    // reused.
    if (!path.isEmpty())
        m_loader.prefetch({ path, 0, { PictureSizing::Mode::Fit, fileClientSize(), 1.0 } });
}

// --- the navigated file's own controls ------------------------------------------------

void ViewerPane::showPage(int page)
{
    // pageCount is 0 until the file is decoded, so the page buttons do nothing before then.
    if (m_content != Content::File || pageCount() == 0)
        return;
    // Requests outside the range are clamped; if the result is the page already shown, nothing
    // changes.
    const int wanted = std::clamp(page, 0, pageCount() - 1);
    if (wanted == m_page)
        return;
    m_page = wanted;
    layOutFile();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    m_toolbar->showPage(m_page, pageCount());
    announce();
    viewport()->update();
}

// Zooming leaves fit mode and scales from the size actually drawn.
void ViewerPane::zoomBy(double factor)
{
    if (m_content != Content::File)
        return;
    const SharedPicture& shown = m_file.decoded ? m_file.decoded : m_file.earlier;
    double scale = m_zoom;
    // The current scale is drawn width over natural width. Example: a 2000-pixel-wide page drawn
    // 800 wide is at 0.4, and zooming in gives 0.4 × 1.25 = 0.5 of its own size.
    if (shown && shown->naturalSize.width() > 0)
        scale = double(shown->drawnSize.width()) / shown->naturalSize.width();
    m_fit = false;
    m_zoom = std::clamp(scale * factor, MinimumZoom, MaximumZoom);
    layOutFile();
    viewport()->update();
}

// Fit at 100 % of the size that fits the pane; the zoom is kept even when no file is shown.
void ViewerPane::fitToPane()
{
    m_fit = true;
    m_zoom = 1.0;
    if (m_content == Content::File)
        layOutFile();
    viewport()->update();
}

// The file's own size, 1:1, without fitting to the pane.
void ViewerPane::showActualSize()
{
    m_fit = false;
    m_zoom = 1.0;
    if (m_content == Content::File)
        layOutFile();
    viewport()->update();
}

// --- layout ---------------------------------------------------------------------------

void ViewerPane::setContent(Content content)
{
    // Only a file shows the toolbar, and it takes a top viewport margin of its hinted height.
    m_content = content;
    const bool toolbar = content == Content::File;
    const int top = toolbar ? m_toolbar->sizeHint().height() : 0;
    if (viewportMargins().top() != top)
        setViewportMargins(0, top, 0, 0);
    m_toolbar->setVisible(toolbar);
    if (toolbar)
        m_toolbar->showPage(m_page, 0);
    // Leaving page mode drops the tags, pictures and layout, so pictureRects, message and
    // isComplete ignore them.
    if (content != Content::Page) {
        m_tags.clear();
        m_pictures.clear();
        m_layout = {};
    }
    // Blank and message panes get exactly the viewport size, so nothing scrolls.
    if (content == Content::Blank || content == Content::Message) {
        m_pageSize = viewport()->size();
        updateScrollRange();
    }
}

QSize ViewerPane::devicePixels(QSize size) const
{
    // on a high-density screen a page picture is decoded at the pixels it covers
    const qreal ratio = devicePixelRatioF();
    return ratio > 1 ? (QSizeF(size) * ratio).toSize() : size;
}

// Viewport plus the current top margin: the area under the toolbar as well, whether or not the
// toolbar is shown.
QSize ViewerPane::pageClientSize() const
{
    return viewport()->size() + QSize(0, viewportMargins().top());
}

// The area left under the toolbar's hinted height. It is the same whether or not the margin is
// currently set.
QSize ViewerPane::fileClientSize() const
{
    return pageClientSize() - QSize(0, m_toolbar->sizeHint().height());
}

PictureRequest ViewerPane::fileRequest(const QString& path, int page) const
{
    // Fit sizes relative to the area that fits the pane; Scale ignores the size and uses the zoom
    // over the file's own size.
    if (m_fit)
        return { path, page, { PictureSizing::Mode::Fit, fileClientSize(), m_zoom } };
    return { path, page, { PictureSizing::Mode::Scale, QSize(), m_zoom } };
}

void ViewerPane::request(Picture& picture, const PictureRequest& request)
{
    // What was drawn before is kept as `earlier` only while the new request has no decoded
    // picture, so it is drawn scaled until the new one arrives.
    SharedPicture shown = picture.decoded ? picture.decoded : picture.earlier;
    const PictureLoader::Ticket ticket = m_loader.request(request, m_owner);
    picture.key = ticket.key;
    picture.decoded = ticket.picture;
    picture.earlier = picture.decoded ? nullptr : shown;
}

void ViewerPane::layOutPage()
{
    const QSize client = pageClientSize();
    // Filled again by the size callback below, with each path whose natural size is not yet known.
    m_sizesAwaited.clear();
    // a size left open on the page is read on a worker; until then the picture takes
    // the size a browser gives a picture still loading
    m_layout = HtmlPictureLayout::layOut(m_tags, client, [this](int i) {
        const QString path = HtmlPictureLayout::localPath(m_tags[i].src);
        const auto size = m_loader.naturalSize(path);
        if (!size)
            m_sizesAwaited.insert(path);
        return size.value_or(QSize());
    });
    // The pane's owner is handed to supersede before this layout's requests are made.
    m_loader.supersede(m_owner);
    QVector<Picture> before = std::move(m_pictures);
    m_pictures = QVector<Picture>(m_tags.size());
    for (int i = 0; i < m_tags.size(); ++i) {
        Picture& picture = m_pictures[i];
        picture.path = HtmlPictureLayout::localPath(m_tags[i].src);
        // A picture at the same index with the same path keeps the previous decode to draw while
        // it is decoded at the new size.
        if (i < before.size() && before[i].path == picture.path)
            picture.earlier = before[i].decoded ? before[i].decoded : before[i].earlier;
        const QSize size = m_layout.images[i].content.size();
        // A picture with an empty src or one that is not a local file gets a problem and is never
        // requested; a box of zero size is not requested either.
        if (m_tags[i].src.trimmed().isEmpty())
            picture.problem = QStringLiteral("图片地址是空的。");
        else if (picture.path.isEmpty())
            picture.problem = QStringLiteral("这个地址不是本地文件；本工具不访问网络。");
        else if (!size.isEmpty())
            request(picture, { picture.path, 0, { PictureSizing::Mode::Stretch, devicePixels(size), 1.0 } });
        // For a problem picture the raw src is kept, so the failure text names what the page
        // actually gave.
        if (!picture.problem.isEmpty())
            picture.path = m_tags[i].src;
    }
    m_pageSize = m_layout.pageSize;
    updateScrollRange();
}

void ViewerPane::layOutFile()
{
    m_loader.supersede(m_owner);
    request(m_file, fileRequest(m_file.path, m_page));
    const SharedPicture& shown = m_file.decoded ? m_file.decoded : m_file.earlier;
    // The page is at least the client area, and larger when the shown picture is drawn larger, so
    // it can scroll; a failed picture adds nothing.
    m_pageSize = fileClientSize().expandedTo(shown && !shown->failed() ? shown->drawnSize : QSize());
    // A request answered from the loader at once gets the same follow-up that pictureReady gives
    // later.
    if (m_file.decoded)
        fileDecoded();
    updateScrollRange();
}

void ViewerPane::fileDecoded()
{
    const SharedPicture& shown = m_file.decoded;
    // A pageCount that is not positive is passed to the toolbar as −1. The next page is prefetched
    // only when it exists.
    m_toolbar->showPage(shown->page, shown->pageCount > 0 ? shown->pageCount : -1);
    // the operator reads a document page by page: the next one is decoded while this one is read
    if (shown->page + 1 < shown->pageCount)
        m_loader.prefetch(fileRequest(m_file.path, shown->page + 1));
}

void ViewerPane::updateScrollRange()
{
    const QSize client = viewport()->size();
    // The scroll range is the part of the page that does not fit the viewport, and a page step is
    // one viewport.
    horizontalScrollBar()->setRange(0, std::max(0, m_pageSize.width() - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_pageSize.height() - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void ViewerPane::pictureReady(const QString& key, const SharedPicture& decoded)
{
    bool changed = false;
    for (Picture& picture : m_pictures) {
        // Only pictures still waiting take the result, so a later ready signal for the same key
        // does not replace a decode already held.
        if (picture.key == key && !picture.decoded) {
            picture.decoded = decoded;
            picture.earlier = nullptr;
            changed = true;
        }
    }
    if (m_content == Content::File && m_file.key == key && !m_file.decoded) {
        m_file.decoded = decoded;
        m_file.earlier = nullptr;
        // The page shown follows what was decoded, and m_page takes that page's number.
        m_page = decoded->page;
        m_pageSize = fileClientSize().expandedTo(decoded->failed() ? QSize() : decoded->drawnSize);
        updateScrollRange();
        fileDecoded();
        changed = true;
    }
    if (changed) {
        announce();
        viewport()->update();
    }
}

void ViewerPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect area = contentsRect();
    m_toolbar->setGeometry(area.x(), area.y(), area.width(), m_toolbar->sizeHint().height());
    // Percent sizes follow the pane; the pictures are decoded afresh once it stops changing.
    static constexpr int Settle = 60;
    // One single-shot relayout timer is created on the first resize and found again by its object
    // name afterwards.
    auto* timer = findChild<QTimer*>(QStringLiteral("relayout"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("relayout"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] {
            if (m_content == Content::Page)
                layOutPage();
            else if (m_content == Content::File)
                layOutFile();
            else
                m_pageSize = viewport()->size();
            updateScrollRange();
            viewport()->update();
        });
    }
    // Restarting on every resize means the relayout runs 60 ms after the last size change; until
    // then the scroll range is refreshed with the old page size.
    timer->start(Settle);
    updateScrollRange();
}

void ViewerPane::scrollContentsBy(int, int)
{
    // paintEvent offsets by the scroll bar values itself, so a scroll only needs a full repaint
    // rather than moving viewport pixels.
    viewport()->update();
}
