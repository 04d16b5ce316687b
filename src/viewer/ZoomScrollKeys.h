#pragma once

class KeyState;
class QLineEdit;
class ViewerControl;

// The Timer2 handler: at every tick tests Ctrl+W, Ctrl+S (zoom the shown picture by one
// percent), Ctrl+D, Ctrl+Q, Ctrl+R, Ctrl+F (scroll the pane by 30 pixels and keep the
// offset for the next picture), in that order, each acting at once.
class ZoomScrollKeys
{
public:
    struct ViewerState
    {
        QLineEdit* shownPath; // Text8
        QLineEdit* zoomPercent; // Text9
        QLineEdit* verticalKept; // Textd
        QLineEdit* horizontalKept; // Textr
    };

    ZoomScrollKeys(KeyState& keys, ViewerControl& pane, const ViewerState& state);

    void tick();

    static constexpr int ScrollStep = 30;

private:
    bool chordDown(int letter);
    void zoom(int step);
    void scroll(QLineEdit* kept, int dx, int dy);

    KeyState& m_keys;
    ViewerControl& m_pane;
    ViewerState m_state;
};
