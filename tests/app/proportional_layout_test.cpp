/*
 * Checks the twips-to-pixels conversion, the reading of a control's "Tag" record, and
 * ProportionalLayout's two steps. ResizeInit writes each control's design place in twips into its
 * "Tag" property and keeps the client's size in twips as the design scale. ResizeForm then places
 * each recorded control at its design place times the ratio of the current client size to that
 * scale. Client is a fixed 800 by 600 area holding a frame with one button. The last test runs the
 * same wiring on Form1, whose resizes reach the layout once the window is shown. ResizeInit has to
 * come before ResizeForm; without it, nothing moves.
 */
#include "app/Form1.h"
#include "app/ProportionalLayout.h"
#include "app/Twips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

namespace {
using Fields = std::array<double, 5>;

// A client area with a frame holding one button, placed by the designer's numbers. Sizes
// are taken in whole pixels so that the scaled sizes below are exact.
struct Client
{
    // Its size in twips when ResizeInit runs becomes the design scale; at 96 dpi, 800 pixels give
    // 12000 twips.
    QWidget area;
    QGroupBox* frame;
    QPushButton* button;

    Client()
    {
        area.resize(800, 600);
        frame = new QGroupBox(&area);
        // Places the frame by a rectangle in twips; the same rectangle is what Twips::placeOf
        // returns later.
        Twips::place(frame, { 7920, 0, 10815, 2535 });
        button = new QPushButton(frame);
        // These numbers are relative to the frame, the button's parent.
        Twips::place(button, { 120, 240, 1575, 495 });
    }
};
} // namespace

class ProportionalLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    // Each _data function adds rows that the test of the same name reads with QFETCH.
    void twipsBecomePixelsAtTheScreensDpi_data();
    void twipsBecomePixelsAtTheScreensDpi();
    void tagFieldsAreReadUpToEachBlank_data();
    void tagFieldsAreReadUpToEachBlank();
    void recordIsTheDesignGeometryEachFollowedByABlank();
    void resizePlacesEachControlAtItsDesignTimesTheRatio_data();
    void resizePlacesEachControlAtItsDesignTimesTheRatio();
    void shrinkingBackRestoresTheDesignPlaces();
    void resizeBeforeRecordingIsSkipped();
    void junkTagPlacesTheControlAtZero();
    void controlWithoutARecordIsLeftAlone();
    void mainWindowKeepsItsControlsInProportion();
};

void ProportionalLayoutTest::twipsBecomePixelsAtTheScreensDpi_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    // At 96 dpi a pixel is 1440 / 96 = 15 twips.
    QTest::newRow("one pixel at 96 dpi") << 15.0 << 96.0 << 1;
    // 18915 / 15 = 1261.
    QTest::newRow("design width") << 18915.0 << 96.0 << 1261;
    // 1440 twips make an inch, so an inch comes out at the dpi's own number of pixels.
    QTest::newRow("an inch at 120 dpi") << 1440.0 << 120.0 << 120;
    QTest::newRow("an inch at 144 dpi") << 1440.0 << 144.0 << 144;
    // 7.5 / 15 = 0.5, which rounds up to 1; 7.4 / 15 ≈ 0.49 rounds down to 0.
    QTest::newRow("half a pixel rounds up") << 7.5 << 96.0 << 1;
    QTest::newRow("less than half a pixel") << 7.4 << 96.0 << 0;
    QTest::newRow("negative") << -15.0 << 96.0 << -1;
    // A value that is not a number gives 0, and a huge value is held at QWIDGETSIZE_MAX instead of
    // overflowing int.
    QTest::newRow("not a number") << std::nan("") << 96.0 << 0;
    QTest::newRow("too large") << 1e300 << 96.0 << QWIDGETSIZE_MAX;
}

