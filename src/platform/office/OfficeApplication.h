#pragma once

#include "platform/grid/Worksheet.h"

#include <QString>
#include <memory>

// One invisible instance of the spreadsheet application, started for one use and quit
// at its end. Every call may fail and then throws ComponentError with a plain message.
// Sheets are numbered from 1, as in the application.
class OfficeApplication
{
public:
    virtual ~OfficeApplication() = default;

    // Opens a workbook hidden, with document macros never run; it becomes the active workbook.
    virtual void open(const QString& path) = 0;
    virtual int worksheetCount() = 0;
    virtual QString worksheetName(int sheet) = 0;
    virtual UsedRange usedRange(int sheet) = 0;
    // Cells of a rectangle in one bulk call; empty cells come back empty, not as empty texts.
    virtual CellBlock readRange(int sheet, int top, int left, int rows, int columns) = 0;
    virtual void writeRange(int sheet, int top, int left, const CellBlock& cells) = 0;
    // Shows every hidden row and column, in the application's memory only.
    virtual void unhideAll(int sheet) = 0;
    // Saves the active workbook under its own name in its own format.
    virtual void save() = 0;
    virtual void closeWithoutSaving() = 0;
    // Ends the application; safe to call more than once, never throws.
    virtual void quit() = 0;
};

// Starts one spreadsheet application for one use: LibreOffice Calc, headless, driven
// through the office helper program; tests give a fake instead.
class OfficeLauncher
{
public:
    virtual ~OfficeLauncher() = default;
    virtual std::unique_ptr<OfficeApplication> start() = 0; // throws ComponentError
};
