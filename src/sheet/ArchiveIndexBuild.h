#pragma once

#include <QString>
#include <optional>

class ArchiveKeyIndex;
class FillProgress;
class QWidget;
class Workbook;

// The rows the import scans: all of them ("全部数据") or the range typed into the boxes
// "起始行：" and "终止行：" ("部分数据").
struct ArchiveRowChoice
{
    bool partial = false;
    QString startRow; // hang1
    QString endRow; // hang2
};

// A row box's number: a whole number from 1 to the sheet's last row, blanks around it
// allowed; nothing for anything else.
std::optional<int> rowBoxNumber(const QString& text);

// "Step2:导入": prepares the active sheet of the entry sheet for archive matching (two
// empty columns at A and "Velmora" in A1, unless A1 already carries the marker and the
// picture list is not empty) and builds the index from its rows. Returns whether the fill
// should follow. Row boxes that hold no usable row number are refused with a message
// before anything changes.
bool buildArchiveKeyIndex(Workbook& entrySheet, int pictureCount, const ArchiveRowChoice& rows,
    FillProgress& progress, ArchiveKeyIndex& index, QWidget* parent = nullptr);
