#pragma once

#include <QWidget>

class QLabel;

// The wait window "正在打开，请稍等", on screen while a workbook's sheets are copied in.
// It has no code of its own beyond being shown and hidden.
class Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    // Shows the window modeless, centred over `over` (the window whose command it waits
    // for), and paints it at once: the copying that follows keeps the event loop busy, and
    // a window that is not yet painted would stay blank meanwhile.
    void showPainted(const QWidget* over = nullptr);

private:
    QLabel* m_label;
};
