#pragma once

class PictureList;
class Worksheet;

// Whether a plain fill of the picture list would put another picture's path beside a row
// the operator has typed into: a row whose column A holds a path the fill would change and
// whose columns from C on hold anything. Only rows the fill writes are compared, and rows
// with nothing in column A have no picture yet to lose.
namespace TypedRowShift {

bool fillMovesTypedRows(const Worksheet& sheet, const PictureList& list);

} // namespace TypedRowShift
