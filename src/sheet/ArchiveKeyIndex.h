#pragma once

#include "platform/CellValue.h"

#include <QString>
#include <QStringView>

// The archive key index: one text of records, one for each scanned row of a catalogue
// sheet, the first of them for row firstRow(). A record is 10 characters as long as the
// cells fit their widths; a key found at 1-based position p belongs to row
// firstRow() + p / 10, which is its record's row while every record before it has 10.
class ArchiveKeyIndex
{
public:
    // "/", volume padded to 5, item padded to 3, "/".
    static QString itemRecord(const CellValue& volume, const CellValue& item);
    // "////", volume padded to 5, "/".
    static QString volumeRecord(const CellValue& volume);

    // Empties the index for a scan that begins at the given row.
    void restart(int firstRow);
    void clear() { m_text.clear(); }
    void append(const QString& record) { m_text += record; }
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    int firstRow() const { return m_firstRow; }

    // The row of the key's first occurrence anywhere in the text, across record
    // boundaries; 0 when it does not occur. An empty key occurs nowhere.
    int rowOf(QStringView key) const;

private:
    QString m_text;
    int m_firstRow = 2;
};
