/*
 * Exports the entry sheet to a timestamped file in the current folder. It writes through
 * SheetExportFile and tells the operator in a message box when that fails.
 */
#include "workbooks/SheetExport.h"

#include "platform/desktop/MessageBoxes.h"
#include "workbooks/ExportFileName.h"
#include "workbooks/SheetExportFile.h"
#include "workbooks/SpreadsheetXmlWriter.h"

#include <QDir>

SheetExport::SheetExport(const Workbook& entrySheet, QWidget* parent)
    : m_entry(entrySheet)
    , m_parent(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{ }

void SheetExport::run()
{
    // The name is built from the clock's value, so a test clock fixes it. The path is resolved
    // against the process's current directory.
    const QString name = exportFileName(m_clock());
    const QString path = QDir::current().absoluteFilePath(name);
    QString reason;
    if (!writeFile(m_entry, path, &reason))
        MessageBoxes::inform(m_parent,
            QStringLiteral("无法导出到文件“%1”。\n\n原因：%2").arg(QDir::toNativeSeparators(path), reason));
}

bool SheetExport::writeFile(const Workbook& workbook, const QString& path, QString* reason)
{
    return SheetExportFile::write(
        path, [&](QIODevice& file) { writeSpreadsheetXml(workbook, file); }, reason);
}
