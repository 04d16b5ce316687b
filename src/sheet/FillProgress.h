#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;

// The progress bar's minimum, maximum and value as a long step sets them. The value is
// kept for every row, but shown on the bar only a few times a second and at the end,
// so a fill of many rows is not slowed down by repainting.
class FillProgress
{
public:
    explicit FillProgress(QProgressBar* bar = nullptr);
    ~FillProgress();
    FillProgress(const FillProgress&) = delete;
    FillProgress& operator=(const FillProgress&) = delete;

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    // Shows the latest value on the bar now.
    void flush();

private:
    QPointer<QProgressBar> m_bar;
    QElapsedTimer m_sincePush;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
};
