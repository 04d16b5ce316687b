/*
 * Implements OfficeApplication by driving a helper process over its standard input and output with
 * one tab-separated line per request and per answer. The constructor starts the helper and
 * requires a first line of "ready"; each later call writes a request, reads one answer line under
 * a deadline through readLine, and turns "error" answers into ComponentError or OfficeError by
 * their kind, while readRange goes on to read further lines. Garbled answers, timeouts and a dead
 * helper go through fail, which stops the helper; stopHelper sets m_ended, after which every call
 * throws. The launcher fills in a default helper path and profile directory before each start.
 */
#include "platform/office/OfficeClient.h"

#include "platform/grid/NumberFormats.h"
#include "platform/office/OfficeWireFormat.h"

#include "platform/grid/ComponentError.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& helperOverride()
{
    static QString path;
    return path;
}

int toInt(const QByteArray& field)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok)
        throw ComponentError(QStringLiteral("电子表格程序的回答无法理解。").toStdString());
    return v;
}

// The helper names what went wrong; the operator reads it in plain words.
QString describe(const QByteArray& kind, const QString& detail)
{
    if (kind == "missing")
        return QStringLiteral("文件不存在：%1").arg(detail);
    if (kind == "unreadable")
        return QStringLiteral("文件无法读取：%1").arg(detail);
    if (kind == "notworkbook")
        return QStringLiteral("文件无法作为工作簿打开（文件已损坏、设有密码或不是工作簿）：%1").arg(detail);
    if (kind == "readonly")
        return QStringLiteral("文件是只读的，无法保存：%1").arg(detail);
    if (kind == "writefailed")
        return QStringLiteral("文件无法写入：%1").arg(detail);
    if (kind == "nosheet")
        return QStringLiteral("工作簿中没有第 %1 个工作表。").arg(detail);
    if (kind == "noworkbook")
        return QStringLiteral("没有打开的工作簿。");
    if (kind == "nooffice")
        return QStringLiteral("未安装 LibreOffice，无法使用电子表格程序（缺少 %1）。").arg(detail);
    if (kind == "died")
        return QStringLiteral("电子表格程序意外退出。");
    if (kind == "damaged")
        return QStringLiteral("工作簿已损坏，只有修复后才能打开：%1").arg(detail);
    if (kind == "start")
        return QStringLiteral("电子表格程序 LibreOffice 无法启动（%1）。").arg(detail);
    // Kinds not listed above still reach the operator, in a generic message carrying the helper's
    // detail.
    return QStringLiteral("电子表格程序出错：%1").arg(detail);
}

} // namespace

OfficeClient::OfficeClient(const OfficeClientOptions& options)
    : m_options(options)
{
    // Checked before starting, so a missing helper is reported with its path rather than as a
    // start failure.
    if (!QFileInfo(m_options.helperPath).isExecutable())
        throw ComponentError(
            QStringLiteral("找不到电子表格程序的辅助程序：%1").arg(m_options.helperPath).toStdString());
    QDir().mkpath(m_options.profileDir);
    // The helper's error output goes to this process's own, leaving its standard output for
    // answers only.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_options.helperPath, { QStringLiteral("--profile"), m_options.profileDir });
    if (!m_process.waitForStarted(m_options.startLimitMs)) {
        // Set so the destructor's quit() does not try to talk to a helper that never ran.
        m_ended = true;
        throw ComponentError(
            QStringLiteral("电子表格程序的辅助程序无法启动：%1").arg(m_process.errorString()).toStdString());
    }
    QList<QByteArray> fields;
    // A ComponentError while waiting for the first line is rethrown with a start message in front
    // of its own text.
    try {
        fields = OfficeWire::splitFields(readLine(m_options.startLimitMs));
    } catch (const ComponentError& e) {
        // most often the office's libraries are missing and the helper cannot even load
        throw ComponentError(QStringLiteral("电子表格程序 LibreOffice 无法启动（可能没有安装）。%1")
                                 .arg(QString::fromStdString(e.what()))
                                 .toStdString());
    }
    if (fields.value(0) != "ready") {
        const QString message = fields.value(0) == "error"
            ? describe(fields.value(1), QString::fromUtf8(fields.value(2)))
            : QStringLiteral("电子表格程序的回答无法理解。");
        // Only a helper that answered "error" is given time to end on its own; any other first
        // answer is terminated at once.
        stopHelper(fields.value(0) == "error"); // a helper that said why ends by itself
        throw ComponentError(message.toStdString());
    }
}

OfficeClient::~OfficeClient()
{
    quit();
}

