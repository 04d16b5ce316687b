#pragma once

#include <QPointer>
#include <functional>

class QProgressBar;
class QWidget;
class PictureList;
class Workbook;
struct SharedProcedures;

// zrdr: copies the picture list into the active sheet of the entry sheet: the title in
// A1, then for each entry the marker in column B and the path in column A, from row 2
// on; every other cell keeps what it holds. With archive matching on, the rows are
// placed by the archive placement instead.
class SheetFill
{
public:
    static const QString Title;
    static const QString Marker;

    struct Controls
    {
        QWidget* window = nullptr; // owner of the message box
        Workbook* ssp1 = nullptr; // the entry sheet
        QProgressBar* PBar1 = nullptr; // may be missing
        std::function<bool()> archiveMatching; // the state of Check1; missing means unchecked
    };

    SheetFill(const PictureList& list, const Controls& controls, const SharedProcedures& procedures);

    void zrdr();
    // Before a plain fill that would put other pictures beside rows the operator has typed
    // into, asks whether to go on; true when the fill may run. Archive matching never asks.
    bool mayMoveTypedRows();

private:
    const PictureList& m_list;
    Controls m_controls;
    const SharedProcedures& m_procedures;
};
