#include "platform/grid/SheetView.h"

#include "platform/grid/CellFont.h"
#include "platform/grid/SheetEditCommand.h"
#include "platform/grid/SheetGrid.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/Workbook.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <QUndoStack>
#include <cmath>
#include <functional>

namespace {
// The sheet's rows are only a little longer in coming than the tallest screen's worth.
constexpr int FirstRows = 1024;

// Calls back once: right after the grid's first paint, or at once on the first of the given
// events reaching the grid, its cells or its scroll bars.
class FirstUse : public QObject
{
public:
    FirstUse(QAbstractScrollArea* grid, std::initializer_list<QEvent::Type> atOnce, std::function<void()> use)
        : QObject(grid)
        , m_atOnce(atOnce)
        , m_use(std::move(use))
    {
        for (QObject* part : { static_cast<QObject*>(grid), static_cast<QObject*>(grid->viewport()),
                 static_cast<QObject*>(grid->verticalScrollBar()),
                 static_cast<QObject*>(grid->horizontalScrollBar()) })
            part->installEventFilter(this);
        m_viewport = grid->viewport();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_atOnce.contains(event->type())) {
            use();
        } else if (event->type() == QEvent::Paint && watched == m_viewport) {
            // not in the middle of a paint: it is done right after it
            QMetaObject::invokeMethod(
                this, [this] { use(); }, Qt::QueuedConnection);
            watched->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void use()
    {
        if (m_used)
            return;
        m_used = true;
        m_use();
        deleteLater();
    }

    QList<QEvent::Type> m_atOnce;
    std::function<void()> m_use;
    QObject* m_viewport = nullptr;
    bool m_used = false;
};
} // namespace

SheetView::SheetView(Workbook* workbook, QWidget* parent, Showing showing)
    : QWidget(parent)
    , m_workbook(workbook)
    , m_undo(new QUndoStack(this))
    , m_model(new SheetModel(this))
    , m_grid(new SheetGrid(m_model, m_undo, this))
    , m_tabs(new QTabBar(this))
{
    setAccessibleName(QStringLiteral("工作表"));
    m_grid->setAccessibleName(QStringLiteral("单元格"));
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setAccessibleName(QStringLiteral("工作表标签"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_model->setUndoStack(m_undo);
    setFocusProxy(m_grid);

    m_grid->setFont(cellFont());
    for (QHeaderView* header : { m_grid->horizontalHeader(), m_grid->verticalHeader() }) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Interactive);
    }
    setHorizontalScrollBarVisible(true);
    setVerticalScrollBarVisible(true);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { onCurrentChanged(current); });
    // extending a selection raises the selection-change event with the unchanged active cell
    connect(m_grid, &SheetGrid::selectionExtended, this, [this] {
        Worksheet* sheet = m_model->sheet();
        if (!sheet)
            return;
        m_reporting = true;
        sheet->setActiveCell(sheet->activeRow(), sheet->activeColumn());
        m_reporting = false;
    });
    // texts run on over their empty neighbours, so a change or a sideways scroll repaints it all
    connect(m_model, &QAbstractItemModel::dataChanged, m_grid->viewport(), qOverload<>(&QWidget::update));
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_grid->viewport(),
        qOverload<>(&QWidget::update));
    // a reset empties the view's current cell; the sheet still knows it
    connect(m_model, &QAbstractItemModel::modelReset, this, &SheetView::followActiveCell);
    connect(m_workbook, &Workbook::selectionChanged, this, &SheetView::followActiveCell);
    connect(m_workbook, &Workbook::activeSheetChanged, this, &SheetView::showActiveSheet);
    connect(m_workbook, &Workbook::sheetsChanged, this, &SheetView::rebuildTabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_workbook && !m_rebuildingTabs && index >= 0 && index + 1 != m_workbook->activeIndex())
            m_workbook->setActiveSheet(index + 1);
    });

    // an undo shows the sheet and the cells it changes, as the operator left them
    connect(m_grid, &SheetGrid::replaying, this, [this](Worksheet* sheet, int row, int column) {
        if (const int index = m_workbook ? m_workbook->indexOf(sheet) : 0) {
            m_workbook->setActiveSheet(index);
            if (sheet->activeRow() != row || sheet->activeColumn() != column)
                sheet->setActiveCell(row, column);
        }
    });

    rebuildTabs();
    m_waitingForFirstUse = showing == Showing::WhenFirstUsed;
    if (m_waitingForFirstUse)
        new FirstUse(m_grid, { QEvent::FocusIn }, [this] { showOnFirstUse(); });
    if (showing == Showing::FirstRowsFirst) {
        m_model->holdRows(FirstRows);
        new FirstUse(m_grid,
            { QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::InputMethod, QEvent::MouseButtonPress,
                QEvent::MouseButtonDblClick, QEvent::Wheel, QEvent::DragEnter, QEvent::Drop },
            [this] { showHeldRows(); });
    }
    showActiveSheet();
}

