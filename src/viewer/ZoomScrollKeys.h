#pragma once

#include "viewer/ViewerStateBoxes.h"

class KeyState;
class QLineEdit;
class ViewerControl;

// The Timer2 handler: at every tick tests Ctrl+W, Ctrl+S (zoom the shown picture by one
// percent), Ctrl+D, Ctrl+Q, Ctrl+R, Ctrl+F (scroll the pane by 30 pixels and keep the
// offset for the next picture), in that order, each acting at once.
class ZoomScrollKeys
{
public:
    using ViewerState = ViewerStateBoxes;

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
