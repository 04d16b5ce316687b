/*
 * Converts between Qt's byte arrays, cell values and the plain std::string types of the shared
 * wire codec, so the tool and the helper encode fields and cells identically; each function only
 * copies its input across and calls the matching wire function.
 */
#include "platform/office/OfficeWire.h"

#include "platform/office/OfficeWireFormat.h"

#include <cmath>

// The codec itself is shared with the helper; this side only converts Qt's types.
namespace OfficeWire {

namespace {
std::string toStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray fromStd(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}
} // namespace

QByteArray escape(const QByteArray& field)
{
    return fromStd(wire::escape(toStd(field)));
}

QList<QByteArray> splitFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    for (const std::string& field : wire::splitFields(toStd(line)))
        fields.append(fromStd(field));
    return fields;
}

// A value that is neither a number nor a text leaves the wire cell Empty and so crosses as an
// empty field.
QByteArray encodeCell(const CellValue& cell)
{
    wire::Cell out;
    if (cell.isNumber()) {
        out.kind = wire::Cell::Kind::Number;
        out.number = cell.toNumber();
    } else if (cell.isText()) {
        out.kind = wire::Cell::Kind::Text;
        out.text = cell.toText().toStdString();
    }
    return fromStd(wire::encodeCell(out));
}

// The cell is reset first, so on a false return it is always left empty rather than half set.
bool decodeCell(const QByteArray& field, CellValue& cell)
{
    cell = CellValue();
    wire::Cell in;
    if (!wire::decodeCell(toStd(field), in))
        return false;
    switch (in.kind) {
    case wire::Cell::Kind::Empty:
        return true;
    case wire::Cell::Kind::Number:
        // a helper that answers nonsense must not put an infinity into the sheet
        if (!std::isfinite(in.number))
            return false;
        cell = CellValue::number(in.number);
        return true;
    case wire::Cell::Kind::Text:
        cell = CellValue::text(QString::fromStdString(in.text));
        return true;
    }
    return false;
}

} // namespace OfficeWire
