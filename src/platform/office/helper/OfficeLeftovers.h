#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// What an office that was killed leaves behind, and only what this run's office made:
// its lock file beside each workbook it opened (when the lock names this run's profile),
// its "lu<pid>…tmp" files there, its pipes in /tmp, and its own temporary folder.
struct OfficeLeftovers
{
    std::string profileUrl; // as the office writes it into its lock files
    std::string pipeName;
    std::string tempDir; // the office's TMPDIR, emptied but kept
    pid_t officePid = -1;
    long startedAt = 0; // seconds since the epoch, when that office was started
    std::vector<std::string> workbooks;

    // Call once the office has ended.
    void remove() const;

    // Keeps what removeFromSignal() needs where a signal handler can reach it; called
    // again whenever the run changes (a new office, a new workbook).
    void armForSignal() const;
    // From a signal handler, after the office was killed: only calls that are safe there,
    // so only the pipes and the lock files; the temporary folder waits for the next run.
    static void removeFromSignal();
};
