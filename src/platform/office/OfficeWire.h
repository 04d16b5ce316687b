#pragma once

#include "platform/grid/CellValue.h"

#include <QByteArray>
#include <QList>

// The tool's side of the line protocol spoken with the office helper: one message a
// line, fields separated by tabs, backslash, tab, CR and LF escaped inside a field.
// A cell is "" when empty, "n" and a number in its shortest exact form, or "s" and a
// text in UTF-8, so typed values cross exactly.
namespace OfficeWire {

QByteArray escape(const QByteArray& field);
QList<QByteArray> splitFields(const QByteArray& line);
QByteArray encodeCell(const CellValue& cell);
// False when the field is not a cell.
bool decodeCell(const QByteArray& field, CellValue& cell);

} // namespace OfficeWire
