#pragma once

#include "viewer/ViewerStateBoxes.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QLineEdit;
class ViewerControl;
class Workbook;
struct SharedProcedures;

// The selection-change handler of the entry sheet: records the current row, shows the
// picture named in its column A, selects it in the picture list, runs the quick-entry
// expansion and shows "tt.jpg" on row 1, in that order. A failed step is not reported;
// it only ends its stage of the handler.
class CurrentRowDisplay
{
public:
    struct ViewerState : ViewerStateBoxes
    {
        QLineEdit* currentRow; // X001
        QAbstractButton* keepZoom; // Check2
    };

    CurrentRowDisplay(Workbook& sheet, ViewerControl& pane, const ViewerState& state,
        const QString& programFolder, std::function<void(const QString& shownPath)> listSync,
        const SharedProcedures& procedures);

    // Runs on every move of the entry sheet's current cell.
    void selectionChanged();

    // Rows above and below the current one whose pictures are decoded ahead.
    static constexpr int PrefetchRows[] = { 1, -1, 2 };

private:
    void recordDisplayAndSync();
    void display(int row);
    void prefetchAround(int row);

    Workbook& m_sheet;
    ViewerControl& m_pane;
    ViewerState m_state;
    QString m_programFolder;
    std::function<void(const QString&)> m_listSync;
    const SharedProcedures& m_procedures;
};
