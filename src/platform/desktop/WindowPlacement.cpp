/*
 * Moves a window so that it is centred over another widget's top-level window, clamped into the
 * free area of that window's screen.
 */
#include "platform/desktop/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace WindowPlacement {

void centreOver(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    const QWidget* anchor = over->window();
    const QRect target = anchor->frameGeometry();
    const QSize size = window->size();
    // The clamp's upper limit never falls below the left or top edge, so a window larger than the
    // free area keeps that edge on screen; a free area of 0..1919 and a width of 400 allow x up to
    // 1520.
    QPoint topLeft = target.center() - QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* screen = anchor->screen()) {
        const QRect free = screen->availableGeometry();
        topLeft.setX(
            std::clamp(topLeft.x(), free.left(), std::max(free.left(), free.right() - size.width() + 1)));
        topLeft.setY(
            std::clamp(topLeft.y(), free.top(), std::max(free.top(), free.bottom() - size.height() + 1)));
    }
    window->move(topLeft);
}

} // namespace WindowPlacement
