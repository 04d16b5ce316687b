#pragma once

#include <QString>
#include <functional>

class QIODevice;

// Writes an export through a temporary file beside the target, renamed into place only
// when whole, so that a failure leaves neither half a file nor harm to an earlier one.
namespace SheetExportFile {

// False on failure, with the cause in the operator's words.
bool write(const QString& path, const std::function<void(QIODevice&)>& content, QString* reason);

// The cause of a failed file operation, from the system's error number.
QString causeOf(int error);

} // namespace SheetExportFile
