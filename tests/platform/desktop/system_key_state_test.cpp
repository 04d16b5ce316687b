/*
 * Checks SystemKeyState::asyncKeyState on key events sent to a widget of the process. A press sets
 * the PressedSince bit, and the next read of that key clears it. Where no X server key map is
 * read, the Down bit follows presses and releases. It also checks the codes virtualKeyOf gives Qt
 * keys.
 */
#include "platform/desktop/SystemKeyState.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

// Keys pressed inside the tool count whatever the platform; on X11 the server's key map
// says which are held, elsewhere the key events that reached the tool do.
namespace {
// One key event and nothing else (QTest would press and release the modifiers too).
void send(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers at once, so the state is updated before the next line reads it.
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(target, &event);
}
} // namespace

class SystemKeyStateTest : public QObject
{
    Q_OBJECT
private slots:
    void pressedInsideSinceTheLastRead()
    {
        SystemKeyState keys;
        QLineEdit field;
        field.show();
        QTest::keyPress(&field, Qt::Key_Control);
        QTest::keyPress(&field, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(keys.asyncKeyState(KeyState::Control) & KeyState::PressedSince);
        QVERIFY(keys.asyncKeyState('W') & KeyState::PressedSince);
        // reading clears the flag
        QVERIFY(!(keys.asyncKeyState('W') & KeyState::PressedSince));
        // S was never pressed, so its bit was never set.
        QVERIFY(!(keys.asyncKeyState('S') & KeyState::PressedSince));
    }

    void heldInsideWithoutAnX11Server()
    {
        SystemKeyState keys;
        if (keys.readsServerKeyMap())
            QSKIP("the X server's key map says which keys are held here");
        QLineEdit field;
        field.show();
        // The Control press carries ControlModifier, as a real one would.
        send(&field, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        send(&field, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(keys.asyncKeyState(KeyState::Control) & KeyState::Down);
        QVERIFY(keys.asyncKeyState('D') & KeyState::Down);
        send(&field, QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!(keys.asyncKeyState('D') & KeyState::Down));
        // Releasing D leaves Control held.
        QVERIFY(keys.asyncKeyState(KeyState::Control) & KeyState::Down);
        send(&field, QEvent::KeyRelease, Qt::Key_Control);
        QVERIFY(!(keys.asyncKeyState(KeyState::Control) & KeyState::Down));
    }

    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("code");
        QTest::newRow("W") << int(Qt::Key_W) << 0x57;
        QTest::newRow("S") << int(Qt::Key_S) << 0x53;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << 0x11;
        QTest::newRow("digit") << int(Qt::Key_7) << 0x37;
        // A key without a code gets 0.
        QTest::newRow("F1 has none here") << int(Qt::Key_F1) << 0;
    }
    void virtualKeyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, code);
        QCOMPARE(SystemKeyState::virtualKeyOf(qtKey), code);
    }
};

QTEST_MAIN(SystemKeyStateTest)
#include "system_key_state_test.moc"
