#include "platform/desktop/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace MessageBoxes {

namespace {
Answerer& currentAnswerer()
{
    static Answerer answerer;
    return answerer;
}

Answer show(QWidget* parent, const Request& request)
{
    if (currentAnswerer())
        return currentAnswerer()(request);
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    if (request.yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}
} // namespace

QString applicationTitle()
{
    return QStringLiteral("Tabulyn");
}

void inform(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, { title.isEmpty() ? applicationTitle() : title, text, false });
}

Answer askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, { title, text, true });
}

Answerer setAnswerer(Answerer answerer)
{
    Answerer previous = currentAnswerer();
    currentAnswerer() = std::move(answerer);
    return previous;
}

} // namespace MessageBoxes
