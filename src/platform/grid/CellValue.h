#pragma once

#include <QMetaType>
#include <QString>

// One cell's typed value (empty, a number, or a text) and the index of its number format
// (NumberFormats; 0 is General). An empty cell has no format.
class CellValue
{
public:
    enum class Kind : quint8 { Empty, Number, Text };

    CellValue() = default;
    static CellValue number(double value);
    static CellValue text(const QString& value);
    // What an operator's typing becomes: a leading apostrophe forces text (and is dropped),
    // a text that reads as a number becomes that number, the empty text empties the cell.
    static CellValue fromInput(const QString& typed);
    // The same, typed into a cell of the given format: in a date or time format a date-like
    // text becomes a date; whatever it becomes keeps the format.
    static CellValue fromInput(const QString& typed, quint32 format);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    double toNumber() const { return m_number; }
    quint32 format() const { return m_format; }
    CellValue withFormat(quint32 format) const;

    // The value as text: the empty text, a number's plain decimal form, or the text itself.
    QString toText() const;

    // What the cell shows through its number format.
    QString shownText() const;
    // The text an editor starts with: a date cell shows its date, a text that would read as a
    // number gets its apostrophe back, so committing it unchanged keeps the cell as it is.
    QString editText() const;

    // Exact equality of the values: same kind, and the same text or the same numeric value.
    // The format is not compared (a code typed into a date column is still that code).
    bool operator==(const CellValue& other) const;
    bool operator!=(const CellValue& other) const { return !(*this == other); }

    static QString plainDecimal(double value);

private:
    friend class CellStore;
    Kind m_kind = Kind::Empty;
    quint32 m_format = 0;
    double m_number = 0;
    QString m_text;
};

Q_DECLARE_METATYPE(CellValue)
