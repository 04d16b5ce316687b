#pragma once

class QWidget;

// Windows of their own (message boxes, the wait window) open over the window that
// started them rather than wherever the window system puts a new window.
namespace WindowPlacement {

// Moves the window so that it stands centred over `over`'s whole window, kept on that
// window's screen. Nothing happens without a window to centre over.
void centreOver(QWidget* window, const QWidget* over);

} // namespace WindowPlacement
