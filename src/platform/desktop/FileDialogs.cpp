/*
 * Each dialog function passes a Request (kind, filter, start folder) to the installed chooser when
 * there is one, and otherwise opens a Qt dialog. The chooser is a function-local static that
 * setChooser swaps. For the kinds with a single answer, the first entry of the chooser's list is
 * used. chooseFolder starts at desktopFolder, which tries XDG_DESKTOP_DIR, then Qt's desktop
 * location, and falls back to the home folder when the result does not name an existing folder.
 */
#include "platform/desktop/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileDialogs {

namespace {
Chooser& currentChooser()
{
    // As a static inside a function, the chooser is built on first use, whatever the start-up
    // order of other files.
    static Chooser chooser;
    return chooser;
}
} // namespace

QStringList openFiles(QWidget* parent, const QString& filter)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFiles, filter, QString() });
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QStringList openFilesUnderOneFilter(QWidget* parent, const QString& filter)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFiles, filter, QString() });
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({ filter }); // the one-string form would split it at ";;"
    // A cancelled dialog gives an empty list, as openFiles does.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString openFile(QWidget* parent, const QString& filter)
{
    // value(0) gives an empty string when the chooser returns no entries, the same as a cancelled
    // dialog.
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFile, filter, QString() }).value(0);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString chooseFolder(QWidget* parent)
{
    const QString start = desktopFolder();
    if (currentChooser())
        return currentChooser()({ Request::Kind::Folder, QString(), start }).value(0);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

QString desktopFolder()
{
    // the variable set in the session wins over the user-dirs file, which Qt reads
    QString desktop = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (desktop.isEmpty())
        desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt names ~/Desktop even where no such folder was ever made
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir())
        return QDir::homePath();
    return desktop;
}

Chooser setChooser(Chooser chooser)
{
    // The previous chooser is returned so that the caller can put it back.
    Chooser previous = currentChooser();
    currentChooser() = std::move(chooser);
    return previous;
}

} // namespace FileDialogs
