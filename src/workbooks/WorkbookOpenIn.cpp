#include "workbooks/WorkbookOpenIn.h"

#include "platform/CellClipboard.h"
#include "platform/OfficeApplication.h"
#include "platform/Workbook.h"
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
    if (WorkbookChoice::isChosen(path)) {
        if (OfficeApplication* app = office.application())
            copyIn(*app, path);
        else
            CopyInReport::cannotStart(m_parent, office.startError());
    }
    // quit without closing the workbook first: it was never changed, and the
    // application ends without saving anything
    office.quit();
}

void WorkbookOpenIn::copyIn(OfficeApplication& app, const QString& path)
{
    int sheets = 0;
    try {
        app.open(path);
        sheets = app.worksheetCount();
    } catch (const std::exception& e) {
        CopyInReport::cannotOpen(m_parent, path, QString::fromStdString(e.what()));
        return;
    }
    try {
        for (int k = 4; k <= sheets; ++k)
            m_target.add();
    } catch (const std::exception& e) {
        CopyInReport::cannotChangeSheets(m_parent, QString::fromStdString(e.what()));
        return;
    }

    const int count = m_target.count(); // read once, as the loop starts
    for (int i = 1; i <= count; ++i) {
        attempt([&] { m_target.rename(i, app.worksheetName(i)); });
        const bool copied = attempt([&] { SheetTransfer::copyUsedRange(app, i); });
        if (copied)
            attempt([&] { CellClipboard::pasteInto(*m_target.sheet(i), 1, 1); });
        attempt([] { CellClipboard::clear(); });
    }
}
