/*
 * Checks that CellClipboard::toMimeData puts cells on the clipboard both under its own MIME type,
 * with values and format indexes, and as tab-separated text of what the cells show. fromMimeData
 * must read its own type back unchanged. It must also read the older encoding without formats, and
 * fall back to the text when its own data is cut short.
 */
#include "platform/grid/CellClipboard.h"
#include "platform/grid/NumberFormats.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QTest>
#include <memory>

namespace {
// Attaches the format index NumberFormats::indexOf finds for a format code.
CellValue formatted(const CellValue& value, const QString& code)
{
    return value.withFormat(NumberFormats::indexOf(code));
}

const QString Mime = QString::fromLatin1(CellClipboard::MimeType);
} // namespace

// Cells on the clipboard: our own type carries values and formats, the text what the cells show.
class CellClipboardTest : public QObject
{
    Q_OBJECT
private slots:
    void formatsTravelWithTheValues();
    void manyDistinctFormatsTravelToo();
    void damagedOrOlderDataStillPastes();
};

void CellClipboardTest::formatsTravelWithTheValues()
{
    const CellBlock cells { { CellValue::text("档案甲"), formatted(CellValue::number(46098), "YYYY-MM-DD"),
                                CellValue::number(12.5), formatted(CellValue::number(0.45), "0%") },
        { CellValue(), formatted(CellValue::number(8.5 / 24), "HH:MM"),
            formatted(CellValue::number(1234.5), "#,##0.00"), formatted(CellValue::text("a\tb"), "@") } };
    std::unique_ptr<QMimeData> data(CellClipboard::toMimeData(cells));
    // Cells are joined by tabs and rows end in a newline; the empty cell leaves an empty field,
    // 8.5 / 24 shows as 08:30 under HH:MM, and the text holding a tab is quoted.
    QCOMPARE(data->text(), QStringLiteral("档案甲\t2026-03-17\t12.5\t45%\n\t08:30\t1,234.50\t\"a\tb\"\n"));
    CellBlock back;
    QVERIFY(CellClipboard::fromMimeData(data.get(), back));
    QCOMPARE(back, cells);
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            QCOMPARE(back[r][c].format(), cells[r][c].format());
}

void CellClipboardTest::manyDistinctFormatsTravelToo()
{
    QVector<CellValue> row;
    // Ten thousand different codes, each with its own literal suffix: 9999 with 0.00"-9999" shows
    // as 9999.00-9999.
    for (int i = 0; i < 10000; ++i)
        row.append(formatted(CellValue::number(i), QStringLiteral("0.00\"-%1\"").arg(i)));
    std::unique_ptr<QMimeData> data(CellClipboard::toMimeData({ row }));
    CellBlock back;
    QVERIFY(CellClipboard::fromMimeData(data.get(), back));
    QCOMPARE(back[0][9999].shownText(), QStringLiteral("9999.00-9999"));
    QCOMPARE(back[0][9999].format(), row[9999].format());
}

void CellClipboardTest::damagedOrOlderDataStillPastes()
{
    // the encoding without formats, as an older copy of the tool puts it on the clipboard
    QByteArray older;
    {
        QDataStream out(&older, QIODevice::WriteOnly);
        // One row, two columns, then each cell as a kind byte followed by its value.
        out << qint32(1) << qint32(2) << quint8(CellValue::Kind::Number) << 46098.0
            << quint8(CellValue::Kind::Text) << QStringLiteral("x");
    }
    QMimeData data;
    data.setData(Mime, older);
    // The text beside the data would give a different block, so the result shows the data under
    // our type is read first.
    data.setText(QStringLiteral("from text\n"));
    CellBlock back;
    QVERIFY(CellClipboard::fromMimeData(&data, back));
    QCOMPARE(back, CellBlock({ { CellValue::number(46098), CellValue::text("x") } }));

    // a cut-off copy of ours falls back to the text beside it
    std::unique_ptr<QMimeData> ours(CellClipboard::toMimeData({ { formatted(CellValue::number(1), "0%") } }));
    // Without its last three bytes the data no longer reads, so the cell comes from the text,
    // whose newline ends the row.
    data.setData(Mime, ours->data(Mime).chopped(3));
    QVERIFY(CellClipboard::fromMimeData(&data, back));
    QCOMPARE(back, CellBlock({ { CellValue::text("from text") } }));
}

QTEST_MAIN(CellClipboardTest)
#include "cell_clipboard_test.moc"
