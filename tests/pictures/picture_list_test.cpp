/*
 * Checks that the path list keeps every path in the collator's order for its locale. Case is
 * ignored, and equal paths stay in the order they were added, whether they come one at a time, in
 * one batch or in two batches merged. PathOrder::compare is checked pair by pair against the
 * QCollator that PathOrder::collatorFor returns, and a large batch is checked against a stable
 * sort by that collator. Further tests cover exact lookup with firstIndexOf, removeIf with its
 * model reset, and the picture-extension check of PictureFilter.
 */
#include "pictures/PathOrder.h"
#include "pictures/PictureFilter.h"
#include "pictures/PictureList.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>

class PictureListTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a locale, the paths in the order added and the order expected; A.jpg and
    // a.JPG compare equal, so the one added first stays first.
    void keepsAlphabeticalOrderWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("case ignored, equal ones in the order added")
            << "en_US" << QStringList { "/s/b.jpg", "/s/A.jpg", "/s/a.JPG", "/s/C.jpg" }
            << QStringList { "/s/A.jpg", "/s/a.JPG", "/s/b.jpg", "/s/C.jpg" };
        // A folder sorts before the paths under it, and case is ignored here too: /Scan/box1/a.jpg
        // precedes /scan/box1/p.jpg because a comes before p.
        QTest::newRow("folder before what lies under it")
            << "en_US" << QStringList { "/scan/box1/p.jpg", "/scan/box1", "/scan", "/Scan/box1/a.jpg" }
            << QStringList { "/scan", "/scan/box1", "/Scan/box1/a.jpg", "/scan/box1/p.jpg" };
        // Digits compare one by one, so p10 precedes p2 since 1 comes before 2.
        QTest::newRow("numbers read as text")
            << "en_US" << QStringList { "/s/p10.jpg", "/s/p9.jpg", "/s/p2.jpg" }
            << QStringList { "/s/p10.jpg", "/s/p2.jpg", "/s/p9.jpg" };
        QTest::newRow("duplicates kept") << "en_US" << QStringList { "/s/a.jpg", "/s/b.jpg", "/s/a.jpg" }
                                         << QStringList { "/s/a.jpg", "/s/a.jpg", "/s/b.jpg" };
        QTest::newRow("Chinese names by pinyin in a Chinese locale")
            << "zh_CN" << QStringList { "/档案/张.jpg", "/档案/王.jpg", "/档案/李.jpg" }
            << QStringList { "/档案/李.jpg", "/档案/王.jpg", "/档案/张.jpg" };
        QTest::newRow("Chinese folder before its pictures")
            << "zh_CN" << QStringList { "/档案/卷1/a.JPG", "/档案/卷1", "/档案" }
            << QStringList { "/档案", "/档案/卷1", "/档案/卷1/a.JPG" };
        QTest::newRow("case ignored in the C locale too")
            << "C" << QStringList { "/s/b.jpg", "/s/A.jpg" } << QStringList { "/s/A.jpg", "/s/b.jpg" };
    }
    void keepsAlphabeticalOrderWithoutRegardToCase()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        // one by one, as one batch, and as two batches merged: always the same list
        PictureList single { QLocale(locale) };
        for (const QString& path : added)
            single.add(path);
        QCOMPARE(single.entries(), expected);
        PictureList batch { QLocale(locale) };
        batch.add(added);
        QCOMPARE(batch.entries(), expected);
        PictureList merged { QLocale(locale) };
        // With four paths each half holds two; with three, added.size() / 2 is 1, so the second
        // batch holds two and must merge into the sorted first batch with equal paths from the
        // first batch kept ahead.
        merged.add(added.mid(0, added.size() / 2));
        merged.add(added.mid(added.size() / 2));
        QCOMPARE(merged.entries(), expected);
    }

    void ordersLikeTheCollatorItself_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Czech, where ch is one letter") << "cs_CZ";
        QTest::newRow("Canadian French, accents read backwards") << "fr_CA";
        QTest::newRow("Swedish") << "sv_SE";
    }
    void ordersLikeTheCollatorItself()
    {
        // the list compares most paths without the collator; every pair must still come
        // out as the collator has it
        QFETCH(QString, locale);
        // The parts mix cases a collator treats specially: ch in Czech, a precomposed é beside e
        // with a combining accent, ß beside ss, a full-width f, control characters, a zero-width
        // space and a lone low surrogate.
        const QStringList parts { "a", "A", "b", "ch", "Ch", "h", "i", "z", "0", "1", "10", "9", "_", "-",
            ".", " ", "~", "\\", "é", "e\u0301", "E", "ä", "a\u030a", "o\u0308", "ß", "ss", "档案", "卷",
            "第1卷", "图片", "张", "ｆ", "\n", "\t", "\u0001", "\u200b", QString(QChar(0xdcff)) };
        QStringList paths;
        // Each of the 37 parts gets each of six endings both straight after it and after a slash,
        // giving 444 paths and 197,136 ordered pairs.
        for (const QString& x : parts)
            for (const char* y : { "", "a", "1", ".jpg", "/x", "图" })
                paths << "/scan/" + x + QString::fromUtf8(y) << "/scan/" + x + "/" + QString::fromUtf8(y);
        const QCollator collator = PathOrder::collatorFor(QLocale(locale));
        const PathOrder order { QLocale(locale) };
        // Only the sign has to agree, so results of 5 and of 1 both count as 1.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (const QString& a : paths)
            for (const QString& b : paths)
                if (sign(order.compare(a, b)) != sign(collator.compare(a, b)))
                    QFAIL(qPrintable(QStringLiteral("%1 against %2: %3, the collator %4")
                                         .arg(a, b)
                                         .arg(order.compare(a, b))
                                         .arg(collator.compare(a, b))));
    }

    void largeBatchSortsLikeTheCollator()
    {
        // big enough to be sorted on several threads
        QStringList paths;
        // For i = 1 this builds /scan/A/Box-62/img_729.JPG, as 7919 % 97 is 62 and 104729 % 1000
        // is 729; every fifth path uses 图片_ and every third ends in lowercase .jpg.
        for (int i = 0; i < 20000; ++i)
            paths << QStringLiteral("/scan/") + QChar(i % 2 ? u'A' : u'a') + "/Box-"
                    + QString::number((i * 7919) % 97) + (i % 5 ? "/img_" : "/图片_")
                    + QString::number((i * 104729) % 1000) + (i % 3 ? ".JPG" : ".jpg");
        PictureList list { QLocale("en_US") };
        // Added as 5000 paths and then 15000, so the second batch has to be merged into the first.
        list.add(paths.mid(0, 5000));
        list.add(paths.mid(5000));
        QStringList expected = paths;
        const QCollator collator = PathOrder::collatorFor(QLocale("en_US"));
        // stable_sort keeps paths the collator counts equal, such as ones differing only in case,
        // in the order generated, which is the order the list must keep.
        std::stable_sort(expected.begin(), expected.end(),
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        QCOMPARE(list.entries(), expected);
    }

    void firstIndexOfFindsTheFirstExactEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // firstIndexOf matches text exactly: a.jpg is found at 1, the first of its two copies,
        // A.jpg at 0 though it collates equal to a.jpg, and A.JPG matches no entry.
        QTest::newRow("first of equal entries") << "/s/a.jpg" << 1;
        QTest::newRow("case matters") << "/s/A.jpg" << 0;
        QTest::newRow("no entry in that case") << "/s/A.JPG" << -1;
        QTest::newRow("last entry") << "/s/z.jpg" << 4;
        QTest::newRow("missing") << "/s/m.jpg" << -1;
        QTest::newRow("empty text") << "" << -1;
    }
    void firstIndexOfFindsTheFirstExactEntry()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        PictureList list { QLocale("en_US") };
        list.add(QStringList { "/s/z.jpg", "/s/A.jpg", "/s/a.jpg", "/s/b.jpg", "/s/a.jpg" });
        QCOMPARE(list.entries(), QStringList({ "/s/A.jpg", "/s/a.jpg", "/s/a.jpg", "/s/b.jpg", "/s/z.jpg" }));
        QCOMPARE(list.firstIndexOf(text), index);
    }

    void removingKeepsTheOrderAndTellsTheView()
    {
        PictureList list { QLocale("en_US") };
        list.add(QStringList { "/s/c.txt", "/s/b.jpg", "/s/a.txt", "/s/d.png" });
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        // removeIf returns how many paths it removed, here the two .txt paths, and the rest keeps
        // its sorted order.
        QCOMPARE(list.removeIf([](const QString& p) { return p.endsWith(".txt"); }), 2);
        QCOMPARE(list.entries(), QStringList({ "/s/b.jpg", "/s/d.png" }));
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(reset.count(), 1);
        // Removing nothing returns 0, and lookup works on the shortened list, where d.png is now
        // at row 1.
        QCOMPARE(list.removeIf([](const QString&) { return false; }), 0);
        QCOMPARE(list.firstIndexOf("/s/d.png"), 1);
    }

    void extensionFilterIgnoresCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        // The rows expect the extension to count wherever it stands in the path and in any case:
        // the .PDF folder and the folder named x.jpg are kept, while .jpeg, .GIF and a bare jpg
        // with no dot are not.
        QTest::newRow("camera picture in capitals") << "/scan/IMG_0001.JPG" << true;
        QTest::newRow("plain jpg") << "/scan/a.jpg" << true;
        QTest::newRow("bitmap") << "/scan/a.Bmp" << true;
        QTest::newRow("png") << "/scan/a.PNG" << true;
        QTest::newRow("longer tiff") << "/scan/a.TIFF" << true;
        QTest::newRow("pdf text in a folder") << "/scan/x.PDF/readme" << true;
        QTest::newRow("folder named like a picture") << "/scan/x.jpg" << true;
        QTest::newRow("jpeg") << "/scan/a.jpeg" << false;
        QTest::newRow("gif") << "/scan/a.GIF" << false;
        QTest::newRow("no extension") << "/scan/jpg" << false;
    }
    void extensionFilterIgnoresCase()
    {
        QFETCH(QString, path);
        QFETCH(bool, kept);
        QCOMPARE(PictureFilter::hasPictureText(path), kept);
    }
};

QTEST_GUILESS_MAIN(PictureListTest)
#include "picture_list_test.moc"
