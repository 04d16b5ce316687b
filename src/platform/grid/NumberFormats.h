#pragma once

#include "platform/grid/NumberFormat.h"

#include <QString>

// The process's table of number format codes. A cell keeps only the small index of its
// code, so a million cells with one date format share one entry; index 0 is General.
namespace NumberFormats {

inline constexpr quint32 General = 0;

// The index of a code, added on first use; the empty code and "General" give 0.
quint32 indexOf(const QString& code);
// The parsed format of an index; General for an index never given out.
const NumberFormat& at(quint32 index);

} // namespace NumberFormats
