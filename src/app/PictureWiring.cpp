/*
 * Builds the picture list model and shares it through the form's procedures, then builds the sheet
 * fill and the list commands on top of it. Two procedure callbacks hold the fill jointly; the
 * commands answer the five Frame1 buttons and the paths dropped on List1.
 */
#include "app/PictureWiring.h"

#include "app/Form1.h"
#include "pictures/PictureDropFilter.h"
#include "pictures/PictureList.h"
#include "pictures/PictureListCommands.h"
#include "platform/grid/SheetView.h"
#include "sheet/SheetFill.h"

#include <QCheckBox>
#include <QListView>
#include <QPointer>
#include <QPushButton>

#include <memory>

void wirePictureCommands(Form1& form)
{
    auto* list = new PictureList(&form);
    form.List1->setModel(list);
    // every row is as high as the first, which keeps a list of 100 000 paths quick
    form.List1->setUniformItemSizes(true);
    form.List1->setSelectionMode(QAbstractItemView::SingleSelection);
    form.procedures.pictureList = list;

    Workbook* entrySheet = form.ssp1->workbook();
    // This is a guarded pointer: once Check1 is destroyed, the fill's check callback returns false
    // instead of touching a deleted box.
    const QPointer<QCheckBox> check1 = form.Check1;
    // Shared ownership keeps the fill alive as long as either zrdr or fillMayMoveTypedRows is
    // still stored.
    auto fill = std::make_shared<SheetFill>(*list,
        SheetFill::Controls {
            &form, entrySheet, form.PBar1, [check1] { return check1 && check1->isChecked(); } },
        form.procedures);
    form.procedures.zrdr = [fill] { fill->zrdr(); };
    form.procedures.fillMayMoveTypedRows = [fill] { return fill->mayMoveTypedRows(); };

    auto* commands = new PictureListCommands(
        *list, { &form, form.List1, form.Text5, entrySheet }, form.procedures, &form);
    QObject::connect(form.Command1, &QPushButton::clicked, commands, &PictureListCommands::addFiles);
    QObject::connect(form.Command5, &QPushButton::clicked, commands, &PictureListCommands::addFolder);
    QObject::connect(form.Command2, &QPushButton::clicked, commands, &PictureListCommands::next);
    QObject::connect(form.Command3, &QPushButton::clicked, commands, &PictureListCommands::previous);
    QObject::connect(form.Command6, &QPushButton::clicked, commands, &PictureListCommands::clear);
    new PictureDropFilter(form.List1, [commands](const QStringList& paths) { commands->drop(paths); });
}
