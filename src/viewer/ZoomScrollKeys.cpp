/*
 * On each timer tick, tests six Ctrl+letter chords. Zoom chords change the percent box and rewrite
 * or re-zoom the shown picture. Scroll chords add to a kept-offset box and scroll the pane. The
 * boxes are updated before the pane call, so they change even when the pane fails.
 */
#include "viewer/ZoomScrollKeys.h"

#include "platform/desktop/KeyState.h"
#include "platform/pane/ViewerControl.h"
#include "viewer/PicturePage.h"
#include "viewer/ViewerNumbers.h"

#include <QLineEdit>

ZoomScrollKeys::ZoomScrollKeys(KeyState& keys, ViewerControl& pane, const ViewerState& state)
    : m_keys(keys)
    , m_pane(pane)
    , m_state(state)
{ }

void ZoomScrollKeys::tick()
{
    if (chordDown('W'))
        zoom(+1);
    if (chordDown('S'))
        zoom(-1);
    if (chordDown('D'))
        scroll(m_state.verticalKept, 0, ScrollStep);
    if (chordDown('Q'))
        scroll(m_state.verticalKept, 0, -ScrollStep);
    if (chordDown('R'))
        scroll(m_state.horizontalKept, ScrollStep, 0);
    if (chordDown('F'))
        scroll(m_state.horizontalKept, -ScrollStep, 0);
}

bool ZoomScrollKeys::chordDown(int letter)
{
    // both held now, or both pressed since the last look; Ctrl is read afresh each time
    const quint16 control = m_keys.asyncKeyState(KeyState::Control);
    return (control & m_keys.asyncKeyState(letter)) != 0;
}

void ZoomScrollKeys::zoom(int step)
{
    const QString path = m_state.shownPath->text();
    // The same five-character threshold the selection handler uses before it shows a path.
    if (path.size() <= 5)
        return; // no picture shown yet
    const auto percent = ViewerNumbers::read(m_state.zoomPercent->text());
    if (!percent)
        return;
    // Example: "100" with step -1 becomes "99"; no lower bound applies, so repeated Ctrl+S reaches
    // 0 and below.
    const double next = *percent + step;
    m_state.zoomPercent->setText(ViewerNumbers::text(next));
    try {
        if (PicturePage::isNavigated(path)) {
            m_pane.zoomNavigated(path, next);
        } else {
            m_pane.documentOpen();
            m_pane.documentWrite(PicturePage::zoomed(path, m_state.zoomPercent->text()));
            m_pane.documentClose();
        }
    } catch (...) {
        // the percent stays changed; the next chords and ticks go on as usual
    }
}

void ZoomScrollKeys::scroll(QLineEdit* kept, int dx, int dy)
{
    const auto offset = ViewerNumbers::read(kept->text());
    if (!offset)
        return;
    // Every call here passes one of dx and dy as zero, so the sum is the single step: kept "30"
    // with dx -30 gives "0".
    kept->setText(ViewerNumbers::text(*offset + (dx + dy)));
    try {
        m_pane.scrollBy(dx, dy);
    } catch (...) { }
}
