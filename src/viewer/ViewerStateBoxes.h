#pragma once

class QLineEdit;

// The hidden text boxes of the main window that hold the viewer's state as text:
// what both the selection-change handler and the zoom and scroll keys read and write.
struct ViewerStateBoxes
{
    QLineEdit* shownPath; // Text8
    QLineEdit* zoomPercent; // Text9
    QLineEdit* verticalKept; // Textd
    QLineEdit* horizontalKept; // Textr
};
