#pragma once

#include <QString>
#include <QStringList>

// The file patterns of the picture commands and the extension test after a folder walk.
namespace PictureFilter {

// "添加目录" walks the chosen folder once for each, in this order.
QStringList folderPatterns();
// A dropped folder is walked for these, in this order.
QStringList dropPatterns();
// The filter of the open-file dialog of " 添加文件", in the dialog's own form.
QString openFilesFilter();

// True when the path holds one of ".jpg", ".bmp", ".png", ".tif" or ".pdf" anywhere,
// folder part included. Letter case does not matter: the walks find IMG_0001.JPG,
// and the test must not throw it out again.
bool hasPictureText(const QString& path);

} // namespace PictureFilter
