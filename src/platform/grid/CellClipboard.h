#pragma once

#include "platform/grid/Worksheet.h"

class QMimeData;

// The system clipboard for cell ranges. Ranges this tool copies carry their typed cells and
// number formats exactly (a MIME type of our own) beside tab-separated text of what the
// cells show, for other programs; a paste takes either, preferring our own.
namespace CellClipboard {

inline constexpr char MimeType[] = "application/x-vellumpix-cells";

QMimeData* toMimeData(const CellBlock& cells);
// False when the data holds neither our cells nor text.
bool fromMimeData(const QMimeData* data, CellBlock& cells);

QString toTabSeparated(const CellBlock& cells);
CellBlock fromTabSeparated(const QString& text);

void put(const CellBlock& cells);
bool read(CellBlock& cells);
void clear();
// Places the clipboard's range with its top-left cell at (row, column), widening columns of
// the default width where a formatted number would not fit; throws ComponentError when the
// clipboard holds nothing to paste.
void pasteInto(Worksheet& sheet, int row, int column);

} // namespace CellClipboard
