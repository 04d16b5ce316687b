/*
 * Keeps the Xlib calls that read which keys are held: display() finds the X connection, keyCodes()
 * turns a virtual key into the server's key codes, and query() fills the 32-byte map those codes
 * index, one bit per code.
 */
#include "platform/desktop/X11KeyMap.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// after Qt: Xlib defines names Qt uses
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace X11KeyMap {

void* display()
{
    auto* app = qGuiApp;
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? static_cast<void*>(x11->display()) : nullptr;
}

bool query(void* display, std::array<char, 32>& keys)
{
    if (!display)
        return false;
    XQueryKeymap(static_cast<Display*>(display), keys.data());
    return true;
}

QVector<int> keyCodes(void* display, int virtualKey)
{
    QVector<KeySym> symbols;
    if (virtualKey == 0x10)
        symbols = { XK_Shift_L, XK_Shift_R };
    else if (virtualKey == 0x11)
        symbols = { XK_Control_L, XK_Control_R };
    else if (virtualKey == 0x12)
        symbols = { XK_Alt_L, XK_Alt_R };
    else if (virtualKey >= 'A' && virtualKey <= 'Z')
        symbols = { KeySym(XK_a + (virtualKey - 'A')) };
    else if (virtualKey >= '0' && virtualKey <= '9')
        symbols = { KeySym(XK_0 + (virtualKey - '0')) };
    QVector<int> codes;
    for (KeySym symbol : symbols)
        if (const KeyCode code = XKeysymToKeycode(static_cast<Display*>(display), symbol))
            codes << int(code);
    return codes;
}

} // namespace X11KeyMap
