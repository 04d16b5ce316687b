/*
 * Tests writeSpreadsheetXml, which writes a Workbook to a QIODevice as SpreadsheetML. written()
 * captures the output in memory. readBack() parses it the way a spreadsheet reader walks
 * Worksheet, Column, Row, Cell and Data elements: a row or cell without ss:Index follows the
 * previous one, and any step backwards is reported as an error. The tests cover text escaping and
 * characters XML cannot carry, number text, sheet names and sizes, gaps between rows and cells, a
 * large scrambled sheet, a device that refuses writes, and number formats turned into shared
 * styles.
 */
#include "platform/desktop/FileNames.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/NumberFormats.h"
#include "platform/grid/Workbook.h"
#include "workbooks/SpreadsheetXmlWriter.h"

#include <QBuffer>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Namespace used for every ss: attribute lookup below; an attribute written under another
// namespace reads as absent.
const QString Ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

// One Data element as read back: its ss:Type and its decoded text.
struct ReadCell
{
    QString type;
    QString text;
};

// cells is keyed by 1-based (row, column); widths by column index and heights by row number.
struct ReadSheet
{
    QString name;
    QMap<QPair<int, int>, ReadCell> cells;
    QMap<int, double> widths;
    QMap<int, double> heights;
};

// Reads the file back the way a spreadsheet application does, following ss:Index.
QList<ReadSheet> readBack(const QByteArray& xml, QString* error)
{
    QList<ReadSheet> sheets;
    QXmlStreamReader in(xml);
    // Position of the last Row and Cell seen. Both start at 0, so a first element without ss:Index
    // lands on 1.
    int row = 0, column = 0;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = in.attributes();
        const QStringView tag = in.name();
        if (tag == u"Worksheet") {
            sheets.append({ a.value(Ns, "Name").toString(), {}, {}, {} });
            // A new sheet restarts row counting; the column is reset by each Row.
            row = 0;
        } else if (tag == u"Column") {
            // Keyed by ss:Index, so a Column without one would be stored under 0.
            sheets.last().widths[a.value(Ns, "Index").toInt()] = a.value(Ns, "Width").toDouble();
        } else if (tag == u"Row") {
            // Example: after row 2, a Row without Index is row 3, one with Index 5 is row 5, and
            // one with Index 2 raises an error.
            const int next = a.hasAttribute(Ns, "Index") ? a.value(Ns, "Index").toInt() : row + 1;
            if (next <= row) // an application reads rows only forwards
                in.raiseError(QStringLiteral("row %1 after row %2").arg(next).arg(row));
            row = next;
            column = 0;
            // Heights are recorded even for rows that hold no cells, which the sheet-size test
            // relies on.
            if (a.hasAttribute(Ns, "Height"))
                sheets.last().heights[row] = a.value(Ns, "Height").toDouble();
        } else if (tag == u"Cell") {
            const int next = a.hasAttribute(Ns, "Index") ? a.value(Ns, "Index").toInt() : column + 1;
            if (next <= column)
                in.raiseError(
                    QStringLiteral("cell %1 after cell %2 in row %3").arg(next).arg(column).arg(row));
            column = next;
        } else if (tag == u"Data") {
            const QString type = a.value(Ns, "Type").toString();
            // readElementText consumes the element and resolves entities, so the text is compared
            // as characters, not as escaped markup.
            sheets.last().cells[{ row, column }] = { type, in.readElementText() };
        }
    }
    // raiseError ends the walk, so the line number shows where reading stopped.
    if (in.hasError())
        *error = in.errorString() + QStringLiteral(" at line %1").arg(in.lineNumber());
    return sheets;
}

// Writes the whole workbook into a memory buffer; a ComponentError thrown by the writer propagates
// to the caller.
QByteArray written(const Workbook& book)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSpreadsheetXml(book, buffer);
    return buffer.data();
}

} // namespace

class SpreadsheetXmlTest : public QObject
{
    Q_OBJECT
private slots:
    void cellsReadBackAsWritten_data();
    void cellsReadBackAsWritten();
    void everySheetWithItsNameAndSizes();
    void rowsAndCellsAfterGapsKeepTheirPlaces();
    void largeSheetWrittenInRowOrder();
    void refusingDeviceIsAnError();
    void formattedCellsCarryTheirStyleAndDates();
};

