#pragma once

#include "platform/office/OfficeApplication.h"

#include <QProcess>
#include <QString>

// Where the helper program lives, which office profile it uses, and how long the tool
// waits for it before it gives up on a call.
struct OfficeClientOptions
{
    QString helperPath; // empty: vellumpix-office beside the running program
    QString profileDir; // empty: the tool's own profile in the user's cache folder
    int startLimitMs = 90000;
    int callLimitMs = 120000;
};

// The spreadsheet application as the tool sees it: a vellumpix-office helper process that
// drives one headless LibreOffice. A helper that cannot start, crashes, or stops answering
// becomes a ComponentError; the helper and its office never outlive this object.
class OfficeClient : public OfficeApplication
{
public:
    explicit OfficeClient(const OfficeClientOptions& options); // throws ComponentError
    ~OfficeClient() override;

    void open(const QString& path) override;
    int worksheetCount() override;
    QString worksheetName(int sheet) override;
    UsedRange usedRange(int sheet) override;
    CellBlock readRange(int sheet, int top, int left, int rows, int columns) override;
    void writeRange(int sheet, int top, int left, const CellBlock& cells) override;
    void unhideAll(int sheet) override;
    void save() override;
    void closeWithoutSaving() override;
    void quit() override;

private:
    QList<QByteArray> call(const QByteArray& request, int minFields = 1);
    QByteArray readLine(int limitMs);
    [[noreturn]] void fail(const QString& message);
    void stopHelper(bool graceful);

    OfficeClientOptions m_options;
    QProcess m_process;
    bool m_ended = false;
};

// Starts one OfficeClient for each use.
class OfficeClientLauncher : public OfficeLauncher
{
public:
    explicit OfficeClientLauncher(const OfficeClientOptions& options = {});
    std::unique_ptr<OfficeApplication> start() override;

    // The helper beside the running program, unless a test pointed elsewhere.
    static QString defaultHelperPath();
    static void setDefaultHelperPath(const QString& path); // empty restores the default
    static QString defaultProfileDir();

private:
    OfficeClientOptions m_options;
};
