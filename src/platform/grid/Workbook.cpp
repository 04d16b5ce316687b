/*
 * Keeps an ordered list of owned worksheets, addressed from 1 to count() by callers but held
 * 0-based, with m_active as the 0-based index of the active one. Each added sheet is adopted, so
 * its active-cell moves are relayed as selectionChanged only while it is the active sheet;
 * setActiveSheet emits selectionChanged itself, which together makes every move of the active
 * sheet's active cell reach listeners. Adding, removing and renaming emit sheetsChanged, and sheet
 * names are compared without regard to case.
 */
#include "platform/grid/Workbook.h"

#include "platform/grid/ComponentError.h"

Workbook::Workbook(QObject* parent)
    : QObject(parent)
{
    // activeSheet() reads m_sheets.at(m_active) with m_active starting at 0, so this first sheet
    // must exist; remove() refuses to drop the last one.
    add(); // a workbook always holds at least one sheet
}

Workbook::~Workbook() = default;

Worksheet* Workbook::sheet(int index) const
{
    if (index < 1 || index > count())
        throw ComponentError("there is no worksheet number " + std::to_string(index));
    return m_sheets[index - 1].get();
}

int Workbook::indexOf(const Worksheet* sheet) const
{
    for (int i = 0; i < count(); ++i)
        if (m_sheets[i].get() == sheet)
            return i + 1;
    return 0;
}

Worksheet* Workbook::sheetNamed(const QString& name) const
{
    for (const auto& s : m_sheets)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

void Workbook::adopt(Worksheet* sheet)
{
    connect(sheet, &Worksheet::activeCellChanged, this, [this, sheet] {
        if (sheet == activeSheet())
            emit selectionChanged();
    });
}

Worksheet* Workbook::add()
{
    // Starting at count() + 1 skips lower free numbers: with Sheet1 and Sheet3 (count 2) it tries
    // Sheet3, finds it taken, and settles on Sheet4.
    int n = count() + 1;
    while (sheetNamed(QStringLiteral("Sheet%1").arg(n)))
        ++n;
    return add(QStringLiteral("Sheet%1").arg(n));
}

Worksheet* Workbook::add(const QString& name)
{
    if (name.isEmpty() || sheetNamed(name))
        throw ComponentError("a worksheet cannot be named \"" + name.toStdString() + "\"");
    m_sheets.push_back(std::make_unique<Worksheet>(name, this));
    adopt(m_sheets.back().get());
    emit sheetsChanged();
    return m_sheets.back().get();
}

void Workbook::remove(int index)
{
    // Called only for its range check, which throws for a bad number.
    sheet(index);
    if (count() == 1)
        throw ComponentError("a workbook keeps at least one worksheet");
    const bool wasActive = (index - 1 == m_active);
    // The sheet is moved out and destroyed only after the signals, so handlers running during them
    // still see a live object.
    std::unique_ptr<Worksheet> doomed = std::move(m_sheets[index - 1]);
    m_sheets.erase(m_sheets.begin() + (index - 1));
    // Keeps the same sheet active when an earlier one goes, and clamps when the last one goes:
    // with three sheets and the third active (m_active 2), removing 3 leaves count 2, so m_active
    // becomes 1.
    if (index - 1 < m_active || m_active >= count())
        m_active = std::max(0, m_active - 1);
    emit sheetsChanged();
    if (wasActive)
        emit activeSheetChanged();
    doomed.reset();
}

void Workbook::rename(int index, const QString& name)
{
    Worksheet* target = sheet(index);
    Worksheet* holder = sheetNamed(name);
    // A holder equal to the target lets a sheet be renamed to its own name in another case.
    if (name.isEmpty() || (holder && holder != target))
        throw ComponentError("a worksheet cannot be named \"" + name.toStdString() + "\"");
    target->setName(name);
    emit sheetsChanged();
}

void Workbook::setActiveSheet(int index)
{
    sheet(index);
    // Choosing the already active sheet emits nothing.
    if (index - 1 == m_active)
        return;
    m_active = index - 1;
    emit activeSheetChanged();
    emit selectionChanged();
}

void Workbook::select(int row, int column)
{
    activeSheet()->setActiveCell(row, column);
}
