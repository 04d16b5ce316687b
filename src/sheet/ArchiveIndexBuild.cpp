/*
 * Checks the row boxes, prepares the active sheet with two inserted columns and a marker in A1,
 * then builds the archive key index with one record per scanned row while reporting progress.
 * rowBoxNumber refuses bad box text before any sheet change, and appendRecord picks the record
 * layout from the sheet's name. A ComponentError from a sheet call ends the build with a message
 * and keeps the records appended so far.
 */
#include "sheet/ArchiveIndexBuild.h"

#include "platform/grid/ComponentError.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchiveNumbers.h"
#include "sheet/FillProgress.h"

namespace {
const QString Marker = QStringLiteral("Velmora");

// Rows past the used range hold nothing and are not looked up, so that a range to the
// sheet's last row costs little more than its filled part.
void appendRecord(ArchiveKeyIndex& index, const Worksheet& sheet, int row, bool used, CatalogueKind kind)
{
    // Rows beyond the used range give no cell, which appendZeroFilled pads as empty, so every row
    // still adds a record of full width.
    const auto cell = [&](int column) { return used ? sheet.find(row, column) : std::nullopt; };
    const auto pointer = [](const std::optional<CellValue>& value) { return value ? &*value : nullptr; };
    switch (kind) {
    case CatalogueKind::ItemLevel: {
        const auto volume = cell(CatalogueColumns::VolumeOfItemSheet);
        const auto item = cell(CatalogueColumns::Item);
        index.appendItemRecord(pointer(volume), pointer(item));
        break;
    }
    case CatalogueKind::VolumeLevel: {
        const auto volume = cell(CatalogueColumns::VolumeOfVolumeSheet);
        index.appendVolumeRecord(pointer(volume));
        break;
    }
    case CatalogueKind::None:
        break;
    }
}
} // namespace

std::optional<int> rowBoxNumber(const QString& text)
{
    const QString digits = text.trimmed();
    // At most ten digits fit in qint64, so the loop cannot overflow; " 12 " gives 12, while "0"
    // and "1.5" give nothing.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value < 1 || value > Worksheet::MaxRows)
        return std::nullopt;
    return int(value);
}

bool buildArchiveKeyIndex(Workbook& entrySheet, int pictureCount, const ArchiveRowChoice& rows,
    FillProgress& progress, ArchiveKeyIndex& index, QWidget* parent)
{
    // When all rows are scanned, start stays at row 2 and end stays unset, because the used
    // range's last row bounds the scan.
    std::optional<int> start = 2, end;
    if (rows.partial) {
        start = rowBoxNumber(rows.startRow);
        end = rowBoxNumber(rows.endRow);
        if (!start || !end) {
            MessageBoxes::inform(
                parent, QStringLiteral("起始行和终止行须填写 1 到 %1 之间的整数。").arg(Worksheet::MaxRows));
            return false;
        }
    }

    Worksheet& sheet = *entrySheet.activeSheet();
    try {
        // the build writes only the preparation; the views hear of each column as it goes in
        const QString name = sheet.name();
        // The marker counts only while the picture list holds at least one picture; with an empty
        // list the two columns are inserted even when A1 already carries it.
        const bool prepared = pictureCount >= 1 && sheet.cell(1, 1).toText().contains(Marker);
        if (!prepared) {
            sheet.insertColumnAtA();
            sheet.insertColumnAtA();
            sheet.setCell(1, 1, CellValue::text(Marker));
        }

        index.restart(*start);
        const int usedRows = sheet.usedRange().lastRow();
        progress.setRange(0, usedRows);
        // In partial mode last may pass the used range: with start 2, end 100 and 40 used rows,
        // rows 41 to 100 append padded empty records, so row arithmetic stays aligned.
        const int last = rows.partial ? *end : usedRows;
        const CatalogueKind kind = catalogueKindOf(name);
        if (kind != CatalogueKind::None && last >= *start)
            index.reserve(qsizetype(last - *start + 1) * 10);
        for (int i = *start; i <= last; ++i) {
            progress.setValue(i);
            appendRecord(index, sheet, i, i <= usedRows, kind);
        }
        progress.flush();
        return true;
    } catch (const ComponentError& error) {
        // the records appended so far stay; the fill does not run
        progress.flush();
        MessageBoxes::inform(
            parent, QStringLiteral("导入未完成：%1").arg(QString::fromStdString(error.what())));
        return false;
    }
}
