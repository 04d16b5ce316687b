#pragma once

#include <QString>
#include <functional>

class OfficeApplication;
class OfficeLauncher;
class QWidget;
class Workbook;

// The Click handler of Command8 ("打开excel文件"): copies every worksheet of a chosen
// workbook into the entry sheet, by position, each used range through the system
// clipboard. The workbook is opened hidden with its macros never run and closed
// without saving, so the file on disk is never written.
class WorkbookCopyIn
{
public:
    struct Surroundings
    {
        QWidget* parent = nullptr; // owner of the dialog and messages
        std::function<void(const QString&)> showPath; // Text6
        std::function<void()> showWaitWindow; // Form5, on screen and painted
        std::function<void()> hideWaitWindow;
    };

    WorkbookCopyIn(Workbook& entrySheet, OfficeLauncher& launcher, Surroundings surroundings);

    void run();

private:
    // Trims, clears, opens, adds and copies; what the operator is to be told when it
    // had to stop, or nothing.
    QString copyIn(OfficeApplication& app, const QString& path);
    void copySheets(OfficeApplication& app);

    Workbook& m_entry;
    OfficeLauncher& m_launcher;
    Surroundings m_around;
};
