/*
 * Handles each move of the entry sheet's current cell. It writes the active row into the row box,
 * shows the picture named in that row's column A, syncs the picture list, runs the quick-entry
 * expansion, sends the pane to tt.jpg on row 1, and then prefetches neighbouring rows. Each stage
 * has its own try, so a throw ends only that stage. The shown-path box is the shared state that
 * later calls and the zoom keys compare against.
 */
#include "viewer/CurrentRowDisplay.h"

#include "procedures/SharedProcedures.h"
#include "platform/grid/ComponentError.h"
#include "platform/pane/ViewerControl.h"
#include "platform/grid/Workbook.h"
#include "viewer/PicturePage.h"
#include "viewer/ViewerNumbers.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

constexpr int ShortestPath = 6; // a column A text of 5 characters or fewer shows nothing

// The pane takes whole pixels; an offset that is no number fails like the call would.
int offsetArgument(const QLineEdit* box)
{
    const auto value = ViewerNumbers::read(box->text());
    if (!value)
        throw ComponentError("the kept offset \"" + box->text().toStdString() + "\" is not a number");
    return ViewerNumbers::wholePixels(*value);
}

} // namespace

CurrentRowDisplay::CurrentRowDisplay(Workbook& sheet, ViewerControl& pane, const ViewerState& state,
    const QString& programFolder, std::function<void(const QString& shownPath)> listSync,
    const SharedProcedures& procedures)
    : m_sheet(sheet)
    , m_pane(pane)
    , m_state(state)
    , m_programFolder(programFolder)
    , m_listSync(std::move(listSync))
    , m_procedures(procedures)
{ }

void CurrentRowDisplay::selectionChanged()
{
    try {
        recordDisplayAndSync();
    } catch (...) {
        // the rest of the first three steps is skipped; the expansion runs all the same
    }

    try {
        if (const auto& expansion = m_procedures.quickEntryExpansion)
            expansion();
    } catch (...) { }

    int row = 0;
    try {
        row = m_sheet.activeSheet()->activeRow();
        if (row == 1)
            m_pane.navigate(m_programFolder + QStringLiteral("/tt.jpg"));
    } catch (...) {
        // Without a readable row there is nothing to prefetch around, so prefetching is skipped
        // too.
        return;
    }
    prefetchAround(row);
}

void CurrentRowDisplay::recordDisplayAndSync()
{
    m_state.currentRow->setText(QString::number(m_sheet.activeSheet()->activeRow()));
    bool ok = false;
    // The row is read back from the box, not taken from the sheet, so display works from the text
    // the box now holds.
    const int row = m_state.currentRow->text().toInt(&ok);
    if (!ok)
        throw ComponentError("the current row is not a number");
    display(row);
    if (m_listSync)
        m_listSync(m_state.shownPath->text());
}

void CurrentRowDisplay::display(int row)
{
    const QString path = m_sheet.activeSheet()->cell(row, 1).toText();
    // Example: a column A text of 5 characters leaves both the pane and the shown-path box
    // untouched.
    if (path.size() < ShortestPath)
        return;
    // Reselecting the row already shown skips the redraw but still rewrites the box.
    if (path != m_state.shownPath->text()) {
        if (PicturePage::isNavigated(path)) {
            m_pane.navigate(path);
        } else {
            const bool keep = m_state.keepZoom->isChecked();
            m_pane.documentOpen();
            m_pane.documentWrite(
                keep ? PicturePage::zoomed(path, m_state.zoomPercent->text()) : PicturePage::fullPane(path));
            m_pane.documentClose();
            // The kept offsets are replayed after the page is written, vertical first, so a new
            // picture opens scrolled as far as the previous one was.
            if (m_state.keepZoom->isChecked()) {
                m_pane.scrollBy(0, offsetArgument(m_state.verticalKept));
                m_pane.scrollBy(offsetArgument(m_state.horizontalKept), 0);
            }
        }
    }
    // Reached only when every pane call succeeded; after a throw the box keeps the previous path,
    // so the next move to this row tries again.
    m_state.shownPath->setText(path);
}

void CurrentRowDisplay::prefetchAround(int row)
{
    // Not one of the handler's steps: whatever goes wrong here changes nothing shown.
    try {
        const QString shown = m_state.shownPath->text();
        const bool keep = m_state.keepZoom->isChecked();
        for (int step : PrefetchRows) {
            // Example: on row 1 the step -1 gives row 0, which is skipped while steps 1 and 2
            // still run.
            if (row + step < 1)
                continue;
            const QString path = m_sheet.activeSheet()->cell(row + step, 1).toText();
            // Paths too short to show, or the one just displayed, are not fetched twice.
            if (path.size() < ShortestPath || path == shown)
                continue;
            if (PicturePage::isNavigated(path))
                m_pane.prefetchNavigate(path);
            else
                m_pane.prefetchPage(keep ? PicturePage::zoomed(path, m_state.zoomPercent->text())
                                         : PicturePage::fullPane(path));
        }
    } catch (...) { }
}
