#pragma once

#include <functional>

class FillProgress;
class PictureList;

// The procedures of the main window that several commands share. Each subsystem's
// wiring fills in its own; a caller looks them up when it runs, so the order in which
// the subsystems are wired does not matter. An empty procedure does nothing.
struct SharedProcedures
{
    // The model behind List1.
    PictureList* pictureList = nullptr;
    // zrdr: fills the active sheet of the entry sheet from the picture list.
    std::function<void()> zrdr;
    // Asked by an addition before its zrdr: false when the operator would rather keep the
    // typed rows beside their pictures, and the addition is taken back.
    std::function<bool()> fillMayMoveTypedRows;
    // With "导入时自动对位" checked, zrdr hands the rows to the archive placement ...
    std::function<void(FillProgress&)> archivePlacement;
    // ... and empties the archive key index at its end, in either mode.
    std::function<void()> emptyArchiveIndex;
    // Step 4 of the entry sheet's selection-change handler.
    std::function<void()> quickEntryExpansion;
    // The menu "快速录入代码表".
    std::function<void()> showCodeTable;
};
