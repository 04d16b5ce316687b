/*
 * Moves cell ranges between a sheet and the system clipboard. A copy puts two forms into one
 * QMimeData. One is a binary encoding of each cell's kind, value and number format under the
 * tool's own MIME type. The other is tab-separated text of what the cells show, for other
 * programs. A paste decodes the binary form when it is present and valid, otherwise it parses the
 * text, then writes the block into a worksheet.
 */
#include "platform/grid/CellClipboard.h"

#include "platform/grid/CellFont.h"
#include "platform/grid/ColumnFit.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/NumberFormats.h"

#include <QClipboard>
#include <QDataStream>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QIODevice>
#include <QMimeData>

namespace CellClipboard {

namespace {

// Marks the encoding that carries number formats: a table of the codes used, then each
// cell's kind, value and index into that table (0 for General). A row count can never be
// negative, so the older encoding without formats is still told apart.
constexpr qint32 WithFormats = -2;

QByteArray encode(const CellBlock& cells)
{
    // Table positions start at 1, which leaves 0 for General: formats 7, 7 and 12 put the codes of
    // 7 and 12 at positions 1 and 2.
    QHash<quint32, quint32> local; // format index -> position in the table written
    QStringList codes;
    for (const auto& row : cells)
        for (const CellValue& v : row)
            if (v.format() != NumberFormats::General && !local.contains(v.format())) {
                codes.append(NumberFormats::at(v.format()).code());
                local.insert(v.format(), quint32(codes.size()));
            }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << WithFormats << qint32(codes.size());
    for (const QString& code : codes)
        out << code;
    out << qint32(cells.size());
    for (const auto& row : cells) {
        out << qint32(row.size());
        for (const CellValue& v : row) {
            // An empty cell is written as its kind alone, and decode() reads nothing more for it.
            out << quint8(v.kind());
            if (v.isEmpty())
                continue;
            if (v.isNumber())
                out << v.toNumber();
            else
                out << v.toText();
            out << local.value(v.format(), 0);
        }
    }
    return bytes;
}

bool decode(const QByteArray& bytes, CellBlock& cells)
{
    QDataStream in(bytes);
    qint32 rows = 0;
    in >> rows;
    // The older encoding opens with the row count, which is never negative, so only this marker
    // turns the format table on.
    const bool withFormats = rows == WithFormats;
    // Entry 0 is General, so the 1-based positions that encode() writes index this vector
    // directly.
    QVector<quint32> formats { NumberFormats::General };
    if (withFormats) {
        qint32 n = 0;
        in >> n;
        // Each serialized code takes at least four bytes, so a count above the input's length is
        // refused before the loop starts.
        if (n < 0 || n > bytes.size())
            return false;
        for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
            QString code;
            in >> code;
            formats.append(NumberFormats::indexOf(code));
        }
        in >> rows;
    }
    if (rows < 0 || rows > Worksheet::MaxRows)
        return false;
    CellBlock out;
    out.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        qint32 columns = 0;
        in >> columns;
        if (columns < 0 || columns > Worksheet::MaxColumns || in.status() != QDataStream::Ok)
            return false;
        QVector<CellValue> row(columns);
        for (int c = 0; c < columns; ++c) {
            quint8 kind = 0;
            in >> kind;
            if (kind == quint8(CellValue::Kind::Number)) {
                double d = 0;
                in >> d;
                row[c] = CellValue::number(d);
            } else if (kind == quint8(CellValue::Kind::Text)) {
                QString s;
                in >> s;
                row[c] = CellValue::text(s);
            } else {
                // Any other kind leaves the cell empty and reads no value or format.
                continue;
            }
            if (withFormats) {
                quint32 f = 0;
                in >> f;
                // An index outside the table falls back to General.
                row[c] = row[c].withFormat(formats.value(qsizetype(f), NumberFormats::General));
            }
        }
        out.push_back(std::move(row));
    }
    // A truncated stream is caught here, and on every failure cells is left untouched.
    if (in.status() != QDataStream::Ok)
        return false;
    cells = std::move(out);
    return true;
}

QString quoted(const QString& text)
{
    // Only fields that hold a tab, newline or quote are quoted, with inner quotes doubled, so a"b
    // becomes "a""b".
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('"')))
        return text;
    QString q = text;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

QString toTabSeparated(const CellBlock& cells)
{
    QString text;
    for (const auto& row : cells) {
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += quoted(row[c].shownText()); // other programs get what the cells show
        }
        text += QLatin1Char('\n');
    }
    return text;
}

CellBlock fromTabSeparated(const QString& text)
{
    CellBlock cells;
    QVector<CellValue> row;
    QString field;
    bool inQuotes = false, fieldStarted = false;
    auto endField = [&] {
        row.push_back(CellValue::fromInput(field));
        field.clear();
        fieldStarted = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (inQuotes) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote and a single one closes the
                // quotes; any characters after that still join the same field.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && !fieldStarted && field.isEmpty()) {
            // A quote opens a quoted field only as the field's first character; anywhere else it
            // is kept as text.
            inQuotes = true;
            fieldStarted = true;
        } else if (ch == QLatin1Char('\t')) {
            endField();
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // CR LF counts as one line end, and a lone CR also ends a row.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            cells.push_back(std::move(row));
            row.clear();
        } else {
            field += ch;
            fieldStarted = true;
        }
    }
    // A last line without a newline still becomes a row, while text that ends in a newline adds no
    // empty row, so "1\t2\n3" gives the rows [1, 2] and [3].
    if (!field.isEmpty() || fieldStarted || !row.isEmpty()) {
        endField();
        cells.push_back(std::move(row));
    }
    return cells;
}

QMimeData* toMimeData(const CellBlock& cells)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(MimeType), encode(cells));
    data->setText(toTabSeparated(cells));
    return data;
}

bool fromMimeData(const QMimeData* data, CellBlock& cells)
{
    if (!data)
        return false;
    // Our own cells that fail to decode fall through to the text form.
    if (data->hasFormat(QString::fromLatin1(MimeType))
        && decode(data->data(QString::fromLatin1(MimeType)), cells))
        return true;
    if (data->hasText()) {
        // Any text, even empty text, counts as a paste; empty text gives no rows.
        cells = fromTabSeparated(data->text());
        return true;
    }
    return false;
}

void put(const CellBlock& cells)
{
    // QClipboard takes ownership of the QMimeData created here.
    QGuiApplication::clipboard()->setMimeData(toMimeData(cells));
}

bool read(CellBlock& cells)
{
    return fromMimeData(QGuiApplication::clipboard()->mimeData(), cells);
}

void clear()
{
    QGuiApplication::clipboard()->clear();
}

void pasteInto(Worksheet& sheet, int row, int column)
{
    CellBlock cells;
    if (!read(cells))
        throw ComponentError("the clipboard holds no cells to paste");
    // bulk lives until the function returns, so setBlock and the column widening both happen
    // inside it.
    Worksheet::BulkUpdate bulk(sheet);
    sheet.setBlock(row, column, cells);
    ColumnFit::widenForFormattedNumbers(sheet, column, cells, QFontMetricsF(cellFont()));
}

} // namespace CellClipboard
