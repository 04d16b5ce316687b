/*
 * Resets a workbook to three sheets and writes the code table headings into Sheet1.
 */
#include "codes/CodeTableStartWorkbook.h"

#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

namespace CodeTableStartWorkbook {

void fill(Workbook& book)
{
    // Removes the last sheet each time until one is left. Sheets are numbered from 1.
    while (book.count() > 1)
        book.remove(book.count());
    book.rename(1, QStringLiteral("Sheet1"));
    book.add(QStringLiteral("Sheet2"));
    book.add(QStringLiteral("Sheet3"));
    book.setActiveSheet(1);
    Worksheet* table = book.sheet(1);
    // Drops cells left over from earlier use before the headings are written.
    table->clear();
    table->setCell(1, 1, CellValue::text(QStringLiteral("序号")));
    table->setCell(1, 2, CellValue::text(QStringLiteral("代码")));
    table->setCell(1, 3, CellValue::text(QStringLiteral("含义")));
    table->setColumnWidth(3, 160.5);
    table->setActiveCell(9, 3);
}

} // namespace CodeTableStartWorkbook
