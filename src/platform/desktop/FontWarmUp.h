#pragma once

#include <thread>

// Reads the desktop's font configuration on a thread of its own, begun before the
// application connects to the display: the first text the window lays out then finds the
// configuration loaded instead of parsing it while the operator waits.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is loaded (or loading it failed).
    void wait();

private:
    std::thread m_thread;
};
