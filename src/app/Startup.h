#pragma once

class QApplication;

// Sets up the application-wide settings and opens the main window; returns the exit code.
int runTabulyn(QApplication& app);