void ProportionalLayoutTest::twipsBecomePixelsAtTheScreensDpi()
{
    QFETCH(double, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(Twips::toPixels(twips, dpi), pixels);
}

void ProportionalLayoutTest::tagFieldsAreReadUpToEachBlank_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Fields>("fields");
    // Each number followed by a blank fills the next of the five fields; fields that are not
    // reached stay 0.
    QTest::newRow("record") << "120 240 1575 495 " << Fields { 120, 240, 1575, 495, 0 };
    QTest::newRow("empty") << "" << Fields {};
    // A number is taken only when a blank ends it, so the unended 495 is dropped.
    QTest::newRow("no blank after the last") << "120 240 1575 495" << Fields { 120, 240, 1575, 0, 0 };
    // Only five fields are read; the sixth number is ignored.
    QTest::newRow("six numbers") << "1 2 3 4 5 6 " << Fields { 1, 2, 3, 4, 5 };
    QTest::newRow("fraction") << "742.5 -15 0 +7 " << Fields { 742.5, -15, 0, 7, 0 };
    // A token that is not a number keeps its position but reads as 0. Digits followed by letters
    // are not read partly, so "12abc" is also 0.
    QTest::newRow("words") << "left top 1575 495 " << Fields { 0, 0, 1575, 495, 0 };
    QTest::newRow("digits then letters") << "12abc 240 " << Fields { 0, 240, 0, 0, 0 };
    // The empty text between the two blanks takes a field of its own, which pushes 240 into the
    // third.
    QTest::newRow("two blanks") << "120  240 " << Fields { 120, 0, 240, 0, 0 };
    QTest::newRow("blanks only") << "     " << Fields {};
    // Infinities, NaN and 1e400, which overflows a double, all read as 0.
    QTest::newRow("not finite") << "nan inf -inf 1e400 " << Fields {};
    QTest::newRow("full-width digits") << QStringLiteral("１２０ 240 ") << Fields { 0, 240, 0, 0, 0 };
    // A tab does not separate fields: "120\t240" is one token, not a number, so it reads as 0.
    QTest::newRow("tab instead of blank") << "120\t240 " << Fields { 0, 0, 0, 0, 0 };
    // 1e300 is a finite double, so it is kept as it is.
    QTest::newRow("huge") << "1e300 1e300 1e300 1e300 " << Fields { 1e300, 1e300, 1e300, 1e300, 0 };
}

void ProportionalLayoutTest::tagFieldsAreReadUpToEachBlank()
{
    QFETCH(QString, tag);
    QFETCH(Fields, fields);
    QCOMPARE(layoutFields(tag), fields);
}

void ProportionalLayoutTest::recordIsTheDesignGeometryEachFollowedByABlank()
{
    Client client;
    ProportionalLayout layout;
    layout.ResizeInit(&client.area);
    // Four numbers in twips, each followed by a blank, in the order x, y, width, height.
    QCOMPARE(client.button->property("Tag").toString(), QStringLiteral("120 240 1575 495 "));
    QCOMPARE(client.frame->property("Tag").toString(), QStringLiteral("7920 0 10815 2535 "));
    // The design scale is the client size in pixels converted to twips and rounded.
    QCOMPARE(layout.designScaleWidth(), qRound(Twips::fromPixels(800, client.area.logicalDpiX())));
    QCOMPARE(layout.designScaleHeight(), qRound(Twips::fromPixels(600, client.area.logicalDpiY())));
}

void ProportionalLayoutTest::resizePlacesEachControlAtItsDesignTimesTheRatio_data()
{
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QRectF>("button");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("design size") << QSize(800, 600) << QRectF(120, 240, 1575, 495)
                                 << QRectF(7920, 0, 10815, 2535);
    // The width ratio is 2 and the height ratio is 1.5, so the button's height 495 becomes 742.5.
    // Fractional twips are kept in the place. The button inside the frame is scaled by the
    // client's ratio, not by its frame's.
    QTest::newRow("twice as wide, 1.5 times as high")
        << QSize(1600, 900) << QRectF(240, 360, 3150, 742.5) << QRectF(15840, 0, 21630, 3802.5);
    // Width ratio 1.5: 1575 × 1.5 = 2362.5; heights stay as designed.
    QTest::newRow("only wider") << QSize(1200, 600) << QRectF(180, 240, 2362.5, 495)
                                << QRectF(11880, 0, 16222.5, 2535);
    QTest::newRow("half size") << QSize(400, 300) << QRectF(60, 120, 787.5, 247.5)
                               << QRectF(3960, 0, 5407.5, 1267.5);
    // A zero-size client scales every place down to zero.
    QTest::newRow("collapsed") << QSize(0, 0) << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
}

void ProportionalLayoutTest::resizePlacesEachControlAtItsDesignTimesTheRatio()
{
    QFETCH(QSize, clientSize);
    QFETCH(QRectF, button);
    QFETCH(QRectF, frame);
    Client client;
    ProportionalLayout layout;
    layout.ResizeInit(&client.area);
    client.area.resize(clientSize);
    layout.ResizeForm(&client.area);
    QCOMPARE(*Twips::placeOf(client.button), button);
    QCOMPARE(*Twips::placeOf(client.frame), frame);
    const double dpiX = client.button->logicalDpiX();
    // The pixel width follows from the scaled twips through the same conversion at the control's
    // dpi.
    QCOMPARE(client.button->width(), Twips::toPixels(button.width(), dpiX));
}

