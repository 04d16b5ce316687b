#include "workbooks/SheetTransfer.h"

#include "platform/CellClipboard.h"
#include "platform/OfficeApplication.h"

#include <exception>

namespace SheetTransfer {

void copyUsedRange(OfficeApplication& app, int sheet)
{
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

} // namespace SheetTransfer
