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
    // The records built straight into the index, one for each row of a million-row scan;
    // no cell at all counts as an empty one.
    void appendItemRecord(const CellValue* volume, const CellValue* item);
    void appendVolumeRecord(const CellValue* volume);
    void reserve(qsizetype characters) { m_text.reserve(characters); }

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    int firstRow() const { return m_firstRow; }

    // The row of the key's first occurrence anywhere in the text, across record
    // boundaries; 0 when it does not occur. An empty key occurs nowhere.
    int rowOf(QStringView key) const;

private:
    // The first position of every distinct window of one length of the text, in an open
    // hash table of positions. Built only once plain searches for keys of that length have
    // read the text several times over, so that a few documents over a whole sheet are
    // searched plainly and many documents do not search the whole text once each.
    struct FirstPositions
    {
        qsizetype length = 0;
        std::vector<quint32> positions; // text positions; Empty where none
    };
    static void writeItemRecord(QString& to, const CellValue* volume, const CellValue* item);
    static void writeVolumeRecord(QString& to, const CellValue* volume);
    void textChanged();
    qsizetype firstPosition(QStringView key) const;
    const FirstPositions* tableFor(qsizetype length) const;
    FirstPositions buildTable(qsizetype length) const;

    QString m_text;
    int m_firstRow = 2;
    mutable std::vector<FirstPositions> m_tables;
    // characters read by plain searches, by key length, since the text last changed
    mutable std::vector<std::pair<qsizetype, qint64>> m_plainRead;
};
