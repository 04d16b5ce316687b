#include "pictures/PictureListCommands.h"

#include "pictures/FolderWalk.h"
#include "pictures/HorizontalExtent.h"
#include "pictures/PictureFilter.h"
#include "pictures/PictureList.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QtDebug>

#include <algorithm>

namespace {

// The hourglass for as long as a search runs, whatever way it ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

PictureListCommands::PictureListCommands(PictureList& list, const PictureListControls& controls,
    const SharedProcedures& procedures, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_controls(controls)
    , m_procedures(procedures)
{ }

QString PictureListCommands::countLine(int count)
{
    return QStringLiteral("共选择图片文件-") + QString::number(count) + QStringLiteral("-个");
}

bool PictureListCommands::isDroppedFolder(const QString& entry)
{
    return entry.size() < 4 || entry.at(entry.size() - 4) != QLatin1Char('.');
}

void PictureListCommands::addFiles()
{
    // the dialog hands back full paths; the list is not emptied first
    const QStringList chosen
        = FileDialogs::openFilesUnderOneFilter(m_controls.window, PictureFilter::openFilesFilter());
    const Before earlier = before();
    m_list.add(chosen);
    widenExtentToEntries();
    finishAddition(earlier);
}

void PictureListCommands::addFolder()
{
    QString folder = FileDialogs::chooseFolder(m_controls.window);
    if (folder.isEmpty()) {
        MessageBoxes::inform(m_controls.window, QStringLiteral("请选择目录"));
        return;
    }
    const Before earlier = before();
    {
        WaitCursor wait;
        m_list.clear();
        // one listing of each folder serves all four patterns, with the same result
        m_list.add(FolderWalk::find(folder, PictureFilter::folderPatterns()));
    }
    if (m_controls.List1)
        HorizontalExtent::of(m_controls.List1)
            ->setExtent(HorizontalExtent::measure(m_list, m_controls.List1->font()));
    m_list.removeIf([](const QString& path) { return !PictureFilter::hasPictureText(path); });
    finishAddition(earlier);
}

void PictureListCommands::drop(const QStringList& paths)
{
    const Before earlier = before();
    {
        WaitCursor wait;
        m_list.add(paths);
        // Every folder entry of the list is walked, from the last to the first. What a
        // walk finds sorts after the folder it was found in, so the entries before it
        // keep their places and the found ones are never visited themselves: walking
        // the entries as they stood before the walks gives the same list.
        const QStringList visited = m_list.entries();
        QStringList found;
        for (auto entry = visited.crbegin(); entry != visited.crend(); ++entry) {
            if (!isDroppedFolder(*entry))
                continue;
            QString folder = *entry;
            found += FolderWalk::find(folder, PictureFilter::dropPatterns());
        }
        m_list.add(found);
    }
    widenExtentToEntries();
    finishAddition(earlier);
}

void PictureListCommands::clear()
{
    m_list.clear();
    if (!m_controls.ssp1)
        return;
    try {
        m_controls.ssp1->activeSheet()->clear();
    } catch (const ComponentError& error) {
        MessageBoxes::inform(
            m_controls.window, QStringLiteral("清空表格失败：") + QString::fromLocal8Bit(error.what()));
    }
}

int PictureListCommands::selectedIndex() const
{
    if (!m_controls.List1 || !m_controls.List1->selectionModel())
        return -1;
    const QModelIndexList selected = m_controls.List1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void PictureListCommands::select(int index)
{
    if (m_controls.List1)
        m_controls.List1->setCurrentIndex(m_list.index(index));
}

void PictureListCommands::previous()
{
    const int index = selectedIndex();
    if (index - 1 >= 0 && m_list.count() >= 2)
        select(index - 1);
}

void PictureListCommands::next()
{
    const int index = selectedIndex();
    if (index + 1 <= m_list.count() - 1 && m_list.count() >= 2)
        select(index + 1);
}

void PictureListCommands::filecount()
{
    if (m_controls.List1)
        m_controls.List1->viewport()->update();
    if (m_controls.Text5)
        m_controls.Text5->setText(countLine(m_list.count()));
}

void PictureListCommands::widenExtentToEntries()
{
    // Only a folder sets the extent outright; the other additions widen it when they
    // bring a wider entry, so every path can still be scrolled into view.
    if (!m_controls.List1)
        return;
    HorizontalExtent* extent = HorizontalExtent::of(m_controls.List1);
    const int needed = HorizontalExtent::measure(m_list, m_controls.List1->font());
    if (needed > extent->extent())
        extent->setExtent(needed);
}

PictureListCommands::Before PictureListCommands::before() const
{
    Before earlier;
    earlier.entries = m_list.entries();
    earlier.selected = selectedIndex();
    if (m_controls.List1)
        earlier.extent = HorizontalExtent::of(m_controls.List1)->extent();
    return earlier;
}

void PictureListCommands::finishAddition(const Before& before)
{
    if (m_procedures.fillMayMoveTypedRows && !m_procedures.fillMayMoveTypedRows()) {
        // the operator keeps the typed rows beside their pictures: the addition is undone
        // and the count line, the sheet and the progress bar were never touched
        m_list.clear();
        m_list.add(before.entries);
        if (m_controls.List1)
            HorizontalExtent::of(m_controls.List1)->setExtent(before.extent);
        if (before.selected >= 0)
            select(before.selected);
        return;
    }
    filecount();
    if (m_procedures.zrdr)
        m_procedures.zrdr();
}
