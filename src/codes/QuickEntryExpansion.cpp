#include "codes/QuickEntryExpansion.h"

#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

#include <array>

namespace QuickEntryExpansion {

bool run(Workbook& entrySheet, const CodeTableSource& codeTable)
{
    try {
        Worksheet& sheet = *entrySheet.activeSheet();
        const int r = sheet.activeRow();
        const int c = sheet.activeColumn();
        // row 1 has nothing above and column A nothing to the left: nothing is expanded
        // there, and the table is not even loaded
        if (r <= 1 || c <= 1)
            return false;
        struct Neighbour
        {
            int row, column;
            CellValue value;
        };
        std::array<Neighbour, 4> neighbours { { { r - 1, c, {} }, { r + 1, c, {} }, { r, c - 1, {} },
            { r, c + 1, {} } } };
        for (Neighbour& n : neighbours)
            n.value = sheet.cell(n.row, n.column); // past the sheet's edge this throws and ends it

        const Worksheet& table = codeTable();
        const int rows = table.usedRange().rowCount;
        for (int k = 2; k <= rows; ++k) {
            const CellValue code = table.cell(k, 2);
            if (code.isEmpty()) // our choice: an empty code never matches, not even an empty cell
                continue;
            for (const Neighbour& n : neighbours) {
                if (n.value == code) {
                    sheet.setCell(n.row, n.column, table.cell(k, 3));
                    return true;
                }
            }
        }
    } catch (const ComponentError&) {
        // nothing is reported; the handler goes on with its next step
    }
    return false;
}

} // namespace QuickEntryExpansion
