/*
 * Builds the operator's messages for a workbook that could not be copied in. Paths are shown with
 * the platform's separators, and a reason, when given, follows after a blank line.
 */
#include "workbooks/CopyInReport.h"

#include <QDir>

namespace CopyInReport {

namespace {
QString withReason(const QString& text, const QString& reason)
{
    // An empty reason leaves the message alone, with no empty reason heading.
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

QString officeStopped(const QString& path, const QString& reason)
{
    return withReason(
        QStringLiteral("打开工作簿“%1”时表格程序（LibreOffice）停止了运行，工作簿没有复制进来。\n"
                       "文件本身没有改动，可以再试一次。")
            .arg(QDir::toNativeSeparators(path)),
        reason);
}

// Takes no reason, so nothing is ever appended.
QString damaged(const QString& path)
{
    return QStringLiteral("工作簿“%1”已损坏，没有复制任何内容。\n请改用完好的副本。")
        .arg(QDir::toNativeSeparators(path));
}

QString cannotChangeSheets(const QString& reason)
{
    return withReason(QStringLiteral("录入表无法增加或删除工作表，工作簿没有复制进来。"), reason);
}

} // namespace CopyInReport
