#pragma once

#include "OfficeProcess.h"
#include "platform/office/OfficeWireFormat.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <stdexcept>
#include <string>
#include <vector>

// A failed operation: a kind the tool words for the operator, and a detail (often a path).
struct SessionError : std::runtime_error
{
    SessionError(std::string kindOf, const std::string& detail)
        : std::runtime_error(detail)
        , kind(std::move(kindOf))
    { }
    std::string kind;
};

struct UsedArea
{
    int firstRow, firstColumn, rowCount, columnCount;
};

// One office started for one use, and the one workbook open in it. Sheets count from 1.
// Every call is a bulk call: one remote round trip however many cells it moves.
class OfficeSession
{
public:
    void start(const std::string& profileDir, int limitMilliseconds);
    void open(const std::string& path);
    void createWorkbook();
    int worksheetCount();
    std::string worksheetName(int sheet);
    void renameWorksheet(int sheet, const std::string& name);
    void ensureWorksheets(const std::vector<std::string>& names);
    UsedArea usedRange(int sheet);
    // Also gives the number formats other than General that the range's cells use, read in
    // bulk from its ranges of one format.
    std::vector<std::vector<wire::Cell>> readRange(
        int sheet, int top, int left, int rows, int columns, std::vector<wire::FormatRanges>& formats);
    void writeRange(int sheet, int top, int left, const std::vector<std::vector<wire::Cell>>& cells);
    void unhideAll(int sheet);
    // Writes the open workbook to its own file in its own format, all or nothing.
    void save();
    void saveAs(const std::string& path);
    void closeWithoutSaving();
    bool officeRunning() { return m_process.running(); }
    // Never throws; no office process stays behind.
    void quit();

private:
    css::uno::Reference<css::sheet::XSpreadsheet> sheetAt(int sheet);
    std::string documentFilter();
    // Whether the office has ended; after a lost connection it is given a moment to.
    bool officeGone(bool connectionLost);
    std::vector<wire::FormatRanges> readFormats(
        const css::uno::Reference<css::table::XCellRange>& range, int top, int left);
    void storeAtomically(const std::string& path, const std::string& filter);
    OfficeProcess m_process;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
    css::uno::Reference<css::lang::XComponent> m_document;
    std::string m_path;
};
