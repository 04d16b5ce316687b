#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

// The about box: the vendor's name and picture above, the vendor address below. It does
// nothing of its own; the operator closes it with its close button.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    QGroupBox* Frame16 = nullptr;
    QLabel* Picture1 = nullptr;
    QGroupBox* Frame11 = nullptr;
    QLabel* Label1 = nullptr;
};
