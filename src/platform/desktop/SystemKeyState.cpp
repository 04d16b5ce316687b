/*
 * Answers whether a key is held and whether it was pressed since the previous read. With an X
 * display, "held" comes from the server's key map, reread at most once a millisecond. Without one,
 * it comes from the key events that the application-wide filter sees. Presses seen inside the tool
 * are remembered until asyncKeyState() reads and clears them.
 */
#include "platform/desktop/SystemKeyState.h"

#include "platform/desktop/X11KeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
// Six chords read Ctrl and a letter each tick; one look at the server's key map a
// millisecond serves them all.
constexpr qint64 KeyMapLifetimeNs = 1'000'000;
} // namespace

SystemKeyState::SystemKeyState(QObject* parent)
    : QObject(parent)
    , m_display(X11KeyMap::display())
{
    // Without an application object no filter is installed, and only the server's map can report
    // keys.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

SystemKeyState::~SystemKeyState()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

int SystemKeyState::virtualKeyOf(int qtKey)
{
    // Qt's codes for letters and digits are their ASCII values, which X11KeyMap::keyCodes() also
    // takes as virtual keys.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // the same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return Control;
    case Qt::Key_Alt:
        return 0x12;
    default:
        return 0;
    }
}

bool SystemKeyState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // A key that triggers a shortcut may arrive only as ShortcutOverride, so that event counts as
    // a press too.
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int code = virtualKeyOf(key->key())) {
            m_pressedInside.insert(code, true);
            m_heldInside.insert(code, true);
        }
        // Ctrl is also marked held from the modifier, so a Ctrl pressed before the tool had the
        // focus still counts.
        if (key->modifiers() & Qt::ControlModifier)
            m_heldInside.insert(Control, true);
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases come while the key is still down, so they change nothing.
        if (!key->isAutoRepeat()) {
            if (const int code = virtualKeyOf(key->key()))
                m_heldInside.remove(code);
            if (!(key->modifiers() & Qt::ControlModifier) || key->key() == Qt::Key_Control)
                m_heldInside.remove(Control);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        m_heldInside.clear(); // the releases go elsewhere now
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool SystemKeyState::serverHolds(int virtualKey)
{
    // A failed query keeps the old map and reports the key as not held.
    if (!m_keyMapAge.isValid() || m_keyMapAge.nsecsElapsed() > KeyMapLifetimeNs) {
        if (!X11KeyMap::query(m_display, m_keyMap))
            return false;
        m_keyMapAge.start();
    }
    for (int code : X11KeyMap::keyCodes(m_display, virtualKey))
        if (code >= 0 && code < 256 && (m_keyMap[code / 8] & (1 << (code % 8))))
            return true;
    return false;
}

quint16 SystemKeyState::asyncKeyState(int virtualKey)
{
    const bool held = m_display ? serverHolds(virtualKey) : m_heldInside.contains(virtualKey);
    quint16 state = held ? Down : 0;
    // take() removes the mark, so a press is reported once: the first read after it gives
    // Down|PressedSince, and later reads give only Down while the key is held.
    if (m_pressedInside.take(virtualKey))
        state |= PressedSince;
    return state;
}
