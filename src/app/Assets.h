#pragma once

// Registers the tool's built-in pictures (":/vellumpix.svg"). The resources live in a static
// library, which the linker would otherwise drop; calling this more than once does no harm.
void loadAssets();
