/*
 * Holds the steps shared by the two workbook commands: reading a worksheet's used range onto the
 * clipboard, running a step whose failure is ignored, and opening the chosen workbook while
 * growing the target to match. openAndMakeRoom comes before the per-sheet copy steps.
 */
#include "workbooks/SheetTransfer.h"

#include "platform/grid/CellClipboard.h"
#include "platform/grid/Workbook.h"
#include "platform/office/OfficeApplication.h"
#include "platform/office/OfficeError.h"
#include "workbooks/CopyInReport.h"

#include <exception>

namespace SheetTransfer {

void copyUsedRange(OfficeApplication& app, int sheet)
{
    // The used range gives origin and size, so one bulk read covers only cells in use.
    const UsedRange range = app.usedRange(sheet);
    CellClipboard::put(
        app.readRange(sheet, range.firstRow, range.firstColumn, range.rowCount, range.columnCount));
}

bool attempt(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        // a huge range may also fail for want of memory: skipped like any other failure
        return false;
    }
}

QString openAndMakeRoom(OfficeApplication& app, const QString& path, Workbook& target)
{
    int sheets = 0;
    try {
        app.open(path);
        sheets = app.worksheetCount();
    } catch (const OfficeError& e) {
        if (e.kind() == OfficeError::Kind::Damaged)
            return CopyInReport::damaged(path);
        return CopyInReport::officeStopped(path, QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        return CopyInReport::cannotOpen(path, QString::fromStdString(e.what()));
    }
    try {
        // The target keeps its first three worksheets. A workbook of 5 sheets adds 2 (k = 4 and
        // 5), and one of 3 or fewer adds none.
        for (int k = 4; k <= sheets; ++k)
            target.add();
    } catch (const std::exception& e) {
        return CopyInReport::cannotChangeSheets(QString::fromStdString(e.what()));
    }
    return {};
}

} // namespace SheetTransfer
