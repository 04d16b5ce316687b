#include "workbooks/WorkbookCopyIn.h"

#include "platform/grid/CellClipboard.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/office/OfficeApplication.h"
#include "platform/grid/Workbook.h"
#include "workbooks/CopyInReport.h"
#include "workbooks/OfficeRun.h"
#include "workbooks/SheetTransfer.h"
#include "workbooks/WorkbookChoice.h"

using SheetTransfer::attempt;

WorkbookCopyIn::WorkbookCopyIn(Workbook& entrySheet, OfficeLauncher& launcher, Surroundings surroundings)
    : m_entry(entrySheet)
    , m_launcher(launcher)
    , m_around(std::move(surroundings))
{ }

void WorkbookCopyIn::run()
{
    const QString path = WorkbookChoice::ask(m_around.parent);
    // started also when the dialog was cancelled; quit however the run ends
    OfficeRun office(m_launcher);
    if (m_around.showPath)
        m_around.showPath(path);

    const QString failure
        = office.workOnChosen(path, [&](OfficeApplication& app) { return copyIn(app, path); });

    // Closing: each step skipped when it fails.
    if (OfficeApplication* app = office.application())
        attempt([app] { app->closeWithoutSaving(); });
    office.quit();
    if (m_around.hideWaitWindow)
        m_around.hideWaitWindow();
    attempt([this] { m_entry.select(2, 1); });
    // told once the office has quit, so that none runs on while the message is read
    if (!failure.isEmpty())
        MessageBoxes::inform(m_around.parent, failure);
}

QString WorkbookCopyIn::copyIn(OfficeApplication& app, const QString& path)
{
    try {
        // trimming from the last, so that the first three remain
        for (int k = m_entry.count(); k >= 4; --k)
            m_entry.remove(k);
    } catch (const std::exception& e) {
        return CopyInReport::cannotChangeSheets(QString::fromStdString(e.what()));
    }
    for (int i = 1; i <= m_entry.count(); ++i)
        m_entry.sheet(i)->clear();

    if (const QString failure = SheetTransfer::openAndMakeRoom(app, path, m_entry); !failure.isEmpty())
        return failure;

    if (m_around.showWaitWindow)
        m_around.showWaitWindow();
    copySheets(app);
    return {};
}

void WorkbookCopyIn::copySheets(OfficeApplication& app)
{
    const int count = m_entry.count(); // read once, as the loop starts
    for (int i = 1; i <= count; ++i) {
        attempt([&] { m_entry.rename(i, app.worksheetName(i)); });
        attempt([&] { app.unhideAll(i); });
        const bool copied = attempt([&] { SheetTransfer::copyUsedRange(app, i); });
        attempt([&] { m_entry.sheet(i)->clear(); });
        // Only what this sheet put on the clipboard is pasted: a failed copy must not
        // bring in whatever the clipboard held before.
        if (copied)
            attempt([&] { CellClipboard::pasteInto(*m_entry.sheet(i), 1, 1); });
        attempt([] { CellClipboard::clear(); });
    }
}
