#pragma once

class Workbook;

// The workbook the code table sheet starts from each time its window is loaded:
// "Sheet1" to "Sheet3", "Sheet1" active at C9, headings in its row 1, column C wide.
namespace CodeTableStartWorkbook {
void fill(Workbook& book);
}
