#include "app/Form1.h"

#include "app/Twips.h"
#include "platform/grid/ComponentError.h"
#include "platform/pane/ViewerPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>

namespace {
// The client area the window was designed at.
constexpr double DesignClientWidth = 18915;
constexpr double DesignClientHeight = 11235;
} // namespace

void Form1::Form_Load()
{
    Check2->setChecked(true);
    try {
        wb1->navigate(QStringLiteral(VELLUMPIX_START_PAGE));
    } catch (const ComponentError&) {
        // a start page that cannot be shown leaves the pane as it is; start-up goes on
    }
    Text9->setText(QStringLiteral("100"));
    for (int percent = 1; percent <= 300; ++percent)
        Combo2->addItem(QStringLiteral("%1%").arg(percent));
    Combo2->setEditText(QStringLiteral("100%"));
    for (int minutes = 1; minutes <= 30; ++minutes)
        Combo1->addItem(QString::number(minutes));
    Combo1->setEditText(QStringLiteral("3"));
    PBar1->setValue(100);
    quanbu->setChecked(true); // runs quanbu_Click
    hang1->setEnabled(false);
    hang2->setEnabled(false);
    Check1->setChecked(false);

    // Recorded while the client area still has its design size.
    m_client->resize(Twips::toPixels(DesignClientWidth, m_client->logicalDpiX()),
        Twips::toPixels(DesignClientHeight, m_client->logicalDpiY()));
    m_layout.ResizeInit(m_client);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(0, 0);
        resize(screen->geometry().size());
    }
}

void Form1::quanbu_Click()
{
    if (!quanbu->isChecked())
        return;
    hang1->setEnabled(false);
    hang2->setEnabled(false);
}

void Form1::bufen_Click()
{
    if (!bufen->isChecked())
        return;
    hang1->setEnabled(true);
    hang2->setEnabled(true);
}
