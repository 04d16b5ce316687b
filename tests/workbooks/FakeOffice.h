/*
 * Stands in for the spreadsheet application: FakeLauncher hands out FakeOffice objects that all
 * share its FakeOfficeState, which sets what fails and collects the call log and the start and
 * quit counts. A FakeOffice needs a workbook opened before any sheet call, numbers sheets from 1,
 * accepts reads only from the used range's top-left corner, and throws on every write or save.
 */
#pragma once

#include "platform/grid/ComponentError.h"
#include "platform/office/OfficeApplication.h"
#include "platform/office/OfficeError.h"

#include <QSet>
#include <QStringList>
#include <optional>

// A spreadsheet application held in memory. The launcher keeps what every run did, so
// that a test can look at it after the application object is gone.
struct FakeSheet
{
    QString name;
    int top = 1;
    int left = 1;
    CellBlock cells; // the used range, from (top, left)
};

struct FakeOfficeState
{
    QList<FakeSheet> sheets;
    bool startFails = false;
    bool openFails = false;
    std::optional<OfficeError::Kind> openFailsAs; // a stopped office or a damaged file
    // Sheet numbers whose readRange throws, after the read has been logged.
    QSet<int> unreadableSheets;

    int starts = 0;
    int quits = 0;
    QStringList calls; // in order, e.g. "open x", "name 1", "unhide 1", "read 1", "close", "quit"
};

class FakeOffice : public OfficeApplication
{
public:
    explicit FakeOffice(FakeOfficeState& state)
        : m_state(state)
    { }
    // Quitting on destruction counts the application once even if the caller never quit it; m_quit
    // keeps a second quit from counting again.
    ~FakeOffice() override { quit(); }

    void open(const QString& path) override
    {
        log("open " + path);
        // openFailsAs is checked first, so it wins when both failures are set; either way the
        // workbook stays closed.
        if (m_state.openFailsAs)
            throw OfficeError(*m_state.openFailsAs, "the office failed");
        if (m_state.openFails)
            throw ComponentError("not a workbook");
        m_open = true;
    }
    int worksheetCount() override { return int(openSheets().size()); }
    QString worksheetName(int sheet) override
    {
        log(QStringLiteral("name %1").arg(sheet));
        return at(sheet).name;
    }
    UsedRange usedRange(int sheet) override
    {
        const FakeSheet& s = at(sheet);
        UsedRange r;
        r.firstRow = s.top;
        r.firstColumn = s.left;
        // An empty sheet still reports a one-by-one range at its corner; the column count comes
        // from the first row alone.
        r.rowCount = std::max<int>(1, s.cells.size());
        r.columnCount = s.cells.isEmpty() ? 1 : std::max<int>(1, s.cells[0].size());
        return r;
    }
    CellBlock readRange(int sheet, int top, int left, int rows, int columns) override
    {
        log(QStringLiteral("read %1").arg(sheet));
        const FakeSheet& s = at(sheet);
        if (m_state.unreadableSheets.contains(sheet))
            throw ComponentError("cannot read");
        // A read from A1 on a sheet whose data starts elsewhere throws here, which shows a caller
        // ignoring the used range.
        if (top != s.top || left != s.left)
            throw ComponentError("a range other than the used one was asked for");
        // The block has the requested size; cells past the stored ones stay default.
        CellBlock out(rows, QVector<CellValue>(columns));
        for (int r = 0; r < rows && r < s.cells.size(); ++r)
            for (int c = 0; c < columns && c < s.cells[r].size(); ++c)
                out[r][c] = s.cells[r][c];
        return out;
    }
    void writeRange(int, int, int, const CellBlock&) override { throw ComponentError("read only"); }
    void unhideAll(int sheet) override
    {
        // Called for its checks: a closed workbook or an unknown sheet throws before the unhide is
        // logged.
        at(sheet);
        log(QStringLiteral("unhide %1").arg(sheet));
    }
    void save() override { throw ComponentError("a copy-in never saves"); }
    void closeWithoutSaving() override
    {
        if (!m_open)
            throw ComponentError("no workbook is open");
        log("close");
        m_open = false;
    }
    void quit() override
    {
        if (m_quit)
            return;
        m_quit = true;
        ++m_state.quits;
        log("quit");
    }

private:
    const QList<FakeSheet>& openSheets()
    {
        if (!m_open)
            throw ComponentError("no workbook is open");
        return m_state.sheets;
    }
    const FakeSheet& at(int sheet)
    {
        const auto& sheets = openSheets();
        if (sheet < 1 || sheet > sheets.size())
            throw ComponentError("no such worksheet");
        return sheets[sheet - 1];
    }
    void log(const QString& call) { m_state.calls << call; }

    FakeOfficeState& m_state;
    bool m_open = false;
    bool m_quit = false;
};

class FakeLauncher : public OfficeLauncher
{
public:
    FakeOfficeState state;

    std::unique_ptr<OfficeApplication> start() override
    {
        // Counted and logged before the failure check, so failed starts show too.
        ++state.starts;
        state.calls << "start";
        if (state.startFails)
            throw ComponentError("no office installed");
        return std::make_unique<FakeOffice>(state);
    }
};
