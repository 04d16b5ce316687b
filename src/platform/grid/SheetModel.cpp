/*
 * Shows one Worksheet as a table model, turning the sheet's 1-based (row, column) cells into
 * 0-based model indexes and back. Reads ask the sheet for a cell each time. Edits are pushed as
 * SheetEditCommand onto the undo stack, or written straight to the sheet when there is none. The
 * sheet's signals come back as dataChanged or as a full reset. holdRows and releaseRows let views
 * see a short sheet first, then gain the other rows as insertions.
 */
#include "platform/grid/SheetModel.h"

#include "platform/grid/SheetEditCommand.h"

#include <QUndoStack>

SheetModel::SheetModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void SheetModel::setSheet(Worksheet* sheet)
{
    // Setting the same sheet again returns before any reset, so views keep their current cell.
    if (sheet == m_sheet)
        return;
    beginResetModel();
    if (m_sheet)
        disconnect(m_sheet, nullptr, this, nullptr);
    m_sheet = sheet;
    if (m_sheet) {
        connect(m_sheet, &Worksheet::cellsChanged, this, &SheetModel::onCellsChanged);
        connect(m_sheet, &Worksheet::contentReset, this, &SheetModel::onContentReset);
        // m_sheet is a raw pointer, so a dying sheet is dropped inside a reset, before views can
        // ask it for more cells.
        connect(m_sheet, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_sheet = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_sheet)
        return 0;
    return m_heldRows ? m_heldRows : Worksheet::MaxRows;
}

void SheetModel::holdRows(int rows)
{
    // A count of MaxRows or more would hide nothing; zero or fewer is ignored too.
    if (rows <= 0 || rows >= Worksheet::MaxRows)
        return;
    beginResetModel();
    m_heldRows = rows;
    endResetModel();
}

void SheetModel::releaseRows()
{
    if (!m_heldRows)
        return;
    // Without a sheet rowCount is 0 either way, so there are no rows to announce as inserted.
    if (!m_sheet) {
        m_heldRows = 0;
        return;
    }
    // With 1024 rows held, rows 1024 to MaxRows - 1 are announced as new.
    beginInsertRows(QModelIndex(), m_heldRows, Worksheet::MaxRows - 1);
    m_heldRows = 0;
    endInsertRows();
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_sheet ? 0 : Worksheet::MaxColumns;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!m_sheet || !index.isValid())
        return {};
    // Model index (0, 0) is the sheet's cell (1, 1), A1.
    const auto v = m_sheet->find(index.row() + 1, index.column() + 1);
    switch (role) {
    case Qt::DisplayRole:
        return v ? v->shownText() : QString();
    case Qt::EditRole:
        return v ? v->editText() : QString();
    case Qt::ToolTipRole:
        // what a cell too narrow for its number would show
        return v && v->isNumber() ? v->shownText() : QVariant();
    case Qt::TextAlignmentRole:
        if (v && v->isNumber())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_sheet || !index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row() + 1, column = index.column() + 1;
    const auto before = m_sheet->find(row, column);
    // typing keeps the cell's number format, and into a date format a date reads as a date
    const CellValue after = CellValue::fromInput(value.toString(), before ? before->format() : 0);
    // An unchanged value and format, or empty input on a missing cell, pushes no command; true
    // still tells the view the edit is done.
    if (before ? *before == after && before->format() == after.format() : after.isEmpty())
        return true;
    if (m_undo) {
        // A missing cell is recorded as an empty CellValue, so undoing restores it as empty; the
        // text reads like "Edit B3".
        SheetEditCommand::Changes changes { { row, column, before ? *before : CellValue(), after } };
        m_undo->push(new SheetEditCommand(
            m_sheet, std::move(changes), tr("Edit %1%2").arg(columnName(column)).arg(row)));
    } else {
        m_sheet->setCell(row, column, after);
    }
    return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? columnName(section + 1) : QString::number(section + 1);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QString SheetModel::columnName(int column)
{
    QString name;
    // Bijective base 26: column 28 gives (27 % 26) = 'B', then n = 1 gives 'A', so "AB"; column 26
    // gives "Z".
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

void SheetModel::onCellsChanged(int top, int left, int bottom, int right)
{
    emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1),
        { Qt::DisplayRole, Qt::EditRole, Qt::TextAlignmentRole });
}

void SheetModel::onContentReset()
{
    beginResetModel();
    endResetModel();
}
