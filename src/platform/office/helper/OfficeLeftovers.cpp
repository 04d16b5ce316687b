#include "OfficeLeftovers.h"

#include <rtl/digest.h>
#include <rtl/ustring.hxx>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW* walk)
{
    if (walk->level > 0)
        ::remove(path);
    return 0;
}

void removeTree(const std::string& path)
{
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
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string text(buf, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ';'))
        text.pop_back();
    const size_t comma = text.rfind(',');
    return comma != std::string::npos && text.substr(comma + 1) == profileUrl;
}

void removeSocket(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path.c_str());
}

// The office's single-instance pipe is named after its profile's address.
std::string instancePipe(const std::string& profileUrl)
{
    const rtl::OUString url = rtl::OStringToOUString(rtl::OString(profileUrl.c_str()), RTL_TEXTENCODING_UTF8);
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
    rtl_digest_MD5(url.getStr(), url.getLength() * sizeof(sal_Unicode), digest, sizeof digest);
    std::string hex;
    for (sal_uInt8 b : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%x", b); // the office writes no leading zeros
        hex += two;
    }
    return "SingleOfficeIPC_" + hex;
}

} // namespace

void OfficeLeftovers::remove() const
{
    const std::string pipes = "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_";
    if (!pipeName.empty())
        removeSocket(pipes + pipeName);
    if (!profileUrl.empty())
        removeSocket(pipes + instancePipe(profileUrl));
    if (!tempDir.empty())
        nftw(tempDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    const std::string ownTemp = "lu" + std::to_string(officePid);
    for (const std::string& workbook : workbooks) {
        const size_t slash = workbook.rfind('/');
        const std::string dir = workbook.substr(0, slash + 1);
        const std::string lock = dir + ".~lock." + workbook.substr(slash + 1) + "#";
        if (lockNamesProfile(lock, profileUrl))
            ::unlink(lock.c_str());
        if (officePid <= 0)
            continue;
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
