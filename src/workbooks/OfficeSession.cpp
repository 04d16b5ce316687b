/*
 * Starts the office application at construction and keeps any start failure as text rather than
 * throwing. It quits the application when destroyed.
 */
#include "workbooks/OfficeSession.h"

#include "platform/ComponentError.h"

OfficeSession::OfficeSession(OfficeLauncher& launcher)
{
    try {
        m_app = launcher.start();
        if (!m_app)
            m_startError = QStringLiteral("no application was returned");
    } catch (const std::exception& e) {
        m_startError = QString::fromStdString(e.what());
    }
}

OfficeSession::~OfficeSession()
{
    quit();
}

void OfficeSession::quit()
{
    // Nothing to quit when the start returned no application or threw.
    if (m_app)
        m_app->quit();
}
