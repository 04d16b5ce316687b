/*
 * Implements the code table window. The constructor fills its workbook and lays out sp10 and the
 * save button in pixels converted from twips. Form_Load reads the file into sheet 1.
 * Command1_Click writes it back, and the first show centres the window on its screen.
 */
#include "codes/Form4.h"

#include "codes/CodeTableFile.h"
#include "codes/CodeTableStartWorkbook.h"
#include "platform/grid/ComponentError.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// 15 twips make a pixel at 96 dpi.
int px(int twips, int dpi)
{
    // Example: 10365 twips at 96 dpi gives 691 pixels; at 120 dpi, 863.75 rounds to 864.
    return qRound(twips / 15.0 * dpi / 96.0);
}

} // namespace

Form4::Form4(const CodeTableFile& file, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_file(file)
    , sp10(nullptr)
    , Command1(new QPushButton(QStringLiteral("保存代码表"), this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Tabulyn"));
    // the window closes for good with its close box: the next use loads it afresh
    setAttribute(Qt::WA_DeleteOnClose);
    // Filled before sp10 is created, so the view starts on the prepared sheets.
    CodeTableStartWorkbook::fill(m_book);

    // The horizontal dpi scales both width and height.
    const int dpi = logicalDpiX();
    resize(px(10365, dpi), px(6450, dpi));
    sp10 = new SheetView(&m_book, this);
    sp10->setObjectName(QStringLiteral("sp10"));
    sp10->setAccessibleName(QStringLiteral("代码表"));
    sp10->setSheetTabsVisible(false);
    sp10->setHorizontalScrollBarVisible(false);
    sp10->setGeometry(px(480, dpi), px(240, dpi), px(9735, dpi), px(5175, dpi));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(6360, dpi), px(5640, dpi), px(3855, dpi), px(735, dpi));
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
}

Form4::~Form4() = default;

void Form4::Form_Load()
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_file.load(*table());
        QApplication::restoreOverrideCursor();
    } catch (const ComponentError& e) {
        // The cursor is restored here too, because the throw skips the restore in the try block.
        QApplication::restoreOverrideCursor();
        MessageBoxes::inform(this,
            QStringLiteral("代码表无法读取，快速录入暂时没有可用的代码。\n%1")
                .arg(QString::fromStdString(e.what())));
    }
}

void Form4::Command1_Click()
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_file.save(*table());
        QApplication::restoreOverrideCursor();
    } catch (const ComponentError& e) {
        QApplication::restoreOverrideCursor();
        MessageBoxes::inform(
            this, QStringLiteral("代码表没有保存。\n%1").arg(QString::fromStdString(e.what())));
        // On failure the window stays open with the edits, and no success message is shown.
        return;
    }
    MessageBoxes::inform(this, QStringLiteral("保存成功！"));
    // Hidden rather than closed, so the window stays loaded with its table.
    hide();
}

void Form4::showEvent(QShowEvent* event)
{
    // Centres only on the first show, so later shows keep the place the user moved it to.
    if (!m_shownBefore) {
        m_shownBefore = true;
        // Uses the primary screen when the window has none; with no screen at all, the position is
        // left alone.
        const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        if (screen) {
            // frameGeometry includes the window frame, so the whole window is centred in the
            // available area.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}
