#pragma once

#include "platform/grid/Worksheet.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// A workbook of worksheets, numbered from 1, one of them active. Every move of the
// active sheet's active cell, whatever caused it, raises selectionChanged().
class Workbook : public QObject
{
    Q_OBJECT
public:
    explicit Workbook(QObject* parent = nullptr);
    ~Workbook() override;

    int count() const { return int(m_sheets.size()); }
    // Throws ComponentError for a number outside 1..count().
    Worksheet* sheet(int index) const;
    int indexOf(const Worksheet* sheet) const; // 1-based, 0 when not ours
    Worksheet* sheetNamed(const QString& name) const;

    // Appends an empty sheet named "SheetN" with the first N not yet taken.
    Worksheet* add();
    Worksheet* add(const QString& name);
    // Throws when the number is wrong or it is the last sheet.
    void remove(int index);
    // Throws when another sheet bears the name (compared without regard to case) or it is empty.
    void rename(int index, const QString& name);

    Worksheet* activeSheet() const { return m_sheets.at(m_active).get(); }
    int activeIndex() const { return m_active + 1; }
    void setActiveSheet(int index);

    // Moves the active cell of the active sheet (the component's Select).
    void select(int row, int column);

signals:
    void sheetsChanged();
    void activeSheetChanged();
    void selectionChanged();

private:
    void adopt(Worksheet* sheet);
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    int m_active = 0;
};
