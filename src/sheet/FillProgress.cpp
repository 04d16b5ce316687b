/*
 * Keeps a progress bar's range and value in memory, seeded from the bar in the constructor, and
 * pushes the value to the bar only when 150 ms have passed since the last push, on flush, and on
 * destruction.
 */
#include "sheet/FillProgress.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {
constexpr qint64 PushIntervalMs = 150;
}

FillProgress::FillProgress(QProgressBar* bar)
    : m_bar(bar)
{
    if (m_bar) {
        m_minimum = m_bar->minimum();
        m_maximum = m_bar->maximum();
        m_value = m_bar->value();
    }
    m_sincePush.start();
}

FillProgress::~FillProgress()
{
    flush();
}

void FillProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_bar)
        m_bar->setRange(minimum, maximum);
}

void FillProgress::setValue(int value)
{
    m_value = value;
    if (m_bar && m_sincePush.elapsed() >= PushIntervalMs)
        flush();
}

void FillProgress::flush()
{
    if (!m_bar)
        return;
    // a value beyond the range is shown at the nearest end; the kept value is unchanged
    m_bar->setValue(qBound(m_minimum, m_value, m_maximum));
    // Restarting here rather than in setValue means an explicit flush also opens a fresh 150 ms
    // window.
    m_sincePush.restart();
}
