/*
 * Shows the open dialog with its single workbook filter and judges whether the returned path is a
 * choice.
 */
#include "workbooks/WorkbookChoice.h"

#include "platform/desktop/FileDialogs.h"

namespace WorkbookChoice {

QString filter()
{
    return QStringLiteral("excel文件（*.xls,;*.xlsx;) (*.xls *.xlsx *.XLS *.XLSX *.ods *.ODS)");
}

QString ask(QWidget* parent)
{
    return FileDialogs::openFile(parent, filter());
}

bool isChosen(const QString& path)
{
    return path.size() > 5;
}

} // namespace WorkbookChoice
