#pragma once

#include "platform/grid/Worksheet.h"

class QFontMetricsF;

namespace ColumnFit {

// Widens the columns a pasted range reaches that still have the sheet's default width, so that
// the widest number shown through a format (a date, an amount with separators) fits, as a
// spreadsheet does when a date lands in a narrow column; a column with a width of its own
// keeps it. The metrics are those of the grid's cell font; widths are kept in points.
void widenForFormattedNumbers(
    Worksheet& sheet, int left, const CellBlock& cells, const QFontMetricsF& metrics);

} // namespace ColumnFit
