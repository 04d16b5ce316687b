#include "app/ArchiveWiring.h"

#include "app/Form1.h"
#include "pictures/PictureList.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveIndexBuild.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchivePlacement.h"
#include "sheet/FillProgress.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The index lives as long as the window: from one import to the end of the fill after it.
class ArchiveImportState : public QObject
{
public:
    using QObject::QObject;
    ArchiveKeyIndex index;
    ArchivePlacement placement;
};

PictureEntries pictureEntries(const Form1& form)
{
    const PictureList* list = form.procedures.pictureList;
    if (!list)
        return {};
    return { list->count(), [list](int i) { return list->entry(i); } };
}
} // namespace

void wireArchiveImport(Form1& form)
{
    auto* state = new ArchiveImportState(&form);

    QObject::connect(form.Command7, &QPushButton::clicked, state, [&form, state] {
        const ArchiveRowChoice rows { form.bufen->isChecked(), form.hang1->text(), form.hang2->text() };
        bool fill = false;
        {
            // the build's progress is on the bar before the fill sets its own
            FillProgress progress(form.PBar1);
            fill = buildArchiveKeyIndex(
                *form.ssp1->workbook(), pictureEntries(form).count, rows, progress, state->index, &form);
        }
        if (fill && form.procedures.zrdr)
            form.procedures.zrdr();
    });

    form.procedures.archivePlacement = [&form, state](FillProgress& progress) {
        Worksheet& scratch = *form.sp2->workbook()->sheet(1);
        state->placement.place(*form.ssp1->workbook(), scratch, pictureEntries(form), state->index, progress);
    };
    form.procedures.emptyArchiveIndex = [state] { state->index.clear(); };
}
