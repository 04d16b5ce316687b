/*
 * Builds the list of cell changes for a block write and replays it on the sheet: redo writes each
 * after value and undo each before value.
 */
#include "platform/grid/SheetEditCommand.h"

#include <algorithm>
#include <memory>

namespace {
// Beyond this many cells one reset of the views is cheaper than a signal per cell.
constexpr size_t BulkThreshold = 64;
}

SheetEditCommand::SheetEditCommand(Worksheet* sheet, Changes changes, const QString& text)
    : QUndoCommand(text)
    , m_sheet(sheet)
    , m_changes(std::move(changes))
{ }

SheetEditCommand::Changes SheetEditCommand::changesFor(
    const Worksheet& sheet, int top, int left, const CellBlock& after)
{
    Changes changes;
    for (int r = 0; r < after.size(); ++r) {
        for (int c = 0; c < after[r].size(); ++c) {
            const auto before = sheet.find(top + r, left + c);
            const CellValue& value = after[r][c];
            // A stored cell counts as changed when its value or its format differs. A missing cell
            // counts only when the new value is non-empty, so writing empties over empty cells
            // records nothing.
            if (before ? *before != value || before->format() != value.format() : !value.isEmpty())
                changes.push_back({ top + r, left + c, before ? *before : CellValue(), value });
        }
    }
    return changes;
}

QPoint SheetEditCommand::firstCell() const
{
    if (m_changes.empty())
        return {};
    QPoint first(m_changes.front().row, m_changes.front().column);
    for (const Change& change : m_changes) {
        first.setX(std::min(first.x(), change.row));
        // The row and column minima are taken separately (x the row, y the column), so the point
        // need not be a cell that changed.
        first.setY(std::min(first.y(), change.column));
    }
    return first;
}

void SheetEditCommand::redo()
{
    apply(true);
}

void SheetEditCommand::undo()
{
    apply(false);
}

void SheetEditCommand::apply(bool forward)
{
    if (!m_sheet)
        return;
    struct Applying
    {
        Applying() { ++s_applying; }
        ~Applying() { --s_applying; }
    } applying;
    // Declared after applying, bulk is destroyed first, so whatever its end causes still happens
    // while applying() reports true.
    std::unique_ptr<Worksheet::BulkUpdate> bulk;
    if (m_changes.size() > BulkThreshold)
        bulk = std::make_unique<Worksheet::BulkUpdate>(*m_sheet);
    for (const Change& change : m_changes)
        m_sheet->setCell(change.row, change.column, forward ? change.after : change.before);
}
