#pragma once

#include <QString>
#include <functional>

class QWidget;

// The tool's modal message boxes. Tests install an answerer instead of a real box.
// A box stands centred over the window that asks (the active window when none is named)
// and is wide enough for its whole title as the window manager draws it.
namespace MessageBoxes {

// The title every box shows unless its caller names its own.
QString applicationTitle();

enum class Answer { Ok, Yes, No };

struct Request
{
    QString title;
    QString text;
    bool yesNo = false; // Yes and No buttons, No preselected; otherwise OK alone
};

// An OK-only box without an icon under the application's title (or the given one).
void inform(QWidget* parent, const QString& text, const QString& title = QString());
// Yes and No, No preselected, no icon.
Answer askYesNo(QWidget* parent, const QString& text, const QString& title);

// The width a title bar needs for the whole title, frame icon and buttons included.
int titleBarWidth(const QString& title);

using Answerer = std::function<Answer(const Request&)>;
// Replaces the real boxes (nullptr restores them); returns the previous answerer.
Answerer setAnswerer(Answerer answerer);

} // namespace MessageBoxes
