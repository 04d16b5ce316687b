#pragma once

#include "platform/grid/Worksheet.h"

#include <QPoint>
#include <QPointer>
#include <QUndoCommand>
#include <vector>

// One undoable change the operator made to a sheet's cells (an edit, a delete, a paste),
// kept as the cells it changed with their values before and after.
class SheetEditCommand : public QUndoCommand
{
public:
    struct Change
    {
        int row;
        int column;
        CellValue before;
        CellValue after;
    };
    using Changes = std::vector<Change>;

    SheetEditCommand(Worksheet* sheet, Changes changes, const QString& text);

    // The changes that writing `after` with its top-left cell at (top, left) makes,
    // cells that already hold the new value left out.
    static Changes changesFor(const Worksheet& sheet, int top, int left, const CellBlock& after);

    Worksheet* sheet() const { return m_sheet; }
    // The top-left of the changed cells, (0, 0) when there are none.
    QPoint firstCell() const;

    // True while a command writes its cells, so that the resets it causes can be told apart.
    static bool applying() { return s_applying > 0; }

    void redo() override;
    void undo() override;

private:
    void apply(bool forward);

    static inline int s_applying = 0;
    QPointer<Worksheet> m_sheet; // a deleted sheet makes the command do nothing
    Changes m_changes;
};
