#include "platform/grid/SheetHeader.h"

#include "platform/grid/SheetModel.h"

#include <algorithm>

SheetHeader::SheetHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    // as a table view's own headers: a click selects the row or column, the current one stands out
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize SheetHeader::sizeHint() const
{
    QSize hint(0, 0);
    int sections = count();
    // rows a sheet's model still holds back are measured already, so the header keeps its width
    if (const auto* sheet = qobject_cast<const SheetModel*>(model());
        sheet && orientation() == Qt::Vertical && sheet->heldRows())
        sections = Worksheet::MaxRows;
    // the first and the last shown label, looking no further than Qt's own measure does
    for (int i = 0; i < std::min(sections, 100); ++i) {
        if (!isSectionHidden(i)) {
            hint = hint.expandedTo(sectionSizeFromContents(i));
            break;
        }
    }
    for (int i = sections - 1; i >= std::max(0, sections - 100); --i) {
        if (i >= count() || !isSectionHidden(i)) {
            hint = hint.expandedTo(sectionSizeFromContents(i));
            break;
        }
    }
    return hint;
}
