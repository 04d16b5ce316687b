#include "app/StartWorkbooks.h"

#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QScrollBar>
#include <QTableView>

namespace {
// A new workbook already holds "Sheet1"; the default widths and heights are the model's own.
std::unique_ptr<Workbook> threeEmptySheets()
{
    auto book = std::make_unique<Workbook>();
    book->add(QStringLiteral("Sheet2"));
    book->add(QStringLiteral("Sheet3"));
    book->setActiveSheet(1);
    return book;
}

void showSheetParts(SheetView* view, bool visible)
{
    view->setSheetTabsVisible(visible);
    view->setHorizontalScrollBarVisible(visible);
    view->setVerticalScrollBarVisible(visible);
    // A stored workbook opens scrolled to its top left corner, whatever size the view had
    // while it was being built.
    view->grid()->horizontalScrollBar()->setValue(0);
    view->grid()->verticalScrollBar()->setValue(0);
}
} // namespace

std::unique_ptr<Workbook> makeEntryWorkbook()
{
    auto book = threeEmptySheets();
    Worksheet* first = book->sheet(1);
    first->setColumnWidth(1, 55.5);
    first->setActiveCell(4, 8);
    return book;
}

void showEntrySheetParts(SheetView* view)
{
    showSheetParts(view, true);
}

std::unique_ptr<Workbook> makeScratchWorkbook()
{
    auto book = threeEmptySheets();
    Worksheet* first = book->sheet(1);
    first->setColumnWidth(2, 87.75);
    first->setRowHeight(1, 11.25);
    first->setRowHeight(2, 10.5);
    first->setRowHeight(3, 12);
    return book;
}

void showScratchSheetParts(SheetView* view)
{
    showSheetParts(view, false);
}
