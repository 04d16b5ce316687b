#pragma once

#include <QString>

// What the operator is told when a workbook cannot be copied in at all.
namespace CopyInReport {

QString cannotStart(const QString& reason);
QString cannotOpen(const QString& path, const QString& reason);
// The application ended while it opened the workbook: no fault of the file.
QString officeStopped(const QString& path, const QString& reason);
// A file the application would only take in through a repair, and then in part.
QString damaged(const QString& path);
QString cannotChangeSheets(const QString& reason);

} // namespace CopyInReport
