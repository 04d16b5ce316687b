#include "workbooks/SpreadsheetXmlWriter.h"

#include "platform/grid/ComponentError.h"
#include "platform/grid/DateSerial.h"
#include "platform/grid/NumberFormats.h"
#include "platform/grid/Workbook.h"

#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

constexpr qsizetype FlushAt = 1 << 20;
constexpr qint64 WritebackAt = 2 << 20;

// Builds the UTF-8 text in a plain buffer and hands it to the device a megabyte at a time.
class Output
{
public:
    explicit Output(QIODevice& device)
        : m_device(device)
    {
        m_buffer.resize(FlushAt);
    }

    Output& operator<<(const char* text)
    {
        const qsizetype n = qsizetype(std::strlen(text));
        char* p = room(n);
        std::memcpy(p, text, n);
        m_used += n;
        return *this;
    }
    Output& operator<<(int value)
    {
        char* p = room(16);
        m_used = std::to_chars(p, p + 16, value).ptr - m_buffer.data();
        return *this;
    }

    void number(double value)
    {
        char* p = room(32);
        // the shortest text that reads back as the same double
        m_used = std::to_chars(p, p + 32, value).ptr - m_buffer.data();
    }

    void escaped(const QString& text, bool attribute)
    {
        const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        // no UTF-16 unit takes more than six bytes ("&quot;")
        char* p = room(6 * n);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = s[i];
            if (u >= 0x80) {
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                    p = put(p, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
                    ++i;
                } else if ((u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF) {
                    p = put(p, 0xFFFD); // half a surrogate pair, or a non-character
                } else {
                    p = put(p, u);
                }
                continue;
            }
            switch (u) {
            case u'&':
                p = copy(p, "&amp;");
                break;
            case u'<':
                p = copy(p, "&lt;");
                break;
            case u'>':
                p = copy(p, "&gt;");
                break;
            // line breaks as references, or a reader would fold "\r\n" into "\n"
            case u'\n':
                p = copy(p, "&#10;");
                break;
            case u'\r':
                p = copy(p, "&#13;");
                break;
            case u'"':
                p = attribute ? copy(p, "&quot;") : copy(p, "\"");
                break;
            case u'\t':
                p = attribute ? copy(p, "&#9;") : copy(p, "\t");
                break;
            default:
                if (u < 0x20)
                    p = put(p, 0xFFFD); // not allowed anywhere in XML 1.0
                else
                    *p++ = char(u);
            }
        }
        m_used = p - m_buffer.data();
    }

    void flush()
    {
        if (m_used == 0)
            return;
        if (m_device.write(m_buffer.constData(), m_used) != m_used)
            throw ComponentError("the file cannot be written: " + m_device.errorString().toStdString());
        m_written += m_used;
        m_used = 0;
        if (m_written - m_handedToDisk >= WritebackAt)
            startWriteback();
    }

private:
    // Space for n more bytes at the end of the buffer.
    char* room(qsizetype n)
    {
        if (m_used + n > m_buffer.size()) {
            flush();
            if (n > m_buffer.size())
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_used;
    }

    template <qsizetype N> static char* copy(char* p, const char (&text)[N])
    {
        std::memcpy(p, text, N - 1);
        return p + N - 1;
    }

    static char* put(char* p, char32_t c)
    {
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
        return p;
    }

    // Lets the disk take what is written so far while the rest is being made, so the
    // final sync of a large file finds little left to do.
    void startWriteback()
    {
#ifdef Q_OS_LINUX
        auto* file = qobject_cast<QFileDevice*>(&m_device);
        if (file && file->flush() && file->handle() >= 0)
            ::sync_file_range(
                file->handle(), m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
#endif
        m_handedToDisk = m_written;
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0;
};

// The code as the style carries it. A bare locale prefix ("[$-804]") only names the language
// of month and day names; the office's reader of this format takes a code with one for
// something else, so it is left out (a currency symbol in it stays).
QString styleCode(const QString& code)
{
    static const QRegularExpression bareLocale(QStringLiteral("\\[\\$-[0-9A-Za-z-]*\\]"));
    QString out = code;
    return out.remove(bareLocale);
}

// The style of a number format in use, by format index: its id ("f1", "f2", ...) and
// whether it shows a date, looked up once rather than for every cell.
struct Style
{
    QByteArray id;
    bool hasDate = false;
};
using StyleIds = QHash<quint32, Style>;

void writeSheet(Output& out, const Worksheet& sheet, const StyleIds& styles)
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
        }
        out << "<Cell";
        if (column != lastColumn + 1)
            out << " ss:Index=\"" << column << "\"";
        lastColumn = column;
        const auto style = styles.constFind(value.format());
        if (style != styles.constEnd())
            out << " ss:StyleID=\"" << style->id.constData() << "\"";
        const QString date = value.isNumber() && style != styles.constEnd() && style->hasDate
            ? DateSerial::isoText(value.toNumber())
            : QString();
        if (!date.isEmpty()) {
            // the office reads the date itself, whatever day it counts its numbers from
            out << "><Data ss:Type=\"DateTime\">";
            out.escaped(date, false);
        } else if (value.isNumber() && std::isfinite(value.toNumber())) {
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
           "<Alignment ss:Vertical=\"Bottom\"/><Font ss:FontName=\"宋体\" ss:Size=\"11\"/></Style>\n";
    // one style for each number format some cell uses
    StyleIds styles;
    for (int i = 1; i <= workbook.count(); ++i)
        for (quint32 format : workbook.sheet(i)->formatsUsed())
            if (!styles.contains(format)) {
                const NumberFormat& shown = NumberFormats::at(format);
                const QByteArray id = "f" + QByteArray::number(styles.size() + 1);
                styles.insert(format, { id, shown.hasDate() });
                out << "<Style ss:ID=\"" << id.constData() << "\"><NumberFormat ss:Format=\"";
                out.escaped(styleCode(shown.code()), true);
                out << "\"/></Style>\n";
            }
    out << "</Styles>\n";
    for (int i = 1; i <= workbook.count(); ++i)
        writeSheet(out, *workbook.sheet(i), styles);
    out << "</Workbook>\n";
    out.flush();
}
