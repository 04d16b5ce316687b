/*
 * Sets up the office's private profile folder: it makes the folder's path, locks a file inside it
 * for this helper, and writes the starting settings once. It can also make and delete a throwaway
 * folder under the temporary directory.
 */
#include "ProfileDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes each leading folder in turn with mode 0700, letting existing ones stand. For "/a/b" the
// search starts past the first slash, giving "/a", then "/a/b" once find returns npos.
bool makePath(const std::string& dir)
{
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty())
            continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

const char* const SeedSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>7.4</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/AutoSave"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/RecoveryInfo"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

} // namespace

namespace ProfileDir {

bool claim(const std::string& dir)
{
    if (!makePath(dir))
        return false;
    // held until the helper ends; the kernel lets it go on any exit
    const int fd = open((dir + "/.vellumpix-lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // The descriptor stays open, since closing it would release the lock; O_CLOEXEC keeps the
    // office from inheriting it.
    return true;
}

bool seed(const std::string& dir, std::string& error)
{
    const std::string user = dir + "/user";
    const std::string settings = user + "/registrymodifications.xcu";
    if (access(settings.c_str(), F_OK) == 0)
        return true;
    if (!makePath(user)) {
        error = "the office profile folder " + user + " could not be made";
        return false;
    }
    // Writing a side file and then renaming it means the settings appear only when complete; after
    // a failure, the next seed tries again.
    const std::string temp = settings + ".new";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f || std::fputs(SeedSettings, f) < 0 || std::fclose(f) != 0
        || std::rename(temp.c_str(), settings.c_str()) != 0) {
        error = "the office profile in " + dir + " could not be written";
        return false;
    }
    return true;
}

std::string makeTemporary()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vellumpix-office-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void remove(const std::string& dir)
{
    // FTW_DEPTH empties each folder before removing it, and FTW_PHYS removes links rather than
    // their targets; failures are ignored.
    nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace ProfileDir
