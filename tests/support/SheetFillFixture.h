#pragma once

#include "pictures/PictureList.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/SheetFill.h"

#include <QLocale>
#include <QProgressBar>
#include <memory>

// What a fill works on, made afresh before each test: an empty picture list in English
// order, a fresh entry sheet, the progress bar full as the window starts, no procedures.
class SheetFillFixture
{
protected:
    void resetFill()
    {
        m_matching = false;
        m_list = std::make_unique<PictureList>(QLocale("en_US"));
        m_book = std::make_unique<Workbook>();
        m_bar = std::make_unique<QProgressBar>();
        m_bar->setRange(0, 100);
        m_bar->setValue(100);
        m_procedures = SharedProcedures();
    }

    // The fill as the window makes it; archive matching is on while m_matching is.
    SheetFill fill()
    {
        return SheetFill(
            *m_list, { nullptr, m_book.get(), m_bar.get(), [this] { return m_matching; } }, m_procedures);
    }

    std::unique_ptr<PictureList> m_list;
    std::unique_ptr<Workbook> m_book;
    std::unique_ptr<QProgressBar> m_bar;
    SharedProcedures m_procedures;
    bool m_matching = false;
};
