#pragma once

#include <QString>

class QWidget;

// What the operator is told when a workbook cannot be copied in at all.
namespace CopyInReport {

void cannotStart(QWidget* parent, const QString& reason);
void cannotOpen(QWidget* parent, const QString& path, const QString& reason);
void cannotChangeSheets(QWidget* parent, const QString& reason);

} // namespace CopyInReport