void OfficeClient::fail(const QString& message)
{
    // Stopping first means a throw from here always leaves the object ended, so later calls throw
    // at once.
    stopHelper(false);
    throw OfficeError(OfficeError::Kind::Stopped, message.toStdString());
}

QByteArray OfficeClient::readLine(int limitMs)
{
    // The deadline covers the whole line, however many partial reads it takes.
    QDeadlineTimer deadline(limitMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running)
            fail(QStringLiteral("电子表格程序意外退出。"));
        // At least 1 ms is waited, so an expired deadline still gets one short wait before
        // hasExpired() ends the loop.
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))
            && !m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running)
                fail(QStringLiteral("电子表格程序意外退出。"));
            if (deadline.hasExpired())
                fail(QStringLiteral("电子表格程序没有响应，已被结束。"));
        }
    }
    QByteArray line = m_process.readLine();
    // canReadLine() guarantees a full line, so the last byte is its newline.
    line.chop(1);
    return line;
}

QList<QByteArray> OfficeClient::call(const QByteArray& request, int minFields)
{
    if (m_ended)
        throw ComponentError(QStringLiteral("电子表格程序已经结束。").toStdString());
    m_process.write(request);
    const QList<QByteArray> fields = OfficeWire::splitFields(readLine(m_options.callLimitMs));
    if (fields.value(0) == "error") {
        const QByteArray kind = fields.value(1);
        const std::string message = describe(kind, QString::fromUtf8(fields.value(2))).toStdString();
        // Only "died" and "damaged" become OfficeError; other errors leave the helper running and
        // m_ended unset, so later calls can proceed.
        if (kind == "died")
            throw OfficeError(OfficeError::Kind::Stopped, message);
        if (kind == "damaged")
            throw OfficeError(OfficeError::Kind::Damaged, message);
        throw ComponentError(message);
    }
    // minFields counts "ok" itself: usedRange asks for 5, the word and four numbers.
    if (fields.value(0) != "ok" || fields.size() < minFields)
        fail(QStringLiteral("电子表格程序的回答无法理解。"));
    return fields;
}

void OfficeClient::open(const QString& path)
{
    // A relative path is resolved against this process's current directory before it is escaped
    // and sent.
    const QString full = QFileInfo(path).absoluteFilePath();
    call("open\t" + OfficeWire::escape(full.toUtf8()) + '\n');
}

int OfficeClient::worksheetCount()
{
    return toInt(call("count\n", 2).at(1));
}

QString OfficeClient::worksheetName(int sheet)
{
    return QString::fromUtf8(call("name\t" + QByteArray::number(sheet) + '\n', 2).at(1));
}

UsedRange OfficeClient::usedRange(int sheet)
{
    const QList<QByteArray> f = call("used\t" + QByteArray::number(sheet) + '\n', 5);
    // The four numbers map in order onto firstRow, firstColumn, rowCount and columnCount.
    return { toInt(f[1]), toInt(f[2]), toInt(f[3]), toInt(f[4]) };
}

// Gives the cells of each rectangle their format; empty cells keep none.
static void applyFormats(CellBlock& block, const std::vector<wire::FormatRanges>& formats)
{
    // Each format carries a flat list of rectangles, four integers apiece as top, left, bottom,
    // right, 1-based and inclusive within the block, clamped to its rows and each row's length; an
    // incomplete trailing group is ignored. On a 2-by-2 block the rectangle 2, 1, 3, 2 clamps
    // bottom to 2 and formats cells (2, 1) and (2, 2) if they hold values.
    for (const wire::FormatRanges& format : formats) {
        const quint32 index = NumberFormats::indexOf(QString::fromStdString(format.code));
        for (std::size_t k = 0; k + 3 < format.rectangles.size(); k += 4) {
            const int top = std::max(format.rectangles[k], 1), left = std::max(format.rectangles[k + 1], 1);
            const int bottom = std::min<int>(format.rectangles[k + 2], int(block.size()));
            for (int r = top; r <= bottom; ++r) {
                QVector<CellValue>& row = block[r - 1];
                const int right = std::min<int>(format.rectangles[k + 3], int(row.size()));
                for (int c = left; c <= right; ++c)
                    if (!row[c - 1].isEmpty())
                        row[c - 1] = row[c - 1].withFormat(index);
            }
        }
    }
}

