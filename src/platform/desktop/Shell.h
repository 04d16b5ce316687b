#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands an address to the desktop, which opens it in the default browser. Tests install an
// opener instead.
namespace Shell {

// The outcome is not examined: a failure reports nothing.
void openAddress(const QString& address);

using Opener = std::function<bool(const QUrl&)>;
// Replaces the desktop (nullptr restores it); returns the previous opener.
Opener setOpener(Opener opener);

} // namespace Shell
