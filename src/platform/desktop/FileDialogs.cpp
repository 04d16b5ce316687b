#include "platform/desktop/FileDialogs.h"

#include <QFileDialog>

namespace FileDialogs {

namespace {
Chooser& currentChooser()
{
    static Chooser chooser;
    return chooser;
}
} // namespace

QStringList openFiles(QWidget* parent, const QString& filter)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFiles, filter });
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QStringList openFilesUnderOneFilter(QWidget* parent, const QString& filter)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFiles, filter });
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({ filter }); // the one-string form would split it at ";;"
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString openFile(QWidget* parent, const QString& filter)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::OpenFile, filter }).value(0);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString chooseFolder(QWidget* parent)
{
    if (currentChooser())
        return currentChooser()({ Request::Kind::Folder, QString() }).value(0);
    return QFileDialog::getExistingDirectory(parent);
}

Chooser setChooser(Chooser chooser)
{
    Chooser previous = currentChooser();
    currentChooser() = std::move(chooser);
    return previous;
}

} // namespace FileDialogs
