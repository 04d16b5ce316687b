#include "workbooks/SheetExport.h"

#include "platform/desktop/MessageBoxes.h"
#include "workbooks/ExportFileName.h"
#include "workbooks/SpreadsheetXmlWriter.h"

#include <QDir>
#include <QSaveFile>

SheetExport::SheetExport(const Workbook& entrySheet, QWidget* parent)
    : m_entry(entrySheet)
    , m_parent(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{ }

void SheetExport::run()
{
    const QString name = exportFileName(m_clock());
    const QString path = QDir::current().absoluteFilePath(name);
    QString reason;
    if (!writeFile(m_entry, path, &reason))
        MessageBoxes::inform(m_parent,
            QStringLiteral("无法导出到文件“%1”。\n\n原因：%2").arg(QDir::toNativeSeparators(path), reason));
}

bool SheetExport::writeFile(const Workbook& workbook, const QString& path, QString* reason)
{
    QSaveFile file(path);
    // never fall back to writing over the target in place
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    try {
        writeSpreadsheetXml(workbook, file);
    } catch (const std::exception& e) {
        file.cancelWriting();
        if (reason)
            *reason = QString::fromStdString(e.what());
        return false;
    }
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}
