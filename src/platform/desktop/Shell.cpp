/*
 * Opens an address through the desktop, or through an installed opener that takes its place;
 * QUrl::fromUserInput first turns a bare host such as example.org into an http URL.
 */
#include "platform/desktop/Shell.h"

#include <QDesktopServices>

namespace Shell {

namespace {
Opener& currentOpener()
{
    static Opener opener;
    return opener;
}
} // namespace

void openAddress(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (currentOpener())
        currentOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

Opener setOpener(Opener opener)
{
    Opener previous = currentOpener();
    currentOpener() = std::move(opener);
    return previous;
}

} // namespace Shell
