#include "workbooks/Form5.h"

#include "platform/desktop/WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>

namespace {
// Design units: 1440 twips an inch, scaled by the screen's logical dpi.
int px(int twips, int dpi)
{
    return qRound(twips * dpi / 1440.0);
}
} // namespace

Form5::Form5(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_label(new QLabel(QStringLiteral("正在打开，请稍等"), this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Tabulyn"));
    const int dx = logicalDpiX(), dy = logicalDpiY();
    setFixedSize(px(4650, dx), px(1200, dy));

    m_label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(24);
    m_label->setFont(font);
    m_label->setGeometry(px(360, dx), px(240, dy), px(3975, dx), px(615, dy));
}

void Form5::showPainted(const QWidget* over)
{
    // it has no owner window, yet it belongs over the window that started the work
    WindowPlacement::centreOver(this, over);
    show();
    // The window system maps a new window in its own time: wait briefly until it is on
    // screen, then paint it, before the caller keeps the event loop busy. The operator's
    // input is held back so that no other command runs in between.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
