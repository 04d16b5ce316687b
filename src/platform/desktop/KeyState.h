#pragma once

#include <QtGlobal>

// The state of a key by its virtual-key code, as a 16-bit value: Down while the key is
// held at the moment of the call, PressedSince when it has been pressed since the
// previous call for that key (reading clears it).
class KeyState
{
public:
    static constexpr quint16 Down = 0x8000;
    static constexpr quint16 PressedSince = 0x0001;

    static constexpr int Control = 0x11;
    // Letters and digits have the codes of their upper-case ASCII characters.

    virtual ~KeyState() = default;
    virtual quint16 asyncKeyState(int virtualKey) = 0;
};