CellBlock OfficeClient::readRange(int sheet, int top, int left, int rows, int columns)
{
    const QByteArray request = "read\t" + QByteArray::number(sheet) + '\t' + QByteArray::number(top) + '\t'
        + QByteArray::number(left) + '\t' + QByteArray::number(rows) + '\t' + QByteArray::number(columns)
        + '\n';
    // The head is "ok", row count, column count and an optional count of format lines; the format
    // lines come first, then one line per row with exactly the column count of fields.
    const QList<QByteArray> head = call(request, 3);
    const int n = toInt(head[1]);
    const int m = toInt(head[2]);
    const int formatLines = head.size() > 3 ? toInt(head[3]) : 0;
    // A format line count outside 0 to one million is taken as a garbled answer.
    if (formatLines < 0 || formatLines > 1000000)
        fail(QStringLiteral("电子表格程序的回答无法理解。"));
    std::vector<wire::FormatRanges> formats(std::size_t(std::max(formatLines, 0)));
    for (wire::FormatRanges& format : formats)
        if (!wire::decodeFormat(wire::splitFields(readLine(m_options.callLimitMs).toStdString()), format))
            fail(QStringLiteral("电子表格程序的回答无法理解。"));
    CellBlock block;
    block.reserve(n);
    for (int r = 0; r < n; ++r) {
        const QList<QByteArray> fields = OfficeWire::splitFields(readLine(m_options.callLimitMs));
        if (fields.size() != m)
            fail(QStringLiteral("电子表格程序的回答无法理解。"));
        QVector<CellValue> row(m);
        for (int c = 0; c < m; ++c)
            if (!OfficeWire::decodeCell(fields[c], row[c]))
                fail(QStringLiteral("电子表格程序的回答无法理解。"));
        block.append(row);
    }
    // Formats are applied only after every row is read, since a rectangle may reach any row.
    applyFormats(block, formats);
    return block;
}

void OfficeClient::writeRange(int sheet, int top, int left, const CellBlock& cells)
{
    // Every row must be as long as the first, checked before anything is sent.
    const int columns = cells.isEmpty() ? 0 : int(cells.first().size());
    for (const QVector<CellValue>& row : cells)
        if (row.size() != columns)
            throw ComponentError("rows of different lengths cannot be written as one range");
    // The header line and one line per row are built into a single request and sent by one write.
    QByteArray request = "write\t" + QByteArray::number(sheet) + '\t' + QByteArray::number(top) + '\t'
        + QByteArray::number(left) + '\t' + QByteArray::number(cells.size()) + '\t'
        + QByteArray::number(columns) + '\n';
    for (const QVector<CellValue>& row : cells) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                request += '\t';
            request += OfficeWire::encodeCell(row[c]);
        }
        request += '\n';
    }
    call(request);
}

void OfficeClient::unhideAll(int sheet)
{
    call("unhide\t" + QByteArray::number(sheet) + '\n');
}

void OfficeClient::save()
{
    call("save\n");
}

void OfficeClient::closeWithoutSaving()
{
    call("close\n");
}

void OfficeClient::quit()
{
    // Repeated calls do nothing once the helper has ended.
    if (m_ended)
        return;
    try {
        call("quit\n");
    } catch (const ComponentError&) { }
    stopHelper(true);
}

void OfficeClient::stopHelper(bool graceful)
{
    // Set before the state check, so a helper that already exited still counts as ended.
    m_ended = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // a helper that reads end of input quits its office
    // A graceful stop waits up to 15 s for the helper to exit; otherwise, or when that wait runs
    // out, terminate gets 3 s and kill a further 3 s.
    if (graceful && m_process.waitForFinished(15000))
        return;
    m_process.terminate(); // the helper kills its office's process group on the way out
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

OfficeClientLauncher::OfficeClientLauncher(const OfficeClientOptions& options)
    : m_options(options)
{ }

std::unique_ptr<OfficeApplication> OfficeClientLauncher::start()
{
    // A copy, so empty fields are filled for this start without changing the launcher's own
    // options.
    OfficeClientOptions options = m_options;
    if (options.helperPath.isEmpty())
        options.helperPath = defaultHelperPath();
    if (options.profileDir.isEmpty())
        options.profileDir = defaultProfileDir();
    return std::make_unique<OfficeClient>(options);
}

QString OfficeClientLauncher::defaultHelperPath()
{
    if (!helperOverride().isEmpty())
        return helperOverride();
    // Without an override, the helper is looked for in the directory of the running executable.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vellumpix-office");
}

void OfficeClientLauncher::setDefaultHelperPath(const QString& path)
{
    helperOverride() = path;
}

QString OfficeClientLauncher::defaultProfileDir()
{
    // The profile lives under the generic cache location, and the constructor creates it when
    // missing.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/vellumpix/office-profile");
}
