#pragma once

#include "OfficeLeftovers.h"

#include <string>
#include <sys/types.h>

// The soffice.bin process the helper starts for itself: its own process group, killed
// with the helper (parent-death signal), on a private profile, listening on a unique pipe,
// with a temporary folder of its own inside the profile.
class OfficeProcess
{
public:
    // Seeds the profile when it is new; a profile in use by another helper is not shared:
    // a throw-away one is used instead.
    bool start(const std::string& profileDir, std::string& error);
    // Asked to end already (or not): waits up to the limit, then kills the whole group.
    void finish(int waitMilliseconds);
    bool running();
    // True when the office ended with the code it uses to ask for a restart.
    bool wantsRestart() const { return m_exitCode == 81; }
    bool restart(std::string& error);
    const std::string& pipeName() const { return m_leftovers.pipeName; }
    // A workbook the office was asked to open: its lock file goes if the office is killed.
    void noteWorkbook(const std::string& path);
    // "nooffice" when LibreOffice is not installed, else "start".
    const std::string& errorKind() const { return m_errorKind; }

    // For signal handlers: kills the group of the office started last, if any, and removes
    // its pipes and its lock files.
    static void killFromSignal();

private:
    bool spawn(std::string& error);
    std::string m_tempProfile;
    std::string m_errorKind = "start";
    // also where the profile's address and the pipe's name are kept
    OfficeLeftovers m_leftovers;
    pid_t m_pid = -1;
    int m_exitCode = -1;
};
