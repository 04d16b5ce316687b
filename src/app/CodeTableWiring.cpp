/*
 * Creates the one code table editor and offers it to the main window through two shared
 * procedures: one shows it, the other runs the quick-entry expansion on the entry sheet.
 */
#include "app/CodeTableWiring.h"

#include "app/Form1.h"
#include "codes/CodeTableEditor.h"
#include "codes/CodeTableFile.h"
#include "codes/QuickEntryExpansion.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/SheetView.h"

#include <QCoreApplication>

void wireCodeTable(Form1& form)
{
    // a child of the main window: the code table window goes with it
    auto* editor
        = new CodeTableEditor(std::make_unique<OfficeClientLauncher>(), CodeTableFile::defaultPath(), &form);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, editor, &CodeTableEditor::unload);
    form.procedures.showCodeTable = [editor] { editor->show(); };
    // The table is fetched through a callback, so each run reads the editor's current table.
    form.procedures.quickEntryExpansion = [&form, editor] {
        QuickEntryExpansion::run(
            *form.ssp1->workbook(), [editor]() -> const Worksheet& { return editor->table(); });
    };
}
