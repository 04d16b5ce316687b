#pragma once

#include <QString>

class OfficeLauncher;
class Worksheet;

// The code table file: its second worksheet holds the codes in column B and their
// meanings in column C from row 2; row 1 holds headings. Each load and each save starts
// the spreadsheet application for itself and quits it at the end, also after a failure.
class CodeTableFile
{
public:
    CodeTableFile(OfficeLauncher& launcher, const QString& path);

    // "test.xls" in the program folder.
    static QString defaultPath();
    QString path() const { return m_path; }

    // Copies rows 2 to N of the file's columns B and C into the same cells of the table,
    // N being the row count of the second worksheet's used range. Throws ComponentError.
    void load(Worksheet& table) const;
    // Writes rows 2 to the table's last used row of its columns B and C into the file's
    // second sheet, and empties B and C of the rows below that the file still used, so
    // pairs removed from the table stay removed.
    // Throws ComponentError; the file is then left as it was.
    void save(const Worksheet& table) const;

private:
    OfficeLauncher& m_launcher;
    QString m_path;
};
