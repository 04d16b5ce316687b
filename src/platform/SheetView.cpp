#include "platform/SheetView.h"

#include "platform/Workbook.h"

#include <QTableView>

// Placeholder until the grid lands: an empty table view.
SheetView::SheetView(Workbook* workbook, QWidget* parent)
    : QWidget(parent)
    , m_workbook(workbook)
    , m_grid(new QTableView(this))
{
}

SheetView::~SheetView() = default;

void SheetView::setSheetTabsVisible(bool) { }
void SheetView::setHorizontalScrollBarVisible(bool) { }
void SheetView::setVerticalScrollBarVisible(bool) { }
