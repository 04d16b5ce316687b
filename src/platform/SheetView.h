#pragma once

#include <QWidget>

class QTableView;
class Workbook;

// The grid of a workbook: the active sheet's cells with row and column headers,
// optional sheet tabs and scroll bars, editing as in any spreadsheet.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    explicit SheetView(Workbook* workbook, QWidget* parent = nullptr);
    ~SheetView() override;

    Workbook* workbook() const { return m_workbook; }
    QTableView* grid() const { return m_grid; }

    void setSheetTabsVisible(bool visible);
    void setHorizontalScrollBarVisible(bool visible);
    void setVerticalScrollBarVisible(bool visible);

private:
    Workbook* m_workbook;
    QTableView* m_grid;
};
