/*
 * Starts the office application in the constructor, keeping any start failure as text, and quits
 * it in the destructor. workOnChosen runs work only for a chosen path.
 */
#include "workbooks/OfficeRun.h"

#include "workbooks/CopyInReport.h"
#include "workbooks/WorkbookChoice.h"

#include "platform/grid/ComponentError.h"

OfficeRun::OfficeRun(OfficeLauncher& launcher)
{
    try {
        m_app = launcher.start();
        if (!m_app)
            m_startError = QStringLiteral("no application was returned");
    } catch (const std::exception& e) {
        m_startError = QString::fromStdString(e.what());
    }
}

OfficeRun::~OfficeRun()
{
    quit();
}

void OfficeRun::quit()
{
    if (m_app)
        m_app->quit();
}

QString OfficeRun::workOnChosen(const QString& path, const std::function<QString(OfficeApplication&)>& work)
{
    // With no chosen workbook the result is empty, meaning nothing to report, even when the
    // application failed to start.
    if (!WorkbookChoice::isChosen(path))
        return {};
    if (!m_app)
        return CopyInReport::cannotStart(m_startError);
    return work(*m_app);
}
