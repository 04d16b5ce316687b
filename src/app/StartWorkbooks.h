#pragma once

#include <memory>

class SheetView;
class Workbook;

// The workbooks the window's two grids start from at every start of the tool.

// The entry sheet: "Sheet1" to "Sheet3", "Sheet1" active at H4, its column A 55.5 points wide.
std::unique_ptr<Workbook> makeEntryWorkbook();
// Sheet tabs and both scroll bars shown.
void showEntrySheetParts(SheetView* view);

// The scratch sheet: "Sheet1" to "Sheet3"; on "Sheet1" column B 87.75 points wide and
// rows 1 to 3 11.25, 10.5 and 12 points high.
std::unique_ptr<Workbook> makeScratchWorkbook();
// Sheet tabs and both scroll bars hidden.
void showScratchSheetParts(SheetView* view);
