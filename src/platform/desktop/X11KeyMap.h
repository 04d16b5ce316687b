#pragma once

#include <QVector>
#include <array>

// The X server's key map, apart from the Qt headers it cannot share a file with.
namespace X11KeyMap {

// The application's X display when it runs on xcb; null elsewhere.
void* display();
// Which keys are held now, one bit per key code.
bool query(void* display, std::array<char, 32>& keys);
// The key codes that produce a virtual key (both Ctrl keys for Ctrl).
QVector<int> keyCodes(void* display, int virtualKey);

} // namespace X11KeyMap
