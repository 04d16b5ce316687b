#pragma once

#include <QString>
#include <QMetaType>

// One cell's typed value: empty, a number, or a text.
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

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    double toNumber() const { return m_number; }

    // The value as text: the empty text, a number's plain decimal form, or the text itself.
    QString toText() const;

    // Exact equality: same kind, and the same text or the same numeric value.
    bool operator==(const CellValue& other) const;
    bool operator!=(const CellValue& other) const { return !(*this == other); }

    static QString plainDecimal(double value);

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QString m_text;
};

Q_DECLARE_METATYPE(CellValue)
