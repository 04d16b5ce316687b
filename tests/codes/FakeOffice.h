/*
 * An in-memory spreadsheet office for tests, built from a shared FakeOfficeFile.
 * FakeOfficeLauncher::start creates a FakeOfficeApplication that refers to the same file. open
 * copies the file's sheets and used ranges; reads and writes work on that copy, and only save
 * copies the sheets back. Most calls go through step, which logs them into calls and throws a
 * ComponentError when failAt is a prefix of the call. A test can therefore make one kind of call
 * fail and then read back the order of calls.
 */
#pragma once

#include "platform/grid/ComponentError.h"
#include "platform/office/OfficeApplication.h"

#include <QStringList>
#include <memory>

// A spreadsheet application in memory. The "file" is what the last save left; an open
// works on a copy of it, so only save() changes the file. failAt names one call that
// throws ("start", "open", "count", "used", "read", "write", "save").
struct FakeOfficeFile
{
    // open accepts only this path and throws for any other.
    QString path = QStringLiteral("/fake/test.xls");
    QList<CellBlock> sheets; // each sheet's cells from A1
    // Set by setSheets; a test may edit it to report a different used range.
    QList<UsedRange> used; // what each sheet's used range reports
    // Matched as a prefix of each logged call, so "read" fails every read. start matches only an
    // exact "start".
    QString failAt;
    // Every logged call in order, including the one that failed.
    QStringList calls;
    int starts = 0;
    // Counted at most once per application, however often quit is called.
    int quits = 0;

    // Row 1 is a header with column A empty; each pair then adds a row with its code in B and its
    // meaning in C.
    static CellBlock pairsSheet(const QList<QPair<CellValue, CellValue>>& pairs)
    {
        CellBlock b { { CellValue(), CellValue::text("代码"), CellValue::text("含义") } };
        for (const auto& p : pairs)
            b.append({ CellValue(), p.first, p.second });
        return b;
    }
    // Builds one used range per sheet from 1, 1, the sheet's row count and 3. An empty sheet still
    // reports one row; two pairs give a block of 3 rows, so 1, 1, 3, 3.
    void setSheets(const QList<CellBlock>& s)
    {
        sheets = s;
        used.clear();
        for (const CellBlock& b : s)
            used.append({ 1, 1, int(qMax<qsizetype>(1, b.size())), 3 });
    }
    // Reads the saved file, not an open copy; sheet, row and column count from 1. Cells outside a
    // sheet's rows or a row's length read as empty.
    CellValue cell(int sheet, int row, int column) const
    {
        const CellBlock& b = sheets.at(sheet - 1);
        if (row - 1 < b.size() && column - 1 < b[row - 1].size())
            return b[row - 1][column - 1];
        return {};
    }
};

class FakeOfficeApplication : public OfficeApplication
{
public:
    explicit FakeOfficeApplication(FakeOfficeFile& file)
        : m_file(file)
    { }
    void open(const QString& path) override
    {
        // Logged before the path check, so failAt "open" throws even for the right path.
        step("open");
        if (path != m_file.path)
            throw ComponentError("文件不存在：" + path.toStdString());
        // Works on copies, so later writes reach the file only through save.
        m_sheets = m_file.sheets;
        m_used = m_file.used;
        m_open = true;
    }
    int worksheetCount() override
    {
        step("count");
        return int(m_sheets.size());
    }
    // Not logged, so it can never fail.
    QString worksheetName(int sheet) override { return QStringLiteral("Sheet%1").arg(sheet); }
    UsedRange usedRange(int sheet) override
    {
        step("used");
        return m_used.at(sheet - 1);
    }
    CellBlock readRange(int sheet, int top, int left, int rows, int columns) override
    {
        // Logs sheet, top, left, rows and columns, for example "read 1 1 1 3 3".
        step(QStringLiteral("read %1 %2 %3 %4 %5").arg(sheet).arg(top).arg(left).arg(rows).arg(columns));
        // Always returns rows × columns cells; cells beyond the sheet stay empty.
        CellBlock out(rows, QVector<CellValue>(columns));
        const CellBlock& b = m_sheets.at(sheet - 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (top - 1 + r < b.size() && left - 1 + c < b[top - 1 + r].size())
                    out[r][c] = b[top - 1 + r][left - 1 + c];
        return out;
    }
    void writeRange(int sheet, int top, int left, const CellBlock& cells) override
    {
        // Logs the number of rows written, not the number of cells.
        step(QStringLiteral("write %1 %2 %3 %4").arg(sheet).arg(top).arg(left).arg(cells.size()));
        CellBlock& b = m_sheets[sheet - 1];
        for (int r = 0; r < cells.size(); ++r) {
            // Grows the sheet with empty rows and cells as needed. Writing at row 3, column 2 on a
            // one-row sheet appends rows 2 and 3, then two cells to row 3.
            while (b.size() < top + r)
                b.append(QVector<CellValue>());
            for (int c = 0; c < cells[r].size(); ++c) {
                QVector<CellValue>& row = b[top - 1 + r];
                while (row.size() < left + c)
                    row.append(CellValue());
                row[left - 1 + c] = cells[r][c];
            }
        }
    }
    void unhideAll(int) override { }
    void save() override
    {
        step("save");
        // Only the sheets are written back; the file's used ranges stay as they were.
        m_file.sheets = m_sheets;
    }
    // Not logged and never fails.
    void closeWithoutSaving() override { m_open = false; }
    void quit() override
    {
        if (!m_quit)
            ++m_file.quits;
        m_quit = true;
    }

private:
    void step(const QString& call)
    {
        m_file.calls.append(call);
        // The call is logged first, so the failing call also shows in calls.
        if (!m_file.failAt.isEmpty() && call.startsWith(m_file.failAt))
            throw ComponentError("电子表格程序出错：" + m_file.failAt.toStdString());
    }
    FakeOfficeFile& m_file;
    QList<CellBlock> m_sheets;
    QList<UsedRange> m_used;
    bool m_open = false;
    bool m_quit = false;
};

class FakeOfficeLauncher : public OfficeLauncher
{
public:
    explicit FakeOfficeLauncher(FakeOfficeFile& file)
        : m_file(file)
    { }
    std::unique_ptr<OfficeApplication> start() override
    {
        // Counted and logged even when the start fails.
        ++m_file.starts;
        m_file.calls.append(QStringLiteral("start"));
        if (m_file.failAt == QLatin1String("start"))
            throw ComponentError("未安装 LibreOffice");
        return std::make_unique<FakeOfficeApplication>(m_file);
    }

private:
    FakeOfficeFile& m_file;
};
