#pragma once

class QIODevice;
class Workbook;

// Writes a whole workbook as XML Spreadsheet 2003, the format the spreadsheet
// application opens directly: every worksheet under its name, numbers as Number,
// texts as String, dates as DateTime, a style for each number format in use, column
// widths and row heights in points. The text is UTF-8;
// characters that XML cannot carry become U+FFFD. Throws ComponentError when the
// device does not take the bytes.
void writeSpreadsheetXml(const Workbook& workbook, QIODevice& device);
