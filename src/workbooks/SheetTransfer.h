#pragma once

#include <QString>
#include <functional>

class OfficeApplication;
class Workbook;

namespace SheetTransfer {

// Puts the used range of the application's worksheet on the system clipboard, read in
// one bulk call; throws ComponentError when the application cannot give it.
void copyUsedRange(OfficeApplication& app, int sheet);

// Runs one step of a copy whose failures are skipped without a word; true when it ran.
bool attempt(const std::function<void()>& step);

// Opens the chosen workbook in the application and adds a worksheet to the target for
// each of the workbook's worksheets beyond the third. Returns the operator's message when
// a step fails, the empty text otherwise.
QString openAndMakeRoom(OfficeApplication& app, const QString& path, Workbook& target);

} // namespace SheetTransfer
