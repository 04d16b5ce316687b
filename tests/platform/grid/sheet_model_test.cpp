/*
 * Tests SheetModel, the Qt item model over a Worksheet. Model indexes count from 0 while the
 * Worksheet API counts rows and columns from 1, so every check converts by one. setSheet attaches
 * the sheet, and setData parses operator text through CellValue::fromInput. With an undo stack
 * set, each changing write becomes one undoable step, while direct Worksheet writes stay off the
 * stack. The model passes single Worksheet writes to views as dataChanged and bulk updates and
 * clears as modelReset; SheetDelegate::fittedNumber shows how numbers shrink to hashes in narrow
 * cells.
 */
#include "platform/grid/NumberFormats.h"
#include "platform/grid/SheetDelegate.h"
#include "platform/grid/SheetModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

class SheetModelTest : public QObject
{
    Q_OBJECT
private slots:
    void columnHeadersAreLetters_data();
    void columnHeadersAreLetters();
    void cellsShowTheirTypedValue_data();
    void cellsShowTheirTypedValue();
    void editingWhatTheEditorShowsKeepsTheCell_data();
    void editingWhatTheEditorShowsKeepsTheCell();
    void operatorEditsAreUndoneProgramWritesAreNot();
    void writesReachViewsOnceEach();
    void dateCellsShowEditAndTakeDates();
    void numbersTooWideForTheirCellShowHashes();
};

void SheetModelTest::columnHeadersAreLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "A";
    QTest::newRow("last single") << 26 << "Z";
    // Letters are bijective base 26 with no zero digit: 27 = 1×26 + 1 is AA, 52 = 1×26 + 26 is AZ,
    // and 53 = 2×26 + 1 is BA.
    QTest::newRow("first double") << 27 << "AA";
    QTest::newRow("AZ") << 52 << "AZ";
    QTest::newRow("BA") << 53 << "BA";
    // 702 = 26×26 + 26 is ZZ, the last two-letter name, so 703 needs a third letter.
    QTest::newRow("ZZ") << 702 << "ZZ";
    QTest::newRow("AAA") << 703 << "AAA";
    QTest::newRow("last column") << Worksheet::MaxColumns << "XFD";
}

void SheetModelTest::columnHeadersAreLetters()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    Worksheet sheet(QStringLiteral("S"));
    SheetModel model;
    model.setSheet(&sheet);
    // Sections are 0-based, so column 1 is section 0; row headers show the 1-based row number.
    QCOMPARE(model.headerData(column - 1, Qt::Horizontal).toString(), name);
    QCOMPARE(model.headerData(column - 1, Qt::Vertical).toString(), QString::number(column));
    QCOMPARE(model.rowCount(), Worksheet::MaxRows);
    QCOMPARE(model.columnCount(), Worksheet::MaxColumns);
}

void SheetModelTest::cellsShowTheirTypedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("alignment");
    const int right = int(Qt::AlignRight | Qt::AlignVCenter), left = int(Qt::AlignLeft | Qt::AlignVCenter);
    // Typed digits are parsed as a number: the leading and trailing zeros drop, and the cell
    // aligns right like any number.
    QTest::newRow("number right") << "0012.50"
                                  << "12.5" << right;
    QTest::newRow("text left") << "/scan/0001/a.jpg"
                               << "/scan/0001/a.jpg" << left;
    QTest::newRow("apostrophe keeps zeros, left") << "'00123"
                                                  << "00123" << left;
    QTest::newRow("chinese") << "卷内目录"
                             << "卷内目录" << left;
    // An empty cell aligns left like text.
    QTest::newRow("empty") << ""
                           << "" << left;
}

void SheetModelTest::cellsShowTheirTypedValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, alignment);
    Worksheet sheet(QStringLiteral("S"));
    SheetModel model;
    model.setSheet(&sheet);
    // The last row tests the far edge of the mapping: model row MaxRows - 1 is sheet row MaxRows,
    // and model column 2 is sheet column 3.
    const QModelIndex index = model.index(Worksheet::MaxRows - 1, 2);
    QVERIFY(model.setData(index, typed));
    // The model stores exactly what fromInput gives for the typed text with the default format.
    QCOMPARE(sheet.cell(Worksheet::MaxRows, 3), CellValue::fromInput(typed));
    QCOMPARE(index.data().toString(), shown);
    QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), alignment);
}

void SheetModelTest::editingWhatTheEditorShowsKeepsTheCell_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("editorText");
    QTest::newRow("number") << CellValue::number(1.5) << "1.5";
    QTest::newRow("plain text") << CellValue::text("abc") << "abc";
    // Digits stored as text get an apostrophe in the editor, because committing the bare digits
    // would store a number.
    QTest::newRow("text of digits") << CellValue::text("00123") << "'00123";
    // A text that starts with an apostrophe gets one more, since the first apostrophe is consumed
    // on commit.
    QTest::newRow("text with apostrophe") << CellValue::text("'x") << "''x";
    // Blanks around a number also get the prefix, which keeps the text as text when it is
    // committed back.
    QTest::newRow("text with blanks around a number") << CellValue::text(" 7 ") << "' 7 ";
    QTest::newRow("date") << CellValue::number(46098).withFormat(NumberFormats::indexOf("YYYY/M/D"))
                          << "2026-03-17";
    QTest::newRow("date-like text in a date format")
        << CellValue::text("2026-03-17").withFormat(NumberFormats::indexOf("YYYY/M/D")) << "'2026-03-17";
    QTest::newRow("percent") << CellValue::number(0.45).withFormat(NumberFormats::indexOf("0%")) << "0.45";
}

