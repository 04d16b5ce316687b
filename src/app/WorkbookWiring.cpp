#include "app/WorkbookWiring.h"

#include "app/Form1.h"
#include "platform/grid/SheetView.h"
#include "platform/office/OfficeClient.h"
#include "workbooks/Form5.h"
#include "workbooks/SheetExport.h"
#include "workbooks/WorkbookCopyIn.h"
#include "workbooks/WorkbookOpenIn.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

void wireWorkbookCommands(Form1& form)
{
    // the application is started anew by each run of a command; the launcher only knows how
    auto launcher = std::make_shared<OfficeClientLauncher>();
    // the wait window has no owner window, so it goes with the main window by hand
    auto* wait = new Form5;
    QObject::connect(&form, &QObject::destroyed, wait, [wait] { delete wait; });

    QObject::connect(form.Command8, &QPushButton::clicked, &form, [&form, launcher, wait] {
        WorkbookCopyIn::Surroundings around;
        around.parent = &form;
        around.showPath = [&form](const QString& path) { form.Text6->setPlainText(path); };
        around.showWaitWindow = [wait, &form] { wait->showPainted(&form); };
        around.hideWaitWindow = [wait] { wait->hide(); };
        WorkbookCopyIn(*form.ssp1->workbook(), *launcher, around).run();
    });
    QObject::connect(form.Command9, &QPushButton::clicked, &form,
        [&form, launcher] { WorkbookOpenIn(*form.ssp1->workbook(), *launcher, &form).run(); });
    QObject::connect(form.Command11, &QPushButton::clicked, &form,
        [&form] { SheetExport(*form.ssp1->workbook(), &form).run(); });
}
