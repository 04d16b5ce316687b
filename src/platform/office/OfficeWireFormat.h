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

std::string escape(const std::string& field);
std::vector<std::string> splitFields(const std::string& line);
std::string encodeCell(const Cell& cell);
bool decodeCell(const std::string& field, Cell& cell);
bool parseInt(const std::string& field, int& value);

} // namespace wire
