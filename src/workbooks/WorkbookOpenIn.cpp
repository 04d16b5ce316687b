/*
 * Handles the command that copies a chosen workbook's worksheets into the target by position. run
 * asks for the file and hands copyIn to OfficeRun. It then quits the office and only afterwards
 * shows any failure. Inside copyIn, a failed per-sheet step is skipped and the loop goes on.
 */
#include "workbooks/WorkbookOpenIn.h"

#include "platform/grid/CellClipboard.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/office/OfficeApplication.h"
#include "platform/grid/Workbook.h"
#include "workbooks/CopyInReport.h"
#include "workbooks/OfficeRun.h"
#include "workbooks/SheetTransfer.h"
#include "workbooks/WorkbookChoice.h"

using SheetTransfer::attempt;

WorkbookOpenIn::WorkbookOpenIn(Workbook& target, OfficeLauncher& launcher, QWidget* parent)
    : m_target(target)
    , m_launcher(launcher)
    , m_parent(parent)
{ }

void WorkbookOpenIn::run()
{
    const QString path = WorkbookChoice::ask(m_parent);
    OfficeRun office(m_launcher);
    const QString failure
        = office.workOnChosen(path, [&](OfficeApplication& app) { return copyIn(app, path); });
    // quit without closing the workbook first: it was never changed, and the
    // application ends without saving anything
    office.quit();
    // Shown only after the office has quit.
    if (!failure.isEmpty())
        MessageBoxes::inform(m_parent, failure);
}

QString WorkbookOpenIn::copyIn(OfficeApplication& app, const QString& path)
{
    if (const QString failure = SheetTransfer::openAndMakeRoom(app, path, m_target); !failure.isEmpty())
        return failure;

    // Includes any worksheets openAndMakeRoom just added, and is fixed before the loop starts.
    const int count = m_target.count(); // read once, as the loop starts
    for (int i = 1; i <= count; ++i) {
        attempt([&] { m_target.rename(i, app.worksheetName(i)); });
        // A paste follows only a successful copy, so a failed read never pastes what the clipboard
        // held before. The clipboard is cleared either way.
        const bool copied = attempt([&] { SheetTransfer::copyUsedRange(app, i); });
        if (copied)
            attempt([&] { CellClipboard::pasteInto(*m_target.sheet(i), 1, 1); });
        attempt([] { CellClipboard::clear(); });
    }
    return {};
}
