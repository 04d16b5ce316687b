#include "workbooks/CopyInReport.h"

#include <QDir>

namespace CopyInReport {

namespace {
QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n原因：") + reason;
}
} // namespace

QString cannotStart(const QString& reason)
{
    return withReason(QStringLiteral("表格程序（LibreOffice）无法启动，工作簿没有打开。"
                                     "请确认已安装 LibreOffice Calc。"),
        reason);
}

QString cannotOpen(const QString& path, const QString& reason)
{
    return withReason(QStringLiteral("无法打开工作簿“%1”。\n它可能已损坏、设有密码，或者不是表格文件。")
                          .arg(QDir::toNativeSeparators(path)),
        reason);
}

QString cannotChangeSheets(const QString& reason)
{
    return withReason(QStringLiteral("录入表无法增加或删除工作表，工作簿没有复制进来。"), reason);
}

} // namespace CopyInReport
