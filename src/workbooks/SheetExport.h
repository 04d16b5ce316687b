#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;
class Workbook;

// The Click handler of Command11 ("导出Excel"): writes the whole entry sheet to a file in
// the current folder named after the current date and time.
class SheetExport
{
public:
    SheetExport(const Workbook& entrySheet, QWidget* parent = nullptr);

    // The clock, replaceable for tests.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Tells the operator, naming the file, when it cannot be written.
    void run();

    // Writes to a temporary file beside the target and renames it into place, so a
    // failure leaves neither half a file nor harm to an earlier one. False, with the
    // reason, on failure.
    static bool writeFile(const Workbook& workbook, const QString& path, QString* reason);

private:
    const Workbook& m_entry;
    QWidget* m_parent;
    std::function<QDateTime()> m_clock;
};
