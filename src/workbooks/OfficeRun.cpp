#include "workbooks/OfficeRun.h"

#include "platform/ComponentError.h"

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
