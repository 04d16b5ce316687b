/*
 * Opens real message boxes through MessageBoxes and inspects them while they are modal. A
 * zero-delay timer fires inside the box's own event loop, copies its size, centre, title and
 * buttons, and rejects it so the blocking call returns. The checks are that the title, or the
 * application title when none is given, is shown whole, and that the box stands centred over its
 * parent window. The last test checks that Qt's button texts follow the translation
 * QtTranslations::install puts in place.
 */
#include "platform/desktop/MessageBoxes.h"
#include "platform/desktop/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// What openBox read from the box; every field stays empty when the active modal widget is not a
// message box.
struct Seen
{
    QSize size;
    QPoint centre;
    QString title;
    QStringList buttons;
    QString defaultButton;
};

// Runs `ask` and reads the real box it opens, then answers it with its escape button.
Seen openBox(const std::function<void()>& ask)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.size = box->size();
        seen.centre = box->geometry().center();
        seen.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        // reject acts as the escape button, so askYesNo answers No, as the test checks.
        box->reject();
    });
    ask();
    return seen;
}
} // namespace

class MessageBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    void theWholeTitleFitsAndTheBoxStandsOverItsWindow_data();
    void theWholeTitleFitsAndTheBoxStandsOverItsWindow();
    void qtButtonsSpeakTheDesktopsLanguage();
};

void MessageBoxesTest::theWholeTitleFitsAndTheBoxStandsOverItsWindow_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yesNo");
    QTest::newRow("closing question") << QStringLiteral("Tabullyn-确认已经保存了数据再关闭程序！")
                                      << QStringLiteral("是否要退出！") << true;
    // An empty title makes the box show MessageBoxes::applicationTitle instead.
    QTest::newRow("empty list") << QString() << QStringLiteral("没有选择文件！") << false;
    // The title is far longer than the text, so the box has to be widened for the title alone.
    QTest::newRow("a title longer than its text")
        << QStringLiteral("Tabulyn-一个比正文长得多的标题，仍然要完整地显示出来") << QStringLiteral("好")
        << false;
}

void MessageBoxesTest::theWholeTitleFitsAndTheBoxStandsOverItsWindow()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, yesNo);
    QWidget window;
    window.setGeometry(120, 90, 560, 420); // inside the smallest screen a test meets
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const Seen seen = openBox([&] {
        if (yesNo)
            QCOMPARE(MessageBoxes::askYesNo(&window, text, title), MessageBoxes::Answer::No);
        else
            MessageBoxes::inform(&window, text, title);
    });
    const QString shown = title.isEmpty() ? MessageBoxes::applicationTitle() : title;
    QCOMPARE(seen.title, shown);
    // the title in a bold 11-point title-bar font takes more than 180 px by itself
    QVERIFY(MessageBoxes::titleBarWidth(shown) > 120 + shown.size() * 9);
    QVERIFY2(seen.size.width() >= MessageBoxes::titleBarWidth(shown),
        qPrintable(QStringLiteral("%1 < %2").arg(seen.size.width()).arg(MessageBoxes::titleBarWidth(shown))));
    // The box's centre may lie at most 3 px, counting x and y together, from the centre of the
    // window's frame.
    QVERIFY2((seen.centre - window.frameGeometry().center()).manhattanLength() <= 3,
        qPrintable(QStringLiteral("%1,%2 vs %3,%4 size %5x%6")
                       .arg(seen.centre.x())
                       .arg(seen.centre.y())
                       .arg(window.frameGeometry().center().x())
                       .arg(window.frameGeometry().center().y())
                       .arg(seen.size.width())
                       .arg(seen.size.height())));
}

void MessageBoxesTest::qtButtonsSpeakTheDesktopsLanguage()
{
    QWidget window;
    window.show();
    auto ask = [&] {
        return openBox([&] { MessageBoxes::askYesNo(&window, QStringLiteral("是否要退出！"), "Tabulyn"); });
    };

    // install returns true when Qt has a translation for the locale; the default button is then No
    // in Chinese.
    QVERIFY(QtTranslations::install(QLocale(QLocale::Chinese, QLocale::China)));
    Seen seen = ask();
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY2(seen.buttons.contains(QStringLiteral("是(&Y)")), qPrintable(seen.buttons.join('|')));
    QCOMPARE(seen.defaultButton, QStringLiteral("否(&N)"));

    // a language Qt has no translation for keeps Qt's English, and the tool's texts stay
    QVERIFY(!QtTranslations::install(QLocale(QLocale::Swahili, QLocale::Kenya)));
    seen = ask();
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY2(seen.buttons.contains(QStringLiteral("&Yes")), qPrintable(seen.buttons.join('|')));
    QCOMPARE(seen.defaultButton, QStringLiteral("&No"));
    QVERIFY(!QtTranslations::install(QLocale::c()));
}

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