void SheetModelTest::editingWhatTheEditorShowsKeepsTheCell()
{
    QFETCH(CellValue, value);
    QFETCH(QString, editorText);
    Worksheet sheet(QStringLiteral("S"));
    sheet.setCell(2, 2, value);
    SheetModel model;
    model.setSheet(&sheet);
    const QModelIndex index = model.index(1, 1);
    QCOMPARE(index.data(Qt::EditRole).toString(), editorText);
    // Writing back exactly the EditRole text must leave both the value and the format unchanged.
    model.setData(index, index.data(Qt::EditRole));
    QCOMPARE(sheet.cell(2, 2), value);
    QCOMPARE(sheet.cell(2, 2).format(), value.format());
}

void SheetModelTest::operatorEditsAreUndoneProgramWritesAreNot()
{
    Worksheet sheet(QStringLiteral("S"));
    QUndoStack undo;
    SheetModel model;
    model.setSheet(&sheet);
    model.setUndoStack(&undo);
    model.setData(model.index(0, 0), QStringLiteral("first"));
    // Writing the same text again changes nothing, so no second command is pushed.
    model.setData(model.index(0, 0), QStringLiteral("first")); // unchanged: nothing to undo
    // Direct Worksheet writes bypass the model's undo stack, which the count of 1 confirms.
    sheet.setText(2, 1, QStringLiteral("program"));
    QCOMPARE(undo.count(), 1);
    // Undo removes only the operator's edit; the program's text in row 2 stays.
    undo.undo();
    QVERIFY(sheet.cell(1, 1).isEmpty());
    QCOMPARE(sheet.cell(2, 1).toText(), QStringLiteral("program"));
    undo.redo();
    QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("first"));
}

// A date cell copied in shows its date; the operator types another date, which stays a date
// in the same format, and undo brings the old one back.
void SheetModelTest::dateCellsShowEditAndTakeDates()
{
    Worksheet sheet(QStringLiteral("S"));
    const quint32 format = NumberFormats::indexOf(QStringLiteral("YYYY\"年\"M\"月\"D\"日\""));
    sheet.setCell(2, 2, CellValue::number(46098).withFormat(format));
    QUndoStack undo;
    SheetModel model;
    model.setSheet(&sheet);
    model.setUndoStack(&undo);
    const QModelIndex index = model.index(1, 1);
    QCOMPARE(index.data().toString(), QStringLiteral("2026年3月17日"));
    QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // ISO text typed into a date-formatted cell becomes a serial: 46113 is 15 days after 46098,
    // and the cell keeps its display code.
    QVERIFY(model.setData(index, QStringLiteral("2026-04-01")));
    QCOMPARE(sheet.cell(2, 2), CellValue::number(46113));
    QCOMPARE(sheet.cell(2, 2).format(), format);
    QCOMPARE(index.data().toString(), QStringLiteral("2026年4月1日"));
    QVERIFY(model.setData(index, QStringLiteral("待定"))); // any text is still taken as it is
    QCOMPARE(index.data().toString(), QStringLiteral("待定"));
    // Two undos take back first the text entry and then the date entry, restoring the copied-in
    // serial.
    undo.undo();
    undo.undo();
    QCOMPARE(index.data().toString(), QStringLiteral("2026年3月17日"));
}

void SheetModelTest::numbersTooWideForTheirCellShowHashes()
{
    // The metrics of a default font, with widths in pixels as the delegate gets them for a cell.
    const QFontMetrics metrics(QFont {});
    const QString date = QStringLiteral("2026-03-17");
    // The number shows only with 6 pixels to spare beside its advance, so fits is the narrowest
    // width that still shows it.
    const int fits = metrics.horizontalAdvance(date) + 6;
    QCOMPARE(SheetDelegate::fittedNumber(date, metrics, fits), date);
    // One pixel less, and the text becomes hashes only.
    const QString narrow = SheetDelegate::fittedNumber(date, metrics, fits - 1);
    QVERIFY(!narrow.isEmpty());
    QCOMPARE(narrow, QString(narrow.size(), u'#'));
    // The hashes fill no more than the width minus the same 6-pixel margin: fits - 1 - 6.
    QVERIFY(metrics.horizontalAdvance(narrow) <= fits - 7);
    // Even a 2-pixel cell gets one hash, never an empty string.
    QCOMPARE(SheetDelegate::fittedNumber(date, metrics, 2), QStringLiteral("#"));
}

void SheetModelTest::writesReachViewsOnceEach()
{
    Worksheet sheet(QStringLiteral("S"));
    SheetModel model;
    model.setSheet(&sheet);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Sheet row 3, column 4 is model index (2, 3); the change names that single cell as both of
    // its corners.
    sheet.setText(3, 4, QStringLiteral("x"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toModelIndex(), model.index(2, 3));
    QCOMPARE(changes.at(0).at(1).toModelIndex(), model.index(2, 3));
    {
        // BulkUpdate holds back notifications while it lives. Its destruction at the closing brace
        // sends one modelReset for all 200,000 writes, and no dataChanged.
        Worksheet::BulkUpdate bulk(sheet);
        for (int row = 2; row <= 100001; ++row) {
            sheet.setText(row, 1, QStringLiteral("/scan/%1.jpg").arg(row));
            sheet.setText(row, 2, QStringLiteral("Velmora"));
        }
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(model.index(100000, 0).data().toString(), QStringLiteral("/scan/100001.jpg"));
    // clear() also resets the model rather than sending one change per cell; the cells written in
    // bulk read empty afterwards.
    sheet.clear();
    QCOMPARE(resets.count(), 2);
    QVERIFY(model.index(100000, 0).data().toString().isEmpty());
}

QTEST_MAIN(SheetModelTest)
#include "sheet_model_test.moc"
