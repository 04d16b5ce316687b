#pragma once

#include <functional>

class QApplication;

// The program from its application object to the end: the application-wide settings, the
// main window and its event loop; returns the exit code. `beforeWindow` sees the application
// before the window is built (the start-up benchmark watches it from there).
int runTabulyn(int& argc, char* argv[], const std::function<void(QApplication&)>& beforeWindow = {});
