#include "platform/ViewerPane.h"

// Placeholder until the pane's renderer lands: it shows nothing and accepts every call.
ViewerPane::ViewerPane(QWidget* parent)
    : QWidget(parent)
{
}

ViewerPane::~ViewerPane() = default;

void ViewerPane::navigate(const QString&) { }
void ViewerPane::documentOpen() { }
void ViewerPane::documentWrite(const QString&) { }
void ViewerPane::documentClose() { }
void ViewerPane::scrollBy(int, int) { }
