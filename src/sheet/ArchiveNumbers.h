#pragma once

#include "platform/grid/CellValue.h"

#include <QString>

// What a catalogue sheet lists, told by the sheet's name alone.
enum class CatalogueKind { None, ItemLevel, VolumeLevel };

// "卷内" marks an item-level sheet, "案卷" a volume-level one. A name holding both is taken
// as item-level alone, so that every row still gets exactly one record and one row check.
CatalogueKind catalogueKindOf(const QString& sheetName);

// Columns of a prepared catalogue sheet (two columns were inserted at A before them).
namespace CatalogueColumns {
constexpr int Path = 1;
constexpr int Mark = 2;
constexpr int VolumeOfVolumeSheet = 5; // E
constexpr int VolumeOfItemSheet = 7; // G
constexpr int Item = 9; // I
} // namespace CatalogueColumns

constexpr int VolumeWidth = 5;
constexpr int ItemWidth = 3;

// The cell's text with "0" put in front up to the width; an empty cell gives the width in
// zeros, a longer text stays whole.
QString zeroFilled(const CellValue& value, int width);
// The same, appended to a text; no cell at all counts as an empty one.
void appendZeroFilled(QString& text, const CellValue* value, int width);
