#include "platform/desktop/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp()
    : m_thread([] {
        // loads the configuration files and the font caches once for the whole process;
        // a failure here is met again, and reported, where the fonts are first used
        FcInit();
    })
{ }

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
