#include "codes/CodeTableFile.h"

#include "platform/grid/ComponentError.h"
#include "platform/office/OfficeApplication.h"
#include "platform/grid/Worksheet.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

constexpr int TableSheet = 2;
constexpr int CodeColumn = 2; // B; the meaning is in C

void requireTableSheet(OfficeApplication& app, const QString& path)
{
    if (app.worksheetCount() < TableSheet)
        throw ComponentError(QStringLiteral("代码表文件只有一个工作表，缺少存放代码表的第二个工作表：%1")
                                 .arg(path)
                                 .toStdString());
}

// Runs one use of the application and quits it whatever happens.
template <typename Use> void withApplication(OfficeLauncher& launcher, Use use)
{
    std::unique_ptr<OfficeApplication> app = launcher.start();
    try {
        use(*app);
    } catch (...) {
        app->quit();
        throw;
    }
    app->quit();
}

} // namespace

CodeTableFile::CodeTableFile(OfficeLauncher& launcher, const QString& path)
    : m_launcher(launcher)
    , m_path(path)
{ }

QString CodeTableFile::defaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/test.xls");
}

void CodeTableFile::load(Worksheet& table) const
{
    withApplication(m_launcher, [&](OfficeApplication& app) {
        app.open(m_path);
        requireTableSheet(app, m_path);
        const int n = app.usedRange(TableSheet).rowCount;
        if (n < 2)
            return;
        const CellBlock pairs = app.readRange(TableSheet, 2, CodeColumn, n - 1, 2);
        Worksheet::BulkUpdate bulk(table);
        for (int i = 0; i < pairs.size(); ++i)
            for (int c = 0; c < pairs[i].size() && c < 2; ++c)
                table.setCell(i + 2, CodeColumn + c, pairs[i][c]);
    });
}

void CodeTableFile::save(const Worksheet& table) const
{
    withApplication(m_launcher, [&](OfficeApplication& app) {
        app.open(m_path);
        requireTableSheet(app, m_path);
        // the last used row, not the used range's row count: emptied headings must not cut
        // the last pair off
        const int n = table.usedRange().lastRow();
        const int fileLast = app.usedRange(TableSheet).lastRow();
        const int last = std::max(n, fileLast);
        if (last >= 2) {
            // rows past the table are written empty: a shorter table must not get its old tail back
            CellBlock pairs(last - 1, QVector<CellValue>(2));
            for (int row = 2; row <= n; ++row)
                pairs[row - 2] = table.block(row, CodeColumn, 1, 2).first();
            app.writeRange(TableSheet, 2, CodeColumn, pairs);
        }
        app.save();
    });
}
