#pragma once

#include <QString>
#include <optional>

// The viewer state keeps its numbers as text in boxes the operator can reach and type into.
namespace ViewerNumbers {

// A box's text as a number: a decimal (C locale), blanks around it allowed; nothing
// when it does not read as a finite number.
std::optional<double> read(const QString& text);

// The shortest decimal text of a number: "101", "0", "-1", "100.5".
QString text(double value);

// To whole pixels, halves to the even neighbour, within the range of a pixel offset.
int wholePixels(double value);

} // namespace ViewerNumbers
