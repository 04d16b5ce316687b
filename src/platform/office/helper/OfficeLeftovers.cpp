/*
 * Removes what one office run leaves behind in two ways. remove() does the full job with ordinary
 * library calls once the office has ended, while armForSignal() copies the pipe and lock-file
 * paths into fixed global buffers that removeFromSignal() later walks from a signal handler
 * without allocating. A lock file is only deleted when its last comma-separated field equals this
 * run's profile URL, so another office's lock on the same workbook stays.
 */
#include "OfficeLeftovers.h"

#include <rtl/digest.h>
#include <rtl/ustring.hxx>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Level 0 is the folder handed to nftw itself, so it is kept and only its contents go; removeTree
// then removes the emptied top folder with rmdir.
int removeEntry(const char* path, const struct stat*, int, struct FTW* walk)
{
    if (walk->level > 0)
        ::remove(path);
    return 0;
}

void removeTree(const std::string& path)
{
    // FTW_DEPTH visits children before their folder so each folder is empty when removed; FTW_PHYS
    // removes symbolic links themselves rather than following them.
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    ::rmdir(path.c_str());
}

// The lock file's last field is the profile of the office that wrote it.
bool lockNamesProfile(const std::string& lockFile, const std::string& profileUrl)
{
    FILE* f = std::fopen(lockFile.c_str(), "rb");
    if (!f)
        return false;
    char buf[4096];
    // At most 4095 bytes are read; a missing or unreadable file counts as naming another profile.
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string text(buf, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ';'))
        text.pop_back();
    const size_t comma = text.rfind(',');
    return comma != std::string::npos && text.substr(comma + 1) == profileUrl;
}

// Safe in a signal handler.
void removeSocket(const char* path)
{
    struct stat st;
    // lstat plus S_ISSOCK means a regular file or a link that happens to carry the pipe's name is
    // never unlinked.
    if (lstat(path, &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path);
}

// Where the office makes a pipe of that name.
std::string pipePath(const std::string& name)
{
    return "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_" + name;
}

// The lock file the office writes beside a workbook it opens.
std::string lockFileOf(const std::string& workbook)
{
    const size_t slash = workbook.rfind('/');
    // With no slash rfind gives npos, and npos + 1 wraps to 0, so "book.ods" gives
    // ".~lock.book.ods#" in the current folder.
    return workbook.substr(0, slash + 1) + ".~lock." + workbook.substr(slash + 1) + "#";
}

// The office's single-instance pipe is named after its profile's address.
std::string instancePipe(const std::string& profileUrl)
{
    const rtl::OUString url = rtl::OStringToOUString(rtl::OString(profileUrl.c_str()), RTL_TEXTENCODING_UTF8);
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
    // The digest is taken over the UTF-16 units of the URL, hence the length in bytes is the
    // character count times sizeof(sal_Unicode).
    rtl_digest_MD5(url.getStr(), url.getLength() * sizeof(sal_Unicode), digest, sizeof digest);
    std::string hex;
    for (sal_uInt8 b : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%x", b); // the office writes no leading zeros
        hex += two;
    }
    return "SingleOfficeIPC_" + hex;
}

// What the signal handler removes, prepared beforehand.
struct SignalPaths
{
    // Fixed arrays because the handler may not allocate; two slots go to the pipes, so at most six
    // lock files fit, and later ones are dropped.
    static constexpr int MaxPaths = 8;
    char paths[MaxPaths][4096];
    bool isLock[MaxPaths];
    char profileUrl[4096];
    volatile sig_atomic_t count = 0;
};
SignalPaths g_signalPaths;

bool copyInto(char* to, const std::string& from)
{
    // A path of 4096 bytes or more does not fit with its terminator and is refused rather than cut
    // short.
    if (from.size() >= 4096)
        return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

size_t length(const char* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

void OfficeLeftovers::armForSignal() const
{
    SignalPaths& p = g_signalPaths;
    p.count = 0; // the handler uses none while they change
    // When the profile URL does not fit, count stays 0 and a signal removes nothing.
    if (!copyInto(p.profileUrl, profileUrl))
        return;
    std::vector<std::pair<std::string, bool>> all { { pipePath(pipeName), false },
        { pipePath(instancePipe(profileUrl)), false } };
    for (const std::string& workbook : workbooks)
        all.push_back({ lockFileOf(workbook), true });
    int n = 0;
    for (const auto& [path, lock] : all) {
        if (n == SignalPaths::MaxPaths)
            break;
        // A path too long to copy is skipped without using its slot, so n counts only copied
        // paths.
        if (copyInto(p.paths[n], path))
            p.isLock[n++] = lock;
    }
    // count is raised only after every slot is written, so the handler never reads a half-copied
    // path.
    p.count = n;
}

// Repeats lockNamesProfile's test by hand with open, read and plain loops in a static buffer,
// without std::string or stdio.
void OfficeLeftovers::removeFromSignal()
{
    SignalPaths& p = g_signalPaths;
    static char text[4096];
    for (int i = 0; i < p.count; ++i) {
        if (!p.isLock[i]) {
            removeSocket(p.paths[i]);
            continue;
        }
        const int fd = ::open(p.paths[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ';'))
            --n;
        // Scans back from the trimmed end for the last comma; comma stays -1 when there is none
        // and the file is kept.
        ssize_t comma = n - 1;
        while (comma >= 0 && text[comma] != ',')
            --comma;
        const size_t ownLength = length(p.profileUrl);
        // The tail after the comma must have exactly the URL's length and the same bytes, so a
        // profile whose URL merely starts with this one does not match.
        if (comma >= 0 && size_t(n - comma - 1) == ownLength
            && std::memcmp(text + comma + 1, p.profileUrl, ownLength) == 0)
            ::unlink(p.paths[i]);
    }
}

void OfficeLeftovers::remove() const
{
    if (!pipeName.empty())
        removeSocket(pipePath(pipeName).c_str());
    if (!profileUrl.empty())
        removeSocket(pipePath(instancePipe(profileUrl)).c_str());
    if (!tempDir.empty())
        nftw(tempDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    // Example: office pid 42 gives the prefix "lu42", which "lu421…tmp" of pid 421 also starts
    // with; hence the time check below.
    const std::string ownTemp = "lu" + std::to_string(officePid);
    for (const std::string& workbook : workbooks) {
        const std::string lock = lockFileOf(workbook);
        if (lockNamesProfile(lock, profileUrl))
            ::unlink(lock.c_str());
        // Without a known office pid only lock files are removed, not the temporary files beside
        // the workbook.
        if (officePid <= 0)
            continue;
        const std::string dir = workbook.substr(0, workbook.rfind('/') + 1);
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                struct stat st;
                // the pid alone may be the start of another's; the time tells them apart
                if (name.compare(0, ownTemp.size(), ownTemp) == 0 && name.size() > 4
                    && name.compare(name.size() - 4, 4, ".tmp") == 0 && lstat((dir + name).c_str(), &st) == 0
                    && st.st_mtime >= startedAt)
                    removeTree(dir + name);
            }
            closedir(d);
        }
    }
}
