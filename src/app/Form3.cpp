/*
 * Builds the about box as a fixed window laid out in twips. The vendor picture comes from a
 * resource at the label's height, the address label is underlined, and the window is centered on
 * the primary screen's available area.
 */
#include "app/Form3.h"

#include "app/Assets.h"
#include "app/Twips.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace {
constexpr double DesignClientWidth = 8220;
constexpr double DesignClientHeight = 3975;
const char* const VendorName = "Tabulyn";
} // namespace

Form3::Form3(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // The resources must be registered before the picture path below can be loaded.
    loadAssets();
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Tabulyn"));
    // A twip is 1/1440 inch, so 8220 twips wide is about 5.7 inches at the window's logical DPI.
    resize(Twips::toPixels(DesignClientWidth, logicalDpiX()),
        Twips::toPixels(DesignClientHeight, logicalDpiY()));

    Frame16 = new QGroupBox(QLatin1String(VendorName), this);
    Frame16->setObjectName(QStringLiteral("Frame16"));
    Twips::place(Frame16, { 360, 120, 7695, 2415 });
    Picture1 = new QLabel(Frame16);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Twips::place(Picture1, { 240, 720, 7215, 1095 });
    // Read after placing, so the picture is a square as tall as the placed label.
    const int side = Picture1->height();
    Picture1->setPixmap(QIcon(QStringLiteral(":/vellumpix.svg")).pixmap(side, side));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setAccessibleName(QLatin1String(VendorName));

    Frame11 = new QGroupBox(QStringLiteral("打开网址"), this);
    Frame11->setObjectName(QStringLiteral("Frame11"));
    Twips::place(Frame11, { 360, 2760, 7695, 975 });
    Label1 = new QLabel(QStringLiteral(VELLUMPIX_VENDOR_ADDRESS), Frame11);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = Label1->font();
    font.setPointSize(15);
    font.setUnderline(true);
    Label1->setFont(font);
    Label1->setCursor(Qt::PointingHandCursor);
    Twips::place(Label1, { 600, 360, 4935, 375 });

    // With no primary screen, the window stays where it was created.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect box = geometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}
