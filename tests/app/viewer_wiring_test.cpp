/*
 * Checks how the sheet, the list and the picture viewer of Form1 follow keyboard and mouse input.
 * One orange JPEG page is written once into a temporary folder. init builds a new form for each
 * test, then shows and activates it so that key clicks and focus work; cleanup destroys it. Keys
 * go to whichever widget holds focus, and fall back to the sheet's grid when nothing does.
 */
#include "app/Form1.h"
#include "pictures/PictureList.h"
#include "platform/grid/SheetView.h"
#include "platform/pane/ViewerPane.h"
#include "platform/grid/Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class ViewerWiringTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of a single-colour JPEG; its colour is checked later in the shown picture.
    QString m_picture;
    // Replaced for each test in init and destroyed in cleanup, so no state carries over between
    // tests.
    std::unique_ptr<Form1> m_form;

    QWidget* focus() const
    {
        // Falls back to the grid when the application has no focus widget.
        return QApplication::focusWidget() ? QApplication::focusWidget() : m_form->ssp1->grid();
    }
    void type(const QString& text)
    {
        // focus() is asked again for each character, so the keys follow focus if it moves while
        // typing. Each character is sent as its Latin-1 code.
        for (QChar ch : text)
            QTest::keyClick(focus(), ch.toLatin1());
    }
    void key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        // Unlike QTest::keyClick, this sends a single event, so a press can stay without its
        // release until the test sends one.
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

private slots:
    void initTestCase()
    {
        // The fill colour is 255, 128, 0; quality 90 changes it a little, hence the tolerance of
        // 24 below.
        QImage page(300, 400, QImage::Format_RGB32);
        page.fill(QColor(255, 128, 0));
        m_picture = m_dir.filePath("page-0001.jpg");
        QVERIFY(page.save(m_picture, "JPEG", 90));
    }

    void init()
    {
        m_form = std::make_unique<Form1>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void cleanup() { m_form.reset(); }

    void pathTypedIntoColumnAShowsWhenTheRowIsEntered()
    {
        Form1& form = *m_form;
        // The typed path is at list rows 1 and 2. The expected list row 1 is the first entry with
        // that path.
        form.procedures.pictureList->add(QStringList { "/elsewhere/a.jpg", m_picture, m_picture });
        QTableView* grid = form.ssp1->grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 0)); // A2
        type(m_picture);
        // Committing the cell and moving on does not change Text8; it still shows its starting
        // text.
        QTest::keyClick(focus(), Qt::Key_Return); // on to A3
        QCOMPARE(form.Text8->text(), QStringLiteral("Text8"));
        // The new path shows only when row 2 is entered again.
        QTest::keyClick(focus(), Qt::Key_Up); // back to A2

        QCOMPARE(form.X001->text(), QStringLiteral("2"));
        QCOMPARE(form.Text8->text(), m_picture);
        QCOMPARE(form.wb1->shownPath(), m_picture);
        QCOMPARE(form.List1->currentIndex().row(), 1);
        // The picture loads asynchronously; QTRY_VERIFY polls until loading is complete.
        QTRY_VERIFY(form.wb1->isComplete());
        QVERIFY(form.wb1->message().isEmpty());
        const QRect picture = form.wb1->pictureRects().value(0);
        // Samples the centre of the first picture rect in the rendered viewport.
        const QColor shown = form.wb1->viewport()->grab().toImage().pixelColor(picture.center());
        QVERIFY2(qAbs(shown.red() - 255) < 24 && qAbs(shown.green() - 128) < 24 && shown.blue() < 24,
            qPrintable(shown.name()));

        // row 1 shows tt.jpg from the program folder; the shown path stays
        QTest::keyClick(focus(), Qt::Key_Up);
        QCOMPARE(form.wb1->shownPath(), QCoreApplication::applicationDirPath() + "/tt.jpg");
        QCOMPARE(form.Text8->text(), m_picture);
    }

    void extendingTheSelectionKeepsTheViewerOnTheAnchorRow()
    {
        Form1& form = *m_form;
        Worksheet* sheet = form.ssp1->workbook()->activeSheet();
        // Neither page-0003 nor page-0004 is created; other is used twice so rows 4 and 5 hold the
        // same path.
        const QString other = m_dir.filePath("page-0004.jpg");
        sheet->setCell(2, 1, CellValue::text(m_picture));
        sheet->setCell(3, 1, CellValue::text(m_dir.filePath("page-0003.jpg")));
        sheet->setCell(4, 1, CellValue::text(other));
        sheet->setCell(5, 1, CellValue::text(other));
        QTableView* grid = form.ssp1->grid();
        grid->setFocus();
        // Column C of row 2; entering the row shows the path from column A all the same.
        grid->setCurrentIndex(grid->model()->index(1, 2)); // C2
        QCOMPARE(form.Text8->text(), m_picture);

        // Two Shift+Down presses and a Shift-click on row 5 extend the selection; the anchor stays
        // on row 2.
        QTest::keyClick(focus(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(focus(), Qt::Key_Down, Qt::ShiftModifier);
        const QRect row5 = grid->visualRect(grid->model()->index(4, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, row5.center());

        QCOMPARE(form.X001->text(), QStringLiteral("2"));
        QCOMPARE(form.Text8->text(), m_picture);
        QCOMPARE(form.wb1->shownPath(), m_picture);
    }

    void heldCtrlDScrollsOnTimer2()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("on X11 the server's key map says which keys are held; these events do not reach it");
        Form1& form = *m_form;
        // Events go straight to wb1: a Control press, then D held with Control.
        key(form.wb1, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        key(form.wb1, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
        // Waits until Textd has gone up by at least one step of 30.
        QTRY_VERIFY(form.Textd->text().toInt() >= 30);
        key(form.wb1, QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier);
        key(form.wb1, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        // After the release, Textd has moved by whole steps of 30.
        QCOMPARE(form.Textd->text().toInt() % 30, 0);
        QCOMPARE(form.Text9->text(), QStringLiteral("100")); // no picture yet: no zoom
    }

    void command4WritesThePdfPageIntoW1()
    {
        Form1& form = *m_form;
        QTest::mouseClick(form.Command4, Qt::LeftButton);
        QCOMPARE(form.W1->content(), ViewerPane::Content::Page);
        QCOMPARE(form.W1->shownPath(), QCoreApplication::applicationDirPath() + "/003.pdf");
    }
};

QTEST_MAIN(ViewerWiringTest)
#include "viewer_wiring_test.moc"
