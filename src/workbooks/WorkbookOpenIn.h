#pragma once

#include <QString>

class OfficeApplication;
class OfficeLauncher;
class QWidget;
class Workbook;

// The Click handler of Command9 ("打开EXCEL文件"): opens a chosen workbook the same way
// as "打开excel文件" and copies its worksheets by position into the entry sheet's
// worksheets, without trimming, clearing, unhiding or the wait window; it leaves the
// path box and the selection alone.
class WorkbookOpenIn
{
public:
    WorkbookOpenIn(Workbook& target, OfficeLauncher& launcher, QWidget* parent = nullptr);

    void run();

private:
    // What the operator is to be told when it had to stop, or nothing.
    QString copyIn(OfficeApplication& app, const QString& path);

    Workbook& m_target;
    OfficeLauncher& m_launcher;
    QWidget* m_parent;
};
