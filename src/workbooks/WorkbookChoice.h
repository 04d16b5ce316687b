#pragma once

#include <QString>

class QWidget;

// The one-file open dialog of both workbook commands and what counts as a choice.
namespace WorkbookChoice {

// The dialog's one filter: its description as the operator knows it; the patterns in
// both cases so that every dialog matches them without regard to case, and the
// office's own format besides, which the application opens as well.
QString filter();

// The chosen path; empty when the dialog is cancelled.
QString ask(QWidget* parent);

// A path of five characters or fewer counts as no choice.
bool isChosen(const QString& path);

} // namespace WorkbookChoice
