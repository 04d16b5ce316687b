#pragma once

#include "platform/grid/Workbook.h"

#include <QWidget>

class CodeTableFile;
class QPushButton;
class SheetView;
class Worksheet;

// The code table editor window. Creating it is loading it: the table is read from the
// code table file into sp10's first worksheet. "保存代码表" writes it back and hides the
// window; the close box throws unsaved edits away and unloads the window.
class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(const CodeTableFile& file, QWidget* parent = nullptr);
    ~Form4() override;

    // The code table: sp10's first worksheet, whichever sheet is active.
    Worksheet* table() const { return m_book.sheet(1); }
    Workbook* workbook() { return &m_book; }

    // The Load event: fills the table from the file; a failure is told once and leaves
    // what was copied before it.
    void Form_Load();
    // "保存代码表".
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CodeTableFile& m_file;
    Workbook m_book;
    SheetView* sp10;
    QPushButton* Command1;
    bool m_shownBefore = false;
};
