#pragma once

// The pictures Qt's own style draws its frames with, read once through the built-in PNG
// reader into the pixmap cache, where the style's next read finds them. Left to the style,
// that read would ask every image plugin about one small PNG, loading them all (the PDF one
// with its library among them) before the main window is first painted; a picture's own
// format is loaded when one is first shown instead.
namespace StylePictures {

// Needs the application object; a picture that cannot be read is left for the style to read.
void preload();

} // namespace StylePictures
