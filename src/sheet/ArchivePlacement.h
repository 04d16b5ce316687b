#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class ArchiveKeyIndex;
class FillProgress;
class Workbook;
class Worksheet;

// The picture list as the placement reads it: a count and the entries by number.
struct PictureEntries
{
    int count = 0;
    std::function<QString(int)> entry;

    // The list must outlive the returned entries.
    static PictureEntries of(const QStringList& list);
};

// The fill's archive matching: the first picture of each archive document goes to the
// catalogue row that carries the document's archive numbers, found through the index.
// The folder two levels above a picture names its volume, and on item-level sheets the
// picture's own folder names the item. A failing sheet call throws ComponentError and
// ends the whole fill.
class ArchivePlacement
{
public:
    using Clock = std::function<QDateTime()>;

    ArchivePlacement();
    // The time each stamp carries; the current time when none is set.
    void setClock(Clock clock);

    // Places the pictures on the active sheet of the entry sheet. The scratch sheet keeps
    // the split paths of the current, previous and next picture, and is never emptied.
    void place(Workbook& entrySheet, Worksheet& scratch, const PictureEntries& pictures,
        const ArchiveKeyIndex& index, FillProgress& progress);

    // The name of the sheet of the latest placement (the window's importsheet).
    QString importSheet() const { return m_importSheet; }

private:
    QString stamp();

    Clock m_clock;
    QString m_importSheet;
    // the stamp shows whole seconds, so one text serves every document of the same second
    qint64 m_stampSecond = -1;
    QString m_stamp;
};
