#include "workbooks/CopyInReport.h"

#include "platform/MessageBoxes.h"

#include <QDir>

namespace CopyInReport {

namespace {
QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n原因：") + reason;
}
} // namespace

void cannotStart(QWidget* parent, const QString& reason)
{
    MessageBoxes::inform(parent,
        withReason(QStringLiteral("表格程序（LibreOffice）无法启动，工作簿没有打开。"
                                  "请确认已安装 LibreOffice Calc。"),
            reason));
}

void cannotOpen(QWidget* parent, const QString& path, const QString& reason)
{
    MessageBoxes::inform(parent,
        withReason(QStringLiteral("无法打开工作簿“%1”。\n"
                                  "它可能已损坏、设有密码，或者不是表格文件。")
                       .arg(QDir::toNativeSeparators(path)),
            reason));
}

void cannotChangeSheets(QWidget* parent, const QString& reason)
{
    MessageBoxes::inform(
        parent, withReason(QStringLiteral("录入表无法增加或删除工作表，工作簿没有复制进来。"), reason));
}

} // namespace CopyInReport
