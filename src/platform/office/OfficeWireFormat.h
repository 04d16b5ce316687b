#pragma once

#include <string>
#include <vector>

// The line protocol spoken between OfficeClient and the office helper, in plain C++ so
// that the helper, which links no Qt, and the tool share one codec: one message a line,
// fields separated by tabs, with backslash, tab, CR and LF escaped inside a field.
// A cell is "" when empty, "n" and the number's shortest exact form, or "s" and the text.
namespace wire {

struct Cell
{
    enum class Kind { Empty, Number, Text } kind = Kind::Empty;
    double number = 0;
    std::string text; // UTF-8
};

// A number format and the cells that use it, in rows and columns counted from 1 within the
// range read: on the wire its code, its type as the office names it, and then the top,
// left, bottom and right of each rectangle.
struct FormatRanges
{
    std::string code; // UTF-8
    int type = 0;
    std::vector<int> rectangles; // top, left, bottom, right, top, left, ...
};

std::string encodeFormat(const FormatRanges& format);
bool decodeFormat(const std::vector<std::string>& fields, FormatRanges& format);

std::string escape(const std::string& field);
std::vector<std::string> splitFields(const std::string& line);
std::string encodeCell(const Cell& cell);
bool decodeCell(const std::string& field, Cell& cell);
bool parseInt(const std::string& field, int& value);

} // namespace wire
