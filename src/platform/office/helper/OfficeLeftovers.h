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
};
