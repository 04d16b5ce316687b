#pragma once

#include <functional>

class OfficeApplication;

namespace SheetTransfer {

// Puts the used range of the application's worksheet on the system clipboard, read in
// one bulk call; throws ComponentError when the application cannot give it.
void copyUsedRange(OfficeApplication& app, int sheet);

// Runs one step of a copy whose failures are skipped without a word; true when it ran.
bool attempt(const std::function<void()>& step);

} // namespace SheetTransfer
