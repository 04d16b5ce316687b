/*
 * Turns SIGTERM, SIGHUP and SIGINT into received() on the event loop. The constructor makes a
 * socket pair, watches its read end with a QSocketNotifier, and installs onSignal for each signal
 * that was not inherited as ignored. onSignal writes the signal number as one byte, and readOne
 * reads one byte per wake-up. The pair and the earlier actions are file-level state, so only the
 * first object sets them up; its destructor restores the replaced actions and closes the pair.
 */
#include "platform/desktop/CloseSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pair[2] = { -1, -1 }; // [0] written by the handler, [1] read by the notifier
constexpr int Handled[] = { SIGTERM, SIGHUP, SIGINT };
struct sigaction g_previous[3];

void onSignal(int number)
{
    // write may change errno, and the interrupted code may be in the middle of reading it, so
    // errno is saved here and restored.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // a full socket means plenty of requests are pending already
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = saved;
}

} // namespace

CloseSignals::CloseSignals(QObject* parent)
    : QObject(parent)
{
    // While a pair is already open, or when socketpair fails, m_notifier stays null and the
    // destructor does nothing.
    if (g_pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    ::fcntl(g_pair[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pair[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readOne);

    sigset_t handled;
    sigemptyset(&handled);
    for (int i = 0; i < 3; ++i) {
        const int number = Handled[i];
        struct sigaction& previous = g_previous[i];
        sigaction(number, nullptr, &previous);
        // The earlier action is saved even for a skipped signal; the destructor leaves that signal
        // alone because onSignal was never installed for it.
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // With SA_RESTART, system calls interrupted by these signals are restarted instead of
        // failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
        sigaddset(&handled, number);
    }
    // a program started with them blocked would otherwise never hear them
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

CloseSignals::~CloseSignals()
{
    if (!m_notifier)
        return;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current = {};
        sigaction(Handled[i], nullptr, &current);
        // An action is restored only where onSignal is still installed, so a handler that other
        // code set afterwards is kept.
        if (current.sa_handler == onSignal)
            sigaction(Handled[i], &g_previous[i], nullptr);
    }
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    // Resetting the ends to -1 lets a later object make a new pair.
    g_pair[0] = g_pair[1] = -1;
}

void CloseSignals::readOne()
{
    unsigned char byte = 0;
    // Only one byte is read; any bytes left keep the socket readable, so the notifier fires again
    // for each one.
    if (::read(g_pair[1], &byte, 1) == 1)
        emit received(byte);
}