void SheetView::showHeldRows()
{
    if (!m_model->heldRows())
        return;
    m_model->releaseRows();
    applySheetGeometry(); // heights given to rows that were held back
}

void SheetView::showOnFirstUse()
{
    if (!m_waitingForFirstUse)
        return;
    m_waitingForFirstUse = false;
    showActiveSheet();
    m_grid->viewport()->update();
}

SheetView::~SheetView() = default;

QTableView* SheetView::grid() const
{
    return m_grid;
}

void SheetView::setSheetTabsVisible(bool visible)
{
    m_tabsVisible = visible;
    m_tabs->setVisible(visible);
    placeChildren();
}

void SheetView::setHorizontalScrollBarVisible(bool visible)
{
    m_grid->setHorizontalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void SheetView::setVerticalScrollBarVisible(bool visible)
{
    m_grid->setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int SheetView::horizontalPixels(double points) const
{
    return std::max(0, int(std::lround(points * logicalDpiX() / 72.0)));
}

int SheetView::verticalPixels(double points) const
{
    return std::max(0, int(std::lround(points * logicalDpiY() / 72.0)));
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void SheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scrollToActiveCell(); // only now does the grid know how much of the sheet it shows
}

void SheetView::placeChildren()
{
    const int tabHeight = m_tabsVisible ? m_tabs->sizeHint().height() : 0;
    m_grid->setGeometry(0, 0, width(), std::max(0, height() - tabHeight));
    if (m_tabsVisible)
        m_tabs->setGeometry(0, height() - tabHeight, width(), tabHeight);
}

void SheetView::rebuildTabs()
{
    // a program's reshaping of a sheet (clearing, inserting a column, a bulk fill) moves cells
    // under the operator's history, so that history ends there, as after any program run
    for (int i = 1; i <= m_workbook->count(); ++i)
        connect(m_workbook->sheet(i), &Worksheet::contentReset, this, &SheetView::onSheetReset,
            Qt::UniqueConnection);
    m_rebuildingTabs = true;
    while (m_tabs->count() > m_workbook->count())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 1; i <= m_workbook->count(); ++i) {
        const QString name = m_workbook->sheet(i)->name();
        if (i > m_tabs->count())
            m_tabs->addTab(name);
        else
            m_tabs->setTabText(i - 1, name);
    }
    m_tabs->setCurrentIndex(m_workbook->activeIndex() - 1);
    m_rebuildingTabs = false;
    m_scrollPositions.removeIf([this](auto entry) { return m_workbook->indexOf(entry.key()) == 0; });
}

void SheetView::onSheetReset()
{
    if (!SheetEditCommand::applying())
        m_undo->clear();
}

void SheetView::showActiveSheet()
{
    Worksheet* sheet = m_workbook->activeSheet();
    if (sheet != m_model->sheet() && !m_waitingForFirstUse) {
        m_grid->commitOpenEditor(); // typing lands on the sheet it was meant for
        if (Worksheet* previous = m_model->sheet())
            m_scrollPositions.insert(previous,
                QPoint(m_grid->horizontalScrollBar()->value(), m_grid->verticalScrollBar()->value()));
        disconnect(m_geometryConnection);
        showWithDefaultSizes(sheet);
        m_geometryConnection
            = connect(sheet, &Worksheet::geometryChanged, this, &SheetView::applySheetGeometry);
        applySheetGeometry();
        const QPoint scrolled = m_scrollPositions.value(sheet);
        m_grid->horizontalScrollBar()->setValue(scrolled.x());
        m_grid->verticalScrollBar()->setValue(scrolled.y());
    }
    m_rebuildingTabs = true;
    m_tabs->setCurrentIndex(m_workbook->activeIndex() - 1);
    m_rebuildingTabs = false;
    followActiveCell();
}

void SheetView::applySheetGeometry()
{
    Worksheet* sheet = m_model->sheet();
    if (!sheet)
        return;
    QHeaderView* columns = m_grid->horizontalHeader();
    QHeaderView* rows = m_grid->verticalHeader();
    const QPoint scrolled(m_grid->horizontalScrollBar()->value(), m_grid->verticalScrollBar()->value());
    if (showWithDefaultSizes(sheet)) {
        m_grid->horizontalScrollBar()->setValue(scrolled.x());
        m_grid->verticalScrollBar()->setValue(scrolled.y());
    }
    const int columnWidth = columns->defaultSectionSize();
    const int rowHeight = rows->defaultSectionSize();
    for (int c : m_sizedColumns)
        columns->resizeSection(c - 1, columnWidth);
    for (int r : m_sizedRows)
        rows->resizeSection(r - 1, rowHeight);
    m_sizedColumns.clear();
    m_sizedRows.clear();
    for (const auto& [column, points] : sheet->columnWidths()) {
        columns->resizeSection(column - 1, horizontalPixels(points));
        m_sizedColumns.push_back(column);
    }
    for (const auto& [row, points] : sheet->rowHeights()) {
        rows->resizeSection(row - 1, verticalPixels(points));
        m_sizedRows.push_back(row);
    }
}

bool SheetView::showWithDefaultSizes(Worksheet* sheet)
{
    QHeaderView* columns = m_grid->horizontalHeader();
    QHeaderView* rows = m_grid->verticalHeader();
    // as the headers keep it, so that an unchanged default is seen as such
    const int columnWidth
        = std::max(columns->minimumSectionSize(), horizontalPixels(sheet->defaultColumnWidth()));
    const int rowHeight = std::max(rows->minimumSectionSize(), verticalPixels(sheet->defaultRowHeight()));
    const bool changed
        = columns->defaultSectionSize() != columnWidth || rows->defaultSectionSize() != rowHeight;
    if (changed) {
        // a new default resizes and announces every laid-out section one by one, a million
        // rows of them: the headers take it while the model shows no sheet, then lay out afresh
        m_model->setSheet(nullptr);
        columns->setDefaultSectionSize(columnWidth);
        rows->setDefaultSectionSize(rowHeight);
        m_sizedColumns.clear();
        m_sizedRows.clear();
    }
    m_model->setSheet(sheet);
    return changed;
}

void SheetView::followActiveCell()
{
    Worksheet* sheet = m_model->sheet();
    if (!sheet || !m_workbook || sheet != m_workbook->activeSheet())
        return;
    if (m_model->heldRows() && sheet->activeRow() > m_model->heldRows())
        showHeldRows();
    const QModelIndex target = m_model->index(sheet->activeRow() - 1, sheet->activeColumn() - 1);
    if (m_grid->currentIndex() != target) {
        m_following = true;
        m_grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        m_following = false;
    } else if (m_reporting) {
        return; // the moving end of the selection stays in view, not the active cell
    }
    scrollToActiveCell();
}

void SheetView::scrollToActiveCell()
{
    if (m_grid->isVisible() && m_grid->currentIndex().isValid())
        m_grid->scrollTo(m_grid->currentIndex());
}

void SheetView::onCurrentChanged(const QModelIndex& current)
{
    Worksheet* sheet = m_model->sheet();
    if (m_following || !current.isValid() || !sheet)
        return;
    if (sheet->activeRow() != current.row() + 1 || sheet->activeColumn() != current.column() + 1)
        sheet->setActiveCell(current.row() + 1, current.column() + 1);
}
