#pragma once

#include <functional>

class Workbook;
class Worksheet;

// Step 4 of the entry sheet's selection-change handler: a code in one of the four cells
// next to the current cell is replaced by its meaning from the code table.
namespace QuickEntryExpansion {

// Gives the code table sheet (codes in B, meanings in C, from row 2), loading it when
// needed; asked for only once a neighbour could be expanded.
using CodeTableSource = std::function<const Worksheet&()>;

// Returns true when a cell was replaced. Never throws: a failing read or write ends it.
bool run(Workbook& entrySheet, const CodeTableSource& codeTable);

} // namespace QuickEntryExpansion
