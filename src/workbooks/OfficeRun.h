#pragma once

#include "platform/office/OfficeApplication.h"

#include <QString>
#include <functional>
#include <memory>

// The spreadsheet application for one run of a command: started on construction
// (a failure is kept, not thrown) and quit when the run ends, however it ends, so
// that no office process stays behind.
class OfficeRun
{
public:
    explicit OfficeRun(OfficeLauncher& launcher);
    ~OfficeRun();
    OfficeRun(const OfficeRun&) = delete;
    OfficeRun& operator=(const OfficeRun&) = delete;

    // Null when the application could not be started.
    OfficeApplication* application() const { return m_app.get(); }
    QString startError() const { return m_startError; }

    // Runs the work on the application when a workbook was chosen; returns the operator's
    // message for a failure (the work's own, or the application's failure to start).
    QString workOnChosen(const QString& path, const std::function<QString(OfficeApplication&)>& work);

    void quit();

private:
    std::unique_ptr<OfficeApplication> m_app;
    QString m_startError;
};