void SpreadsheetXmlTest::cellsReadBackAsWritten_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");

    auto text = [](const QString& s) { return CellValue::text(s); };
    // Markup characters, a CDATA terminator and an already escaped entity must all come back
    // literally.
    QTest::newRow("ampersand and angles") << text("A&B <c> ]]> &amp;") << "String"
                                          << "A&B <c> ]]> &amp;";
    QTest::newRow("quotes") << text("\"say\" 'so'") << "String"
                            << "\"say\" 'so'";
    // The CR survives reading only if written as a character reference, because XML parsers turn a
    // literal CR LF into LF.
    QTest::newRow("newlines") << text("one\ntwo\r\nthree") << "String"
                              << "one\ntwo\r\nthree";
    QTest::newRow("tab and blanks kept") << text("  a\tb  ") << "String"
                                         << "  a\tb  ";
    QTest::newRow("chinese") << text("Tabulyn图片信息快速采集") << "String"
                             << "Tabulyn图片信息快速采集";
    QTest::newRow("beyond the basic plane") << text("𠀋 😀") << "String"
                                            << "𠀋 😀";
    QTest::newRow("zeros in front stay text") << text("00712") << "String"
                                              << "00712";
    // XML 1.0 cannot carry control characters other than tab, LF and CR, so each is expected as
    // U+FFFD.
    QTest::newRow("control characters")
        << text(QString("a") + QChar(1) + "b" + QChar(0x1b)) << "String" << QString("a\uFFFDb\uFFFD");
    // A lone high surrogate cannot be encoded, so it comes back as one U+FFFD between its
    // neighbours.
    QTest::newRow("half a surrogate pair")
        << text(QString("x") + QChar(0xD800) + "y") << "String" << QString("x\uFFFDy");
    // column A as the folder walk fills it: XML carries no lone surrogate
    QTest::newRow("path whose name is not UTF-8")
        << text(FileNames::decode(QByteArray("/scans/\xff\xfe 001.jpg"))) << "String"
        << QString("/scans/\uFFFD\uFFFD 001.jpg");
    // U+FFFF is not allowed in XML and is expected as U+FFFD.
    QTest::newRow("non-characters") << text(QString(QChar(0xFFFF))) << "String" << QString("\uFFFD");
    // Numbers come back as the writer formats them, for example 1e20 as 1e+20 and
    // 0.30000000000000004 with all 17 digits.
    QTest::newRow("whole number") << CellValue::number(42) << "Number"
                                  << "42";
    QTest::newRow("fraction") << CellValue::number(0.1) << "Number"
                              << "0.1";
    QTest::newRow("negative") << CellValue::number(-3.75) << "Number"
                              << "-3.75";
    QTest::newRow("large") << CellValue::number(1e20) << "Number"
                           << "1e+20";
    QTest::newRow("seventeen digits") << CellValue::number(0.30000000000000004) << "Number"
                                      << "0.30000000000000004";
}

void SpreadsheetXmlTest::cellsReadBackAsWritten()
{
    QFETCH(CellValue, value);
    QFETCH(QString, type);
    QFETCH(QString, text);

    Workbook book;
    Worksheet* sheet = book.sheet(1);
    // the cell between filled neighbours and after an empty one
    sheet->setCell(3, 2, CellValue::text("left"));
    // Columns 3 and 4 are empty, so this cell needs an ss:Index of 5, and column 6 must still land
    // on 6 after it.
    sheet->setCell(3, 5, value);
    sheet->setCell(3, 6, CellValue::number(1));

    const QByteArray xml = written(book);
    // QString::fromUtf8 replaces malformed sequences, so the bytes only survive this round trip if
    // all of them are valid UTF-8.
    QCOMPARE(QString::fromUtf8(xml).toUtf8(), xml); // valid UTF-8 throughout
    QString error;
    const QList<ReadSheet> sheets = readBack(xml, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sheets.size(), 1);
    const auto& cells = sheets[0].cells;
    // Exactly the three cells that were set; empty positions produce no Data.
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.value({ 3, 5 }).type, type);
    QCOMPARE(cells.value({ 3, 5 }).text, text);
    QCOMPARE(cells.value({ 3, 2 }).text, QStringLiteral("left"));
    QCOMPARE(cells.value({ 3, 6 }).text, QStringLiteral("1"));
    // A number's text must also parse to the very same double, not merely print alike.
    if (type == QLatin1String("Number"))
        QCOMPARE(cells.value({ 3, 5 }).text.toDouble(), value.toNumber());
}