void ProportionalLayoutTest::shrinkingBackRestoresTheDesignPlaces()
{
    Client client;
    ProportionalLayout layout;
    layout.ResizeInit(&client.area);
    const QRect designButton = client.button->geometry();
    // Sizes as small as 3 by 1 would lose the places if each resize scaled the previous place. The
    // checks below expect the exact design place and pixel geometry once the size is back at 800
    // by 600.
    for (QSize size : { QSize(1357, 911), QSize(3, 1), QSize(999, 2), QSize(800, 600) }) {
        client.area.resize(size);
        layout.ResizeForm(&client.area);
    }
    QCOMPARE(*Twips::placeOf(client.button), QRectF(120, 240, 1575, 495));
    QCOMPARE(client.button->geometry(), designButton);
}

// No ResizeInit runs, so there is no record and no design scale.
void ProportionalLayoutTest::resizeBeforeRecordingIsSkipped()
{
    Client client;
    const QRect before = client.button->geometry();
    ProportionalLayout layout;
    client.area.resize(1600, 900);
    layout.ResizeForm(&client.area);
    QCOMPARE(client.button->geometry(), before);
    QCOMPARE(layout.designScaleWidth(), 0);
}

// Records are read again on each resize, so records edited after ResizeInit take effect.
void ProportionalLayoutTest::junkTagPlacesTheControlAtZero()
{
    Client client;
    ProportionalLayout layout;
    layout.ResizeInit(&client.area);
    client.button->setProperty("Tag", QStringLiteral("left top width height "));
    client.frame->setProperty("Tag", QStringLiteral("1e300 1e300 1e300 1e300 "));
    client.area.resize(1600, 900);
    layout.ResizeForm(&client.area);
    // Every word reads as 0, so all four fields of the place are 0.
    QCOMPARE(client.button->geometry(), QRect(0, 0, 0, 0));
    // 1e300 doubled is still finite, but converting it to pixels holds it at QWIDGETSIZE_MAX.
    QCOMPARE(client.frame->width(), QWIDGETSIZE_MAX); // held at the largest size a widget takes
}

void ProportionalLayoutTest::controlWithoutARecordIsLeftAlone()
{
    Client client;
    ProportionalLayout layout;
    layout.ResizeInit(&client.area);
    // A control added after ResizeInit has no record, even though Twips::place gave it a place.
    auto* late = new QPushButton(&client.area); // placed after the recording
    Twips::place(late, { 15, 15, 150, 150 });
    auto* unplaced = new QWidget(&client.area);
    unplaced->setGeometry(5, 6, 7, 8);
    client.area.resize(1600, 900);
    layout.ResizeForm(&client.area);
    QCOMPARE(*Twips::placeOf(late), QRectF(15, 15, 150, 150));
    QCOMPARE(unplaced->geometry(), QRect(5, 6, 7, 8));
    // The recorded button still scaled, which shows that ResizeForm ran.
    QCOMPARE(*Twips::placeOf(client.button), QRectF(240, 360, 3150, 742.5));
}

void ProportionalLayoutTest::mainWindowKeepsItsControlsInProportion()
{
    Form1 form;
    QWidget* client = form.clientArea();
    // The controls inside frames are placed as well; every control has its record.
    for (QWidget* control : client->findChildren<QWidget*>()) {
        // Only controls with a twips place are checked; layoutRecord turns a place into the record
        // text that ResizeInit writes.
        if (const auto place = Twips::placeOf(control))
            QCOMPARE(control->property("Tag").toString(), layoutRecord(*place));
    }
    QCOMPARE(form.Command1->property("Tag").toString(), QStringLiteral("120 240 1575 495 "));
    const QSize design = client->size();
    form.show(); // laid out at the window's size: resizes from here on reach the layout
    // Only the width doubles: x and width double, y and height stay. quanbu's expected place
    // implies a design place of 360, 1200, 1095, 255.
    client->resize(design.width() * 2, design.height());
    QCOMPARE(*Twips::placeOf(form.Command1), QRectF(240, 240, 3150, 495));
    QCOMPARE(*Twips::placeOf(form.quanbu), QRectF(720, 1200, 2190, 255));
    // Going back to the design size gives back the design places exactly.
    client->resize(design);
    QCOMPARE(*Twips::placeOf(form.Command1), QRectF(120, 240, 1575, 495));
    QCOMPARE(*Twips::placeOf(form.Frame1), QRectF(7920, 0, 10815, 2535));
    form.hide();
}

QTEST_MAIN(ProportionalLayoutTest)
#include "proportional_layout_test.moc"
