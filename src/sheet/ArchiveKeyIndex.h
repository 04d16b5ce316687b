#pragma once

#include "platform/grid/CellValue.h"

#include <QString>
#include <QStringView>
#include <vector>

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
    void clear();
    void append(const QString& record);
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    int firstRow() const { return m_firstRow; }

    // The row of the key's first occurrence anywhere in the text, across record
    // boundaries; 0 when it does not occur. An empty key occurs nowhere.
    int rowOf(QStringView key) const;

private:
    // Every window of one length of the text, by hash and then by position, so that a
    // fill of many documents does not search the whole text once for each of them.
    struct Window
    {
        quint64 hash;
        qsizetype position;
    };
    struct WindowTable
    {
        qsizetype length;
        std::vector<Window> windows;
    };
    qsizetype firstPosition(QStringView key) const;
    const WindowTable* windowTable(qsizetype length) const;

    QString m_text;
    int m_firstRow = 2;
    mutable std::vector<WindowTable> m_tables;
};
