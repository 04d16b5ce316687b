#pragma once

#include "platform/grid/Workbook.h"

#include <QHash>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

class QModelIndex;
class QTabBar;
class QTableView;
class QUndoStack;
class SheetGrid;
class SheetModel;
class Worksheet;

// The grid of a workbook: the active sheet's cells with row and column headers,
// optional sheet tabs and scroll bars, editing as in any spreadsheet. The view's current
// cell and the active sheet's active cell follow each other.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    // A view the operator rarely or never reaches lays out the sheet's million rows only
    // when it takes the focus or is painted; until then its grid shows no sheet. The view
    // a window opens on shows its first rows at once and lays out the others right after
    // its first paint, or sooner when the operator's keys, mouse or wheel or the active
    // cell reach for them, so the window is up before its row header has been built.
    enum class Showing { AtOnce, FirstRowsFirst, WhenFirstUsed };
    explicit SheetView(Workbook* workbook, QWidget* parent = nullptr, Showing showing = Showing::AtOnce);
    ~SheetView() override;

    Workbook* workbook() const { return m_workbook; }
    QTableView* grid() const;
    SheetModel* model() const { return m_model; }
    QTabBar* sheetTabs() const { return m_tabs; }
    // The operator's edits, deletes and pastes; program writes are not on it.
    QUndoStack* undoStack() const { return m_undo; }

    void setSheetTabsVisible(bool visible);
    void setHorizontalScrollBarVisible(bool visible);
    void setVerticalScrollBarVisible(bool visible);

    // Points to pixels of this view's screen, rounded.
    int horizontalPixels(double points) const;
    int verticalPixels(double points) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showActiveSheet();
    void rebuildTabs();
    void applySheetGeometry();
    // Shows the sheet with its default sizes; true when the headers were laid out afresh.
    bool showWithDefaultSizes(Worksheet* sheet);
    void followActiveCell();
    void onCurrentChanged(const QModelIndex& current);
    void placeChildren();
    void onSheetReset();
    void scrollToActiveCell();
    void showOnFirstUse();
    void showHeldRows();

    QPointer<Workbook> m_workbook; // a view may outlive the workbook it showed
    QUndoStack* m_undo;
    SheetModel* m_model;
    SheetGrid* m_grid;
    QTabBar* m_tabs;
    bool m_tabsVisible = true;
    bool m_following = false;
    bool m_reporting = false; // an extended selection is being reported at the same active cell
    bool m_rebuildingTabs = false;
    bool m_waitingForFirstUse = false;
    QMetaObject::Connection m_geometryConnection;
    std::vector<int> m_sizedColumns; // sections given a width of their own, to undo on a switch
    std::vector<int> m_sizedRows;
    QHash<const Worksheet*, QPoint> m_scrollPositions; // each sheet shows where it was left
};
