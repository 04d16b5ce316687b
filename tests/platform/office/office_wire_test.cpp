/*
 * Checks OfficeWire's line encoding of cells. Each data row encodes a cell twice, joined by a tab,
 * and the line must hold no newline, split into exactly two fields, and decode each field to an
 * equal cell of the same kind. A second table feeds malformed fields that decodeCell must refuse
 * by returning false.
 */
#include "platform/office/OfficeWire.h"

#include <QTest>

// Typed cells must cross the helper's line protocol exactly, whatever they hold.
class OfficeWireTest : public QObject
{
    Q_OBJECT
private slots:
    void cellsSurviveTheLine_data()
    {
        QTest::addColumn<CellValue>("cell");
        QTest::newRow("empty") << CellValue();
        QTest::newRow("plain text") << CellValue::text("文书档案");
        QTest::newRow("text with tab, newline, CR, backslash") << CellValue::text("a\tb\nc\rd\\e\\t");
        QTest::newRow("text ending in backslash") << CellValue::text("x\\");
        QTest::newRow("text that reads as a number") << CellValue::text("12");
        QTest::newRow("zeros in front") << CellValue::text("007");
        QTest::newRow("text starting like a number field") << CellValue::text("n1");
        QTest::newRow("integer") << CellValue::number(12);
        QTest::newRow("zero") << CellValue::number(0);
        QTest::newRow("tenth") << CellValue::number(0.1);
        // The most negative finite double and the smallest subnormal must come back exact, so the
        // number encoding may lose no digits.
        QTest::newRow("huge negative") << CellValue::number(-1.7976931348623157e308);
        QTest::newRow("tiny") << CellValue::number(4.9406564584124654e-324);
    }
    void cellsSurviveTheLine()
    {
        QFETCH(CellValue, cell);
        // two cells on one line, so a field separator inside a cell would show
        const QByteArray line = OfficeWire::encodeCell(cell) + '\t' + OfficeWire::encodeCell(cell);
        QVERIFY(!line.contains('\n'));
        const QList<QByteArray> fields = OfficeWire::splitFields(line);
        QCOMPARE(fields.size(), 2);
        for (const QByteArray& f : fields) {
            CellValue back;
            QVERIFY(OfficeWire::decodeCell(f, back));
            // Comparing the kind first reports a text such as "12" that came back as a number as a
            // kind mismatch.
            QCOMPARE(back.kind(), cell.kind());
            QCOMPARE(back, cell);
        }
    }

    void malformedCellsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("unknown tag") << QByteArray("x1");
        QTest::newRow("number with junk") << QByteArray("n1.5abc");
        QTest::newRow("number missing") << QByteArray("n");
        // A value that parses as infinite must still be refused.
        QTest::newRow("not finite") << QByteArray("ninf");
    }
    void malformedCellsAreRefused()
    {
        QFETCH(QByteArray, field);
        CellValue cell;
        QVERIFY(!OfficeWire::decodeCell(field, cell));
    }
};

QTEST_GUILESS_MAIN(OfficeWireTest)
#include "office_wire_test.moc"