void SpreadsheetXmlTest::everySheetWithItsNameAndSizes()
{
    Workbook book;
    // A sheet name with &, quotes and angle brackets checks the escaping of attribute values.
    book.rename(1, QStringLiteral("卷内 & \"目录\" <1>"));
    book.sheet(1)->setColumnWidth(1, 55.5);
    book.sheet(1)->setColumnWidth(4, 120);
    book.sheet(1)->setCell(1, 1, CellValue::text("Tabulyn图片信息快速采集"));
    // A sheet with no cells must still be written, so three sheets are read back.
    book.add(QStringLiteral("空表"));
    Worksheet* third = book.add(QStringLiteral("案卷"));
    third->setRowHeight(2, 30);
    // Row 9 of the third sheet carries a height but no cells, so its Row element must exist on its
    // own.
    third->setRowHeight(9, 18); // a row with a height but no cells
    third->setCell(2, 1, CellValue::number(7));

    QString error;
    const QList<ReadSheet> sheets = readBack(written(book), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sheets.size(), 3);
    QCOMPARE(sheets[0].name, QStringLiteral("卷内 & \"目录\" <1>"));
    QCOMPARE(sheets[1].name, QStringLiteral("空表"));
    QCOMPARE(sheets[2].name, QStringLiteral("案卷"));
    QCOMPARE(sheets[0].widths, (QMap<int, double> { { 1, 55.5 }, { 4, 120 } }));
    QCOMPARE(sheets[0].cells.value({ 1, 1 }).text, QStringLiteral("Tabulyn图片信息快速采集"));
    QVERIFY(sheets[1].cells.isEmpty());
    QCOMPARE(sheets[2].heights, (QMap<int, double> { { 2, 30 }, { 9, 18 } }));
    QCOMPARE(sheets[2].cells.value({ 2, 1 }).text, QStringLiteral("7"));
}

