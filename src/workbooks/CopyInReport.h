#pragma once

#include <QString>

// What the operator is told when a workbook cannot be copied in at all.
namespace CopyInReport {

QString cannotStart(const QString& reason);
QString cannotOpen(const QString& path, const QString& reason);
QString cannotChangeSheets(const QString& reason);

} // namespace CopyInReport
