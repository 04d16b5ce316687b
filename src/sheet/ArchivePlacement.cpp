/*
 * Walks the picture list in order, writes each path split on "/" into the scratch sheet's current,
 * previous and next rows, and reads folder and volume back from there. A picture is looked up in
 * the key index only when its volume, or its volume and item folder on item-level sheets, differ
 * from its predecessor's. A found row gets a stamp in the mark column and, once its numbers are
 * confirmed, the picture's path. stamp() reuses its text within one second unless a clock is set.
 */
#include "sheet/ArchivePlacement.h"

#include "platform/desktop/GeneralDate.h"
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchiveNumbers.h"
#include "sheet/FillProgress.h"

namespace {
// A picture needs a file name, its folder and the folder above that.
constexpr int LeastParts = 3;

enum ScratchRow { Current = 1, Previous = 2, Next = 3 };
enum ScratchColumn { Folder = 2, Volume = 3 };

QStringList pathParts(const QString& path)
{
    return path.split(QLatin1Char('/'));
}

// The last part into column 1, the one before it into column 2, and so on; every part is
// written as text so that zeros in front stay. Columns further right keep what they hold.
void writeScratchRow(Worksheet& scratch, int row, const QStringList& parts)
{
    const int count = int(parts.size());
    for (int i = 0; i < count; ++i)
        scratch.setText(row, count - i, QLatin1Char('\'') + parts.at(i));
}

QString scratchText(const Worksheet& scratch, int row, int column)
{
    return scratch.cell(row, column).toText();
}

QString volumeKey(const QString& volumeFolder)
{
    // A four-character volume folder gets one leading zero to reach VolumeWidth, so "0012" becomes
    // "00012"; other lengths stay as they are.
    return volumeFolder.size() == 4 ? QLatin1Char('0') + volumeFolder : volumeFolder;
}
} // namespace

PictureEntries PictureEntries::of(const QStringList& list)
{
    return { int(list.size()), [&list](int i) { return list.at(i); } };
}

ArchivePlacement::ArchivePlacement() = default;

void ArchivePlacement::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QString ArchivePlacement::stamp()
{
    if (m_clock)
        return QStringLiteral("kk") + generalDateText(m_clock());
    // reading the clock in local time asks the system for its time zone each time
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != m_stampSecond) {
        m_stampSecond = second;
        m_stamp = QStringLiteral("kk") + generalDateText(QDateTime::fromSecsSinceEpoch(second));
    }
    return m_stamp;
}

void ArchivePlacement::place(Workbook& entrySheet, Worksheet& scratch, const PictureEntries& pictures,
    const ArchiveKeyIndex& index, FillProgress& progress)
{
    Worksheet& sheet = *entrySheet.activeSheet();
    m_importSheet = sheet.name();
    const CatalogueKind kind = catalogueKindOf(m_importSheet);
    const bool itemLevel = kind == CatalogueKind::ItemLevel;

    Worksheet::BulkUpdate sheetBulk(sheet);
    Worksheet::BulkUpdate scratchBulk(scratch);
    // each entry is split once and carried from "next" to "current" to "previous"
    QStringList previous, current, next;
    const int count = pictures.count;
    for (int n = 0; n < count; ++n) {
        progress.setValue(n);
        current = n == 0 ? pathParts(pictures.entry(0)) : std::move(next);
        next.clear();
        writeScratchRow(scratch, Current, current);
        if (n >= 1)
            writeScratchRow(scratch, Previous, previous);
        const bool hasNext = n + 1 < count;
        if (hasNext) {
            next = pathParts(pictures.entry(n + 1));
            writeScratchRow(scratch, Next, next);
        }
        const bool passedOver = kind == CatalogueKind::None || current.size() < LeastParts;
        // Read before previous is overwritten, and previous moves on even for passed-over entries,
        // so each comparison sees the true predecessor.
        const bool previousComparable = n >= 1 && previous.size() >= LeastParts;
        previous = std::move(current);
        if (passedOver)
            continue;

        const QString folder = scratchText(scratch, Current, Folder);
        const QString volume = scratchText(scratch, Current, Volume);
        if (previousComparable) {
            const QString previousFolder = scratchText(scratch, Previous, Folder);
            const QString previousVolume = scratchText(scratch, Previous, Volume);
            const bool sameDocument
                = itemLevel ? volume + folder == previousVolume + previousFolder : volume == previousVolume;
            if (sameDocument)
                continue;
        }

        const QString key = itemLevel ? volumeKey(volume) + folder : volumeKey(volume);
        const int row = index.rowOf(key);
        if (row == 0)
            continue;
        // The stamp is written as soon as a row is found and before its numbers are checked, so a
        // row whose numbers differ from the key still carries it.
        sheet.setCell(row, CatalogueColumns::Mark, CellValue::text(stamp()));

        const QString entry = pictures.entry(n);
        if (itemLevel) {
            const QString numbers
                = zeroFilled(sheet.cell(row, CatalogueColumns::VolumeOfItemSheet), VolumeWidth)
                + zeroFilled(sheet.cell(row, CatalogueColumns::Item), ItemWidth);
            // The key may match across record boundaries, so the row's own numbers are rebuilt and
            // compared, and a mismatch leaves the path unwritten.
            if (numbers != key)
                continue;
            sheet.setCell(row, CatalogueColumns::Path, CellValue::text(entry));
            continue;
        }
        if (zeroFilled(sheet.cell(row, CatalogueColumns::VolumeOfVolumeSheet), VolumeWidth) != key)
            continue;
        const bool nextInSameFolder
            = hasNext && next.size() >= LeastParts && scratchText(scratch, Next, Folder) == folder;
        sheet.setCell(row, CatalogueColumns::Path, CellValue::text(entry));
        if (nextInSameFolder)
            sheet.setCell(row, CatalogueColumns::Mark, CellValue::text(pictures.entry(n + 1)));
    }
    progress.flush();
}
