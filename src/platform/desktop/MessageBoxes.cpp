#include "platform/desktop/MessageBoxes.h"

#include "platform/desktop/WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace MessageBoxes {

namespace {
Answerer& currentAnswerer()
{
    static Answerer answerer;
    return answerer;
}

// Room the window manager's frame takes beside the title: its icon and up to three
// buttons (some window managers give a message box minimise and maximise too).
constexpr int FrameAllowance = 120;

// Takes its size only once shown, and may settle it afterwards: it is centred each time.
class CentredBox : public QMessageBox
{
public:
    CentredBox(QWidget* parent, const QWidget* over)
        : QMessageBox(parent)
        , m_over(over)
    { }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        WindowPlacement::centreOver(this, m_over);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (isVisible())
            WindowPlacement::centreOver(this, m_over);
    }

private:
    QPointer<const QWidget> m_over;
};

// Title bars draw in a bold sans-serif of about 11 points, Chinese from Noto Sans CJK; the
// wider of the usual two fonts is taken, so that the title is whole in either.
QFont titleFont(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(11);
    font.setBold(true);
    return font;
}

Answer show(QWidget* parent, const Request& request)
{
    if (currentAnswerer())
        return currentAnswerer()(request);
    CentredBox box(parent, parent ? parent : QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    // the box sizes itself to its layout's least width, so a spacer across it holds the title
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(request.title), 0, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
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

int titleBarWidth(const QString& title)
{
    int width = 0;
    for (const QString& family : { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Sans Serif") })
        width = std::max(width, QFontMetrics(titleFont(family)).horizontalAdvance(title));
    return width + FrameAllowance;
}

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
