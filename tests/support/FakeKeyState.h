#pragma once

#include "platform/desktop/KeyState.h"

#include <QHash>
#include <QVector>

// Key state for tests: keys held down, and keys marked as pressed since the last read.
class FakeKeyState : public KeyState
{
public:
    void hold(int virtualKey) { m_down.insert(virtualKey, true); }
    void release(int virtualKey) { m_down.remove(virtualKey); }
    void releaseAll() { m_down.clear(); }
    void press(int virtualKey) { m_pressed.insert(virtualKey, true); }

    quint16 asyncKeyState(int virtualKey) override
    {
        reads.append(virtualKey);
        quint16 state = m_down.contains(virtualKey) ? Down : 0;
        if (m_pressed.take(virtualKey))
            state |= PressedSince;
        return state;
    }

    QVector<int> reads; // every key read, in order

private:
    QHash<int, bool> m_down;
    QHash<int, bool> m_pressed;
};
