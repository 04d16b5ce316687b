#pragma once

#include "platform/desktop/KeyState.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <array>

// The keyboard as the tool sees it. On X11 the server's key map tells which keys are
// held, whatever window has the focus. In addition, and alone elsewhere, the key events
// that reach the tool are watched: keys pressed inside it since the previous read, and
// keys held inside it.
class SystemKeyState : public QObject, public KeyState
{
    Q_OBJECT
public:
    explicit SystemKeyState(QObject* parent = nullptr);
    ~SystemKeyState() override;

    quint16 asyncKeyState(int virtualKey) override;

    bool readsServerKeyMap() const { return m_display != nullptr; }
    // The code of a Qt key, or 0 for keys without one here.
    static int virtualKeyOf(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool serverHolds(int virtualKey);

    void* m_display = nullptr; // the X11 Display, when on xcb
    std::array<char, 32> m_keyMap {};
    QElapsedTimer m_keyMapAge;
    QHash<int, bool> m_heldInside;
    QHash<int, bool> m_pressedInside;
};