void SpreadsheetXmlTest::rowsAndCellsAfterGapsKeepTheirPlaces()
{
    Workbook book;
    Worksheet* sheet = book.sheet(1);
    // 30 cells, six rows by five columns, each text naming its own place. Columns are set largest
    // first and then ascending, so the writer cannot rely on insertion order.
    QMap<QPair<int, int>, QString> expected;
    // a scatter of cells with gaps of rows and columns, in both directions of writing
    for (int row : { 1, 2, 5, 6, 100, 1048576 })
        for (int column : { 16384, 1, 2, 4, 30 }) {
            const QString text = QStringLiteral("r%1c%2").arg(row).arg(column);
            sheet->setCell(row, column, CellValue::text(text));
            expected[{ row, column }] = text;
        }
    // Row 3 has a height but no cells; it must appear between rows 2 and 5 without shifting them.
    sheet->setRowHeight(3, 20);

    QString error;
    const QList<ReadSheet> sheets = readBack(written(book), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QMap<QPair<int, int>, QString> got;
    for (auto it = sheets[0].cells.begin(); it != sheets[0].cells.end(); ++it)
        got[it.key()] = it.value().text;
    QCOMPARE(got, expected);
    QCOMPARE(sheets[0].heights, (QMap<int, double> { { 3, 20 } }));
}

void SpreadsheetXmlTest::largeSheetWrittenInRowOrder()
{
    // enough cells for the walk to be shared among threads, set in a scrambled order
    Workbook book;
    Worksheet* sheet = book.sheet(1);
    // k = i * 7919 mod 80000 visits each of the 80000 values once, because 7919 shares no factor
    // with 80000 = 2^7 * 5^4. For example, i = 1 gives k = 7919, row 1 + 39 * 3 = 118 and column 1
    // + 119 = 120. Rows step by 3, so every row after the first needs an ss:Index.
    const int rows = 400, columns = 200;
    for (int i = 0; i < rows * columns; ++i) {
        const int k = int((qint64(i) * 7919) % (rows * columns));
        const int row = 1 + k / columns * 3, column = 1 + k % columns;
        sheet->setCell(row, column, CellValue::number(row * 1000 + column));
    }

    QString error;
    const QList<ReadSheet> sheets = readBack(written(book), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto& cells = sheets[0].cells;
    // Each value encodes its own row and column, so any cell written out of place or out of order
    // fails one of these checks.
    QCOMPARE(cells.size(), rows * columns);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        QCOMPARE(it.value().text.toInt(), it.key().first * 1000 + it.key().second);
}

void SpreadsheetXmlTest::refusingDeviceIsAnError()
{
    Workbook book;
    book.sheet(1)->setCell(1, 1, CellValue::text("x"));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // The warning Qt prints for writing to a read-only QBuffer is expected here, which keeps it
    // out of the log.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    // A device that refuses the write must surface as a ComponentError.
    QVERIFY_THROWS_EXCEPTION(ComponentError, writeSpreadsheetXml(book, readOnly));
}

// Each format in use becomes one style, whatever its code holds; a date cell is written as the
// date itself; cells without a format, or whose date the office could not take, as before.
void SpreadsheetXmlTest::formattedCellsCarryTheirStyleAndDates()
{
    struct Case
    {
        QString code;
        CellValue value;
        QString type, data, styleCode;
    };
    // Each case gives the format code, the value, and the expected ss:Type, Data text and style
    // Format. The second case's style must drop its leading bracketed locale part. The time format
    // still gives Number, and a negative serial or 3000000 under a date format stays Number.
    QList<Case> cases {
        { "YYYY\"年\"M\"月\"D\"日\"", CellValue::number(46098), "DateTime", "2026-03-17T00:00:00.000",
            "YYYY\"年\"M\"月\"D\"日\"" },
        { "[$-804]YYYY/M/D H:MM", CellValue::number(46098.75), "DateTime", "2026-03-17T18:00:00.000",
            "YYYY/M/D H:MM" },
        { "HH:MM:SS", CellValue::number(8.5 / 24), "Number", "0.3541666666666667", "HH:MM:SS" },
        { "0.00%", CellValue::number(0.45), "Number", "0.45", "0.00%" },
        { "YYYY-MM-DD", CellValue::number(-5), "Number", "-5", "YYYY-MM-DD" },
        { "YYYY-MM-DD", CellValue::number(3000000), "Number", "3e+06", "YYYY-MM-DD" },
        { "YYYY-MM-DD", CellValue::text("未知"), "String", "未知", "YYYY-MM-DD" },
        { "0.0\"<&>'\"", CellValue::number(1), "Number", "1", "0.0\"<&>'\"" },
        { "General", CellValue::number(7), "Number", "7", QString() },
    };
    // 10000 more distinct codes, so styles must be created per code and given distinct IDs at
    // scale.
    for (int i = 0; i < 10000; ++i)
        cases.append({ QStringLiteral("0.00\"-%1\"").arg(i), CellValue::number(i), "Number",
            QString::number(i), QStringLiteral("0.00\"-%1\"").arg(i) });
    Workbook book;
    // Case i goes to row i / 100 + 1, column i % 100 + 1; for example, case 250 lands at row 3,
    // column 51.
    for (int i = 0; i < cases.size(); ++i)
        book.sheet(1)->setCell(
            i / 100 + 1, i % 100 + 1, cases[i].value.withFormat(NumberFormats::indexOf(cases[i].code)));
    // A second sheet reuses the first date format; its cell must still be written as DateTime.
    book.add()->setCell(1, 1, cases[0].value.withFormat(NumberFormats::indexOf(cases[0].code)));

    const QByteArray xml = written(book);
    QHash<QString, QString> styles; // id -> code
    QMap<QPair<int, int>, QString> cellStyles;
    QXmlStreamReader in(xml);
    int row = 0, column = 0, sheets = 0;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = in.attributes();
        // The Style's attributes were taken before stepping into its first child, which must be a
        // NumberFormat; a repeated ID fails the test.
        if (in.name() == u"Style" && in.readNextStartElement() && in.name() == u"NumberFormat") {
            QVERIFY(!styles.contains(a.value(Ns, "ID").toString()));
            styles.insert(a.value(Ns, "ID").toString(), in.attributes().value(Ns, "Format").toString());
        } else if (in.name() == u"Worksheet") {
            ++sheets;
        } else if (in.name() == u"Row") {
            row = a.hasAttribute(Ns, "Index") ? a.value(Ns, "Index").toInt() : row + 1;
            column = 0;
        } else if (in.name() == u"Cell") {
            column = a.hasAttribute(Ns, "Index") ? a.value(Ns, "Index").toInt() : column + 1;
            // Style IDs are recorded only for the first sheet, whose positions match the cases.
            if (sheets == 1 && a.hasAttribute(Ns, "StyleID"))
                cellStyles[{ row, column }] = a.value(Ns, "StyleID").toString();
        }
    }
    QVERIFY2(!in.hasError(), qPrintable(in.errorString()));
    QCOMPARE(styles.size(), cases.size() - 1 - 2); // General has none; three cases share "YYYY-MM-DD"

    QString error;
    const QList<ReadSheet> sheetsRead = readBack(xml, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (int i = 0; i < cases.size(); ++i) {
        const QPair<int, int> at { i / 100 + 1, i % 100 + 1 };
        const ReadCell cell = sheetsRead[0].cells.value(at);
        QCOMPARE(cell.type, cases[i].type);
        QCOMPARE(cell.text, cases[i].data);
        // A cell without StyleID looks up an empty ID and so an empty code, which is what the
        // General case expects.
        QCOMPARE(styles.value(cellStyles.value(at)), cases[i].styleCode);
    }
    QCOMPARE(sheetsRead[1].cells.value({ 1, 1 }).type, QStringLiteral("DateTime"));
}

QTEST_GUILESS_MAIN(SpreadsheetXmlTest)
#include "spreadsheet_xml_test.moc"
