#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The open-file dialogs and the folder picker. Tests install a chooser instead.
namespace FileDialogs {

struct Request
{
    enum class Kind { OpenFiles, OpenFile, Folder } kind = Kind::OpenFile;
    QString filter; // Qt filter text, e.g. "图片文件 (*.jpg *.png)"
    QString startFolder; // where the dialog opens; empty for its own default
};

// Several existing files; empty when cancelled.
QStringList openFiles(QWidget* parent, const QString& filter);
// The same under one filter taken whole, so that its description may hold ";;"; the
// dialog shows the description alone.
QStringList openFilesUnderOneFilter(QWidget* parent, const QString& filter);
// One existing file; empty when cancelled.
QString openFile(QWidget* parent, const QString& filter);
// A folder, the picker starting at the desktop folder; empty when cancelled.
QString chooseFolder(QWidget* parent);
// The user's desktop folder (XDG_DESKTOP_DIR), or the home folder where there is none.
QString desktopFolder();

using Chooser = std::function<QStringList(const Request&)>;
// Replaces the real dialogs (nullptr restores them); returns the previous chooser.
Chooser setChooser(Chooser chooser);

} // namespace FileDialogs
