/*
 * Builds a workbook with the requested number of sheets and opens a SheetView on it at 800 by 500.
 * It shows and activates the view, gives the grid focus, then waits until the window is active.
 * The view is deleted with the struct, which cannot be copied.
 */
#pragma once

#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QTableView>
#include <QTest>

// A shown, focused view of a fresh workbook of the given number of sheets.
struct ShownSheetView
{
    Workbook book;
    SheetView* view = nullptr;
    QTableView* grid = nullptr;

    explicit ShownSheetView(int sheets)
    {
        for (int added = 1; added < sheets; ++added)
            book.add();
        view = new SheetView(&book);
        view->resize(800, 500);
        view->show();
        view->activateWindow();
        grid = view->grid();
        grid->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(view));
    }
    ~ShownSheetView() { delete view; }
    ShownSheetView(const ShownSheetView&) = delete;
    ShownSheetView& operator=(const ShownSheetView&) = delete;

    Worksheet* sheet() const { return book.activeSheet(); }
};
