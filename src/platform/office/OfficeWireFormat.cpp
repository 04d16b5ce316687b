/*
 * Encodes and decodes the tab-separated line protocol in plain C++: escape and splitFields turn
 * fields into one line and back, while the cell and format codecs build and read single fields.
 * Decoders reset their output first and return false on anything they do not fully parse.
 */
#include "platform/office/OfficeWireFormat.h"

#include <charconv>

namespace wire {

// Example: a field "a<TAB>b\" becomes the six characters a, \, t, b, \, \.
std::string escape(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// An empty line still yields one empty field. An escape other than t, n or r keeps the escaped
// character, so "\x" reads as "x"; a backslash at the very end is kept as it is.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string encodeCell(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Number: {
        char buf[64];
        // to_chars without a format gives the shortest text that reads back to the same double,
        // e.g. 0.1 becomes "n0.1".
        auto res = std::to_chars(buf, buf + sizeof buf, cell.number);
        return "n" + std::string(buf, res.ptr);
    }
    case Cell::Kind::Text:
        return "s" + escape(cell.text);
    }
    return {};
}

bool decodeCell(const std::string& field, Cell& cell)
{
    cell = Cell();
    if (field.empty())
        return true;
    if (field[0] == 's') {
        cell.kind = Cell::Kind::Text;
        cell.text = field.substr(1);
        return true;
    }
    if (field[0] == 'n') {
        cell.kind = Cell::Kind::Number;
        // The whole rest of the field must parse, so "n" alone or "n1x" is refused.
        auto res = std::from_chars(field.data() + 1, field.data() + field.size(), cell.number);
        return res.ec == std::errc() && res.ptr == field.data() + field.size();
    }
    return false;
}

std::string encodeFormat(const FormatRanges& format)
{
    std::string out = escape(format.code) + '\t' + std::to_string(format.type);
    for (int n : format.rectangles)
        out += '\t' + std::to_string(n);
    return out;
}

bool decodeFormat(const std::vector<std::string>& fields, FormatRanges& format)
{
    format = FormatRanges();
    // Two leading fields plus four per rectangle: six fields mean one rectangle, five are refused.
    if (fields.size() < 2 || (fields.size() - 2) % 4 != 0)
        return false;
    format.code = fields[0];
    if (!parseInt(fields[1], format.type))
        return false;
    format.rectangles.resize(fields.size() - 2);
    for (size_t i = 2; i < fields.size(); ++i)
        if (!parseInt(fields[i], format.rectangles[i - 2]))
            return false;
    return true;
}

bool parseInt(const std::string& field, int& value)
{
    // Refuses an empty field and any trailing character, e.g. "12a".
    auto res = std::from_chars(field.data(), field.data() + field.size(), value);
    return res.ec == std::errc() && res.ptr == field.data() + field.size();
}

} // namespace wire
