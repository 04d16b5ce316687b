#pragma once

#include <QIcon>

// Registers the tool's built-in pictures (":/vellumpix.svg", ":/icons/"). The resources live
// in a static library, which the linker would otherwise drop; calling this more than once
// does no harm.
void loadAssets();

// The program's icon for its windows, from ready pictures of the sizes window lists and
// task bars show (the desktop entry has the scalable one): showing it loads no picture
// plugin, so it costs the start-up next to nothing.
QIcon programIcon();
