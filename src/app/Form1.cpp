#include "app/Form1.h"

#include "app/Assets.h"
#include "app/Form3.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/desktop/Shell.h"
#include "platform/pane/ViewerPane.h"
#include "platform/grid/Workbook.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    loadAssets();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("图片信息批量提取-Tabulyn 1.0"));
    buildMenus();
    buildClientArea();
    buildTabOrder();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    Timer2->start();

    connectOwnHandlers();
    wireSubsystems();
    Form_Load();
}

Form1::~Form1()
{
    delete m_about;
    // The grids go before the workbooks they show.
    delete takeCentralWidget();
}

void Form1::buildMenus()
{
    auto command = [this](const char* name, const QString& text) {
        QAction* action = menuBar()->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    daima = command("daima", QStringLiteral("快速录入代码表"));
    visit = command("visit", QStringLiteral("访问我们"));
    about = command("about", QStringLiteral("关于"));
}

void Form1::connectOwnHandlers()
{
    // The option group is one stop of the tab order, at its chosen option; the arrow keys
    // move to the other one and choose it.
    auto groupStop = [this] {
        for (QRadioButton* option : { quanbu, bufen })
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    connect(quanbu, &QRadioButton::toggled, this, [this, groupStop](bool chosen) {
        groupStop();
        if (chosen)
            quanbu_Click();
    });
    connect(bufen, &QRadioButton::toggled, this, [this, groupStop](bool chosen) {
        groupStop();
        if (chosen)
            bufen_Click();
    });
    connect(daima, &QAction::triggered, this, [this] {
        if (procedures.showCodeTable)
            procedures.showCodeTable();
    });
    connect(visit, &QAction::triggered, this,
        [] { Shell::openAddress(QStringLiteral(VELLUMPIX_VENDOR_ADDRESS)); });
    connect(about, &QAction::triggered, this, &Form1::showAboutBox);
}

void Form1::showAboutBox()
{
    // One box at a time, without an owner; closing it destroys it, the next click makes a new one.
    if (!m_about) {
        m_about = new Form3;
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void Form1::Form_Resize()
{
    m_layout.ResizeForm(m_client);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Asked on every close: the tool keeps no record of unsaved work. A second request while
    // the question is open waits for that answer.
    if (m_asking || !askToClose()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

bool Form1::askToClose()
{
    m_asking = true;
    const auto answer = MessageBoxes::askYesNo(
        this, QStringLiteral("是否要退出！"), QStringLiteral("Tabullyn-确认已经保存了数据再关闭程序！"));
    m_asking = false;
    return answer == MessageBoxes::Answer::Yes;
}

void Form1::endProgram()
{
    // Nothing is saved and nothing else is asked: the other windows go without their own close.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this)
            window->hide();
    }
    QCoreApplication::exit(0);
}

Form3* Form1::aboutBox() const
{
    return m_about;
}
