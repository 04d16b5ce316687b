#include "workbooks/SpreadsheetXmlWriter.h"

#include "platform/ComponentError.h"
#include "platform/Workbook.h"

#include <QIODevice>
#include <charconv>
#include <cmath>

namespace {

constexpr qsizetype FlushAt = 1 << 20;

class Output
{
public:
    explicit Output(QIODevice& device)
        : m_device(device)
    {
        m_buffer.reserve(FlushAt + 4096);
    }

    Output& operator<<(const char* text)
    {
        m_buffer.append(text);
        return *this;
    }
    Output& operator<<(int value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_buffer.append(digits, end - digits);
        return *this;
    }

    void number(double value)
    {
        char digits[32];
        // the shortest text that reads back as the same double
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_buffer.append(digits, end - digits);
    }

    void escaped(const QString& text, bool attribute) { escape(text, attribute); }

    void maybeFlush()
    {
        if (m_buffer.size() >= FlushAt)
            flush();
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (m_device.write(m_buffer) != m_buffer.size())
            throw ComponentError("the file cannot be written: " + m_device.errorString().toStdString());
        m_buffer.clear();
    }

private:
    void put(char32_t c)
    {
        if (c < 0x80) {
            m_buffer.append(char(c));
        } else if (c < 0x800) {
            const char bytes[] = { char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)) };
            m_buffer.append(bytes, 2);
        } else if (c < 0x10000) {
            const char bytes[]
                = { char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
            m_buffer.append(bytes, 3);
        } else {
            const char bytes[] = { char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
            m_buffer.append(bytes, 4);
        }
    }

    void escape(const QString& text, bool attribute)
    {
        const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = s[i];
            switch (u) {
            case u'&':
                m_buffer.append("&amp;");
                continue;
            case u'<':
                m_buffer.append("&lt;");
                continue;
            case u'>':
                m_buffer.append("&gt;");
                continue;
            // line breaks as references, or a reader would fold "\r\n" into "\n"
            case u'\n':
                m_buffer.append("&#10;");
                continue;
            case u'\r':
                m_buffer.append("&#13;");
                continue;
            case u'"':
                m_buffer.append(attribute ? "&quot;" : "\"");
                continue;
            case u'\t':
                m_buffer.append(attribute ? "&#9;" : "\t");
                continue;
            default:
                break;
            }
            if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) {
                put(0xFFFD); // not allowed anywhere in XML 1.0
            } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                put(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
                ++i;
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                put(0xFFFD); // half a surrogate pair
            } else {
                put(u);
            }
        }
    }

    QIODevice& m_device;
    QByteArray m_buffer;
};

void writeSheet(Output& out, const Worksheet& sheet)
{
    out << "<Worksheet ss:Name=\"";
    out.escaped(sheet.name(), true);
    out << "\">\n<Table ss:DefaultColumnWidth=\"";
    out.number(sheet.defaultColumnWidth());
    out << "\" ss:DefaultRowHeight=\"";
    out.number(sheet.defaultRowHeight());
    out << "\">\n";
    for (const auto& [column, width] : sheet.columnWidths()) {
        out << "<Column ss:Index=\"" << column << "\" ss:AutoFitWidth=\"0\" ss:Width=\"";
        out.number(width);
        out << "\"/>\n";
    }

    const auto& heights = sheet.rowHeights();
    auto nextHeight = heights.begin();
    int openRow = 0, lastRow = 0, lastColumn = 0;
    auto openRowTag = [&](int row, const double* height) {
        out << "<Row";
        if (row != lastRow + 1)
            out << " ss:Index=\"" << row << "\"";
        if (height) {
            out << " ss:AutoFitHeight=\"0\" ss:Height=\"";
            out.number(*height);
            out << "\"";
        }
        lastRow = row;
        lastColumn = 0;
    };
    // rows with a height of their own but no cells still carry their height
    auto heightRowsBefore = [&](int row) {
        for (; nextHeight != heights.end() && nextHeight->first < row; ++nextHeight) {
            openRowTag(nextHeight->first, &nextHeight->second);
            out << "/>\n";
        }
    };

    sheet.forEachCell([&](int row, int column, const CellValue& value) {
        if (row != openRow) {
            if (openRow)
                out << "</Row>\n";
            heightRowsBefore(row);
            const bool ownHeight = nextHeight != heights.end() && nextHeight->first == row;
            openRowTag(row, ownHeight ? &nextHeight->second : nullptr);
            if (ownHeight)
                ++nextHeight;
            out << ">";
            openRow = row;
            out.maybeFlush();
        }
        out << "<Cell";
        if (column != lastColumn + 1)
            out << " ss:Index=\"" << column << "\"";
        lastColumn = column;
        if (value.isNumber() && std::isfinite(value.toNumber())) {
            out << "><Data ss:Type=\"Number\">";
            out.number(value.toNumber());
        } else {
            out << "><Data ss:Type=\"String\">";
            out.escaped(value.toText(), false);
        }
        out << "</Data></Cell>";
    });
    if (openRow)
        out << "</Row>\n";
    heightRowsBefore(Worksheet::MaxRows + 1);
    out << "</Table>\n</Worksheet>\n";
    out.maybeFlush();
}

} // namespace

void writeSpreadsheetXml(const Workbook& workbook, QIODevice& device)
{
    Output out(device);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<?mso-application progid=\"Excel.Sheet\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
           " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
           " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""
           " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
           "<Styles>\n<Style ss:ID=\"Default\" ss:Name=\"Normal\">"
           "<Alignment ss:Vertical=\"Bottom\"/><Font ss:FontName=\"宋体\" ss:Size=\"11\"/></Style>\n"
           "</Styles>\n";
    for (int i = 1; i <= workbook.count(); ++i)
        writeSheet(out, *workbook.sheet(i));
    out << "</Workbook>\n";
    out.flush();
}
