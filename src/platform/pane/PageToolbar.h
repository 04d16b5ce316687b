#pragma once

#include <QToolBar>

class QAction;
class QLabel;

// The viewer pane's own bar for a file it is navigated to: page n of m, previous and
// next page, zoom in and out, fit to the pane, actual size.
class PageToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit PageToolbar(QWidget* parent = nullptr);

    // count 0: the file is still being read; below 0: it cannot be shown.
    void showPage(int page, int count);

signals:
    void previousPage();
    void nextPage();
    void zoomIn();
    void zoomOut();
    void fit();
    void actualSize();

private:
    QLabel* m_label;
    QAction* m_previous;
    QAction* m_next;
};
