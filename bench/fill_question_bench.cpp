// Times the check an addition makes before the sheet fill: would the fill move a typed row
// away from its picture? On a sheet already filled from a long list, with typing beside
//   fill_question_bench [rows]   (default 1000000)
// The anchor is the plain fill of the same list into the same kind of sheet, measured in
// the same run; each figure is the median of five runs.
#include "pictures/PictureList.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/SheetFill.h"
#include "sheet/TypedRowShift.h"

#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {
QTextStream out(stdout);

double medianMs(const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

QStringList scans(int rows)
{
    QStringList paths;
    paths.reserve(rows);
    for (int n = 0; n < rows; ++n)
        paths << QStringLiteral("/srv/扫描/%1/%2.jpg")
                     .arg(1000 + n / 500)
                     .arg(n % 500 + 1, 4, 10, QLatin1Char('0'));
    return paths;
}

// The sheet as a fill of the list left it, with catalogue data typed in C..E of `typedRows`.
void fillAndType(Workbook& book, const PictureList& list, const std::function<bool(int)>& typedRow)
{
    SharedProcedures none;
    SheetFill(list, { nullptr, &book, nullptr, {} }, none).zrdr();
    Worksheet& sheet = *book.activeSheet();
    Worksheet::BulkUpdate bulk(sheet);
    for (int row = 2; row <= list.count() + 1; ++row)
        if (typedRow(row))
            for (int column = 3; column <= 5; ++column)
                sheet.setCell(row, column, CellValue::number(row));
}

void check(const char* label, Workbook& book, const PictureList& list)
{
    bool moves = false;
    const double ms = medianMs([&] { moves = TypedRowShift::fillMovesTypedRows(*book.activeSheet(), list); });
    out << "  " << label << ": " << ms << " ms (" << (moves ? "asks" : "no question") << ")" << Qt::endl;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QStringList paths = scans(rows);
    PictureList list(QLocale(QLocale::Chinese, QLocale::China));
    list.add(paths);

    SharedProcedures none;
    const double anchor = medianMs([&] {
        Workbook book;
        SheetFill(list, { nullptr, &book, nullptr, {} }, none).zrdr();
    });
    out << "anchor, plain fill of " << rows << " rows: " << anchor << " ms" << Qt::endl;

    Workbook everyRowTyped;
    fillAndType(everyRowTyped, list, [](int) { return true; });
    Workbook lastRowTyped;
    fillAndType(lastRowTyped, list, [&](int row) { return row == rows + 1; });

    PictureList later(QLocale(QLocale::Chinese, QLocale::China));
    later.add(paths + QStringList { QStringLiteral("/srv/扫描/9999/9999.jpg") });
    PictureList earlier(QLocale(QLocale::Chinese, QLocale::China));
    earlier.add(paths + QStringList { QStringLiteral("/srv/扫描/0999/0001.jpg") });

    out << "check before the fill, every row typed:" << Qt::endl;
    check("a picture sorting last (no row moves)", everyRowTyped, later);
    check("a picture sorting first (every row moves)", everyRowTyped, earlier);
    out << "check before the fill, only the last row typed:" << Qt::endl;
    check("a picture sorting last (no row moves)", lastRowTyped, later);
    check("a picture sorting first (every row moves)", lastRowTyped, earlier);
    return 0;
}
