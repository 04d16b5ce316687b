#include "platform/desktop/SystemKeyState.h"
#include "platform/desktop/X11KeyMap.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>

#ifdef VELLUMPIX_HAVE_XTEST
// after Qt: Xlib defines names Qt uses
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

// Chords held on the X server are seen through its key map, whatever window has the
// focus: here no window of the tool exists at all, so no key event reaches it. The keys
// are pressed with XTEST on an Xvfb server of the test's own, never on the user's display.
namespace {

QString g_noServer; // why the test cannot run; empty when it can

#ifdef VELLUMPIX_HAVE_XTEST
bool serverHasXTest(const QByteArray& name)
{
    Display* display = XOpenDisplay(name.constData());
    if (!display)
        return false;
    int event, error, major, minor;
    const bool has = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    return has;
}

// Starts Xvfb on a display number of its own; null when that fails. The number is picked
// here from the process id rather than by the server's own scan, which races with other
// servers starting at the same moment; a number already taken makes the server exit, and
// the next one is tried. -noreset: the probe for XTEST is the server's first client, and a
// server that resets when it leaves refuses the test's own connection for a moment.
std::unique_ptr<QProcess> startXvfb(QByteArray& name)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return nullptr;
    const int first = 200 + int(QCoreApplication::applicationPid() % 500) * 3;
    for (int number = first; number < first + 30; ++number) {
        auto server = std::make_unique<QProcess>();
        server->setProgram(xvfb);
        server->setArguments({ QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
            QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset") });
        server->setStandardErrorFile(QProcess::nullDevice()); // its start-up chatter is of no interest
        // the server ends with the test, also when the test dies without cleaning up
        server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server->start();
        if (!server->waitForStarted(10000))
            return nullptr;
        // the server writes its display number once it accepts connections, or exits
        while (!server->canReadLine() && server->state() == QProcess::Running) {
            if (!server->waitForReadyRead(30000))
                break;
        }
        bool ok = false;
        if (server->canReadLine() && server->readLine().trimmed().toInt(&ok) == number && ok) {
            name = ":" + QByteArray::number(number);
            return server;
        }
    }
    return nullptr;
}
#endif

// The platform plugin must match the server: xcb on an X server, offscreen without one.
std::unique_ptr<QProcess> prepareServer()
{
    std::unique_ptr<QProcess> server;
#ifdef VELLUMPIX_HAVE_XTEST
    const QString xcb = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
    QByteArray name;
    if (!QFileInfo::exists(xcb))
        g_noServer = QStringLiteral("Qt's xcb platform plugin is not installed");
    else if (!(server = startXvfb(name)))
        g_noServer = QStringLiteral("no Xvfb could be started");
    else if (!serverHasXTest(name))
        g_noServer = QStringLiteral("the X server has no XTEST extension");
    if (g_noServer.isEmpty()) {
        qputenv("DISPLAY", name);
        qputenv("QT_QPA_PLATFORM", "xcb");
        return server;
    }
#else
    g_noServer = QStringLiteral("built without the XTEST library");
#endif
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return server;
}

} // namespace

class X11KeyStateTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!g_noServer.isEmpty())
            QSKIP(qPrintable(g_noServer));
    }

    void heldCtrlChordIsSeenOnTheServer_data()
    {
        QTest::addColumn<int>("ctrlSymbol");
        QTest::addColumn<int>("letterSymbol");
        QTest::addColumn<int>("letter");
#ifdef VELLUMPIX_HAVE_XTEST
        QTest::newRow("left Ctrl+W") << int(XK_Control_L) << int(XK_w) << int('W');
        QTest::newRow("right Ctrl+D") << int(XK_Control_R) << int(XK_d) << int('D');
        QTest::newRow("right Ctrl+S") << int(XK_Control_R) << int(XK_s) << int('S');
#endif
    }
    void heldCtrlChordIsSeenOnTheServer()
    {
#ifdef VELLUMPIX_HAVE_XTEST
        QFETCH(int, ctrlSymbol);
        QFETCH(int, letterSymbol);
        QFETCH(int, letter);
        SystemKeyState keys;
        QVERIFY(keys.readsServerKeyMap());
        auto* display = static_cast<Display*>(X11KeyMap::display());
        const KeyCode ctrl = XKeysymToKeycode(display, KeySym(ctrlSymbol));
        const KeyCode key = XKeysymToKeycode(display, KeySym(letterSymbol));
        QVERIFY2(ctrl && key, "the server's key map lacks the keys");
        auto press = [&](KeyCode code, bool down) {
            XTestFakeKeyEvent(display, code, down, CurrentTime);
            XSync(display, False);
        };
        auto down = [&](int virtualKey) { return bool(keys.asyncKeyState(virtualKey) & KeyState::Down); };

        QVERIFY(!down(KeyState::Control));
        press(ctrl, true);
        press(key, true);
        QTRY_VERIFY(down(KeyState::Control) && down(letter));
        QVERIFY(!down('Q')); // a key not held is not taken for one

        press(key, false);
        QTRY_VERIFY(!down(letter));
        QVERIFY(down(KeyState::Control));
        press(ctrl, false);
        QTRY_VERIFY(!down(KeyState::Control));
#endif
    }
};

int main(int argc, char** argv)
{
    std::unique_ptr<QProcess> server = prepareServer();
    int result;
    {
        QApplication app(argc, argv);
        X11KeyStateTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    if (server) {
        server->terminate();
        server->waitForFinished(10000);
    }
    return result;
}

#include "x11_key_state_test.moc"
