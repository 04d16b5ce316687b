#include "OfficeProcess.h"

#include "ProfileDir.h"

#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using rtl::OString;
using rtl::OStringToOUString;
using rtl::OUString;
using rtl::OUStringToOString;

namespace {
volatile sig_atomic_t g_officeGroup = 0;

std::string toFileUrl(const std::string& path)
{
    OUString url;
    osl::FileBase::getFileURLFromSystemPath(OStringToOUString(path.c_str(), RTL_TEXTENCODING_UTF8), url);
    return OUStringToOString(url, RTL_TEXTENCODING_UTF8).getStr();
}

// Whether a live (not zombie) process of the group is left, read from /proc.
bool groupAlive(pid_t group)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    bool alive = false;
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
        FILE* f = std::fopen(path, "r");
        if (!f)
            continue;
        char line[512];
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        // "pid (name) state ppid pgrp ...": the name may hold blanks, so read after its ')'
        const char* end = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0, pgrp = 0;
        if (end && std::sscanf(end + 1, " %c %d %d", &state, &parent, &pgrp) == 3 && pgrp == group
            && state != 'Z') {
            alive = true;
            break;
        }
    }
    closedir(proc);
    return alive;
}

// After the group was sent SIGKILL: its processes may still be running for a moment and
// write into the office's temporary folder, so what they leave is removed only once they
// are gone (bounded, as a process stuck in the kernel may take longer).
void waitForGroupToEnd(pid_t group)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (groupAlive(group) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
} // namespace

void OfficeProcess::killFromSignal()
{
    if (g_officeGroup > 0) {
        ::kill(-pid_t(g_officeGroup), SIGKILL);
        OfficeLeftovers::removeFromSignal();
    }
}

bool OfficeProcess::start(const std::string& profileDir, std::string& error)
{
    std::string profile = profileDir;
    if (!ProfileDir::claim(profile)) {
        m_tempProfile = ProfileDir::makeTemporary();
        if (m_tempProfile.empty()) {
            error = "no folder for the office profile could be made";
            return false;
        }
        profile = m_tempProfile;
    }
    if (!ProfileDir::seed(profile, error))
        return false;
    m_leftovers.profileUrl = toFileUrl(profile);
    m_leftovers.pipeName = "vellumpix_office_" + std::to_string(getpid()) + "_"
        + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    m_leftovers.tempDir = profile + "/tmp";
    // the profile is ours alone now: whatever an earlier, killed run left in it goes
    m_leftovers.remove();
    if (mkdir(m_leftovers.tempDir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "the office's temporary folder " + m_leftovers.tempDir + " could not be made";
        return false;
    }
    return spawn(error);
}

bool OfficeProcess::spawn(std::string& error)
{
    const std::string program = std::string(VELLUMPIX_OFFICE_PROGRAM_DIR) + "/soffice.bin";
    if (access(program.c_str(), X_OK) != 0) {
        m_errorKind = "nooffice";
        error = program;
        return false;
    }
    const std::string accept
        = "--accept=pipe,name=" + m_leftovers.pipeName + ";urp;StarOffice.ComponentContext";
    const std::string profile = "-env:UserInstallation=" + m_leftovers.profileUrl;
    const char* argv[] = { program.c_str(), "--headless", "--invisible", "--norestore", "--nologo",
        "--nodefault", "--nolockcheck", accept.c_str(), profile.c_str(), nullptr };
    // its temporary files stay inside the profile, where they are easy to clear away;
    // the environment is made before the fork: the child may not allocate
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0)
            environment.emplace_back(*e);
    environment.push_back("TMPDIR=" + m_leftovers.tempDir);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t helper = getpid();
    m_exitCode = -1;
    m_leftovers.startedAt = long(time(nullptr)) - 1;
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("the office could not be started: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != helper)
            _exit(127);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // the helper ignores these for the tool's sake; the office starts as usual
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigaction(SIGINT, &standard, nullptr);
        sigaction(SIGHUP, &standard, nullptr);
        // the helper's stdout carries the protocol: the office must never write to it
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execve(argv[0], const_cast<char* const*>(argv), envp.data());
        _exit(127);
    }
    setpgid(pid, pid);
    m_pid = pid;
    m_leftovers.officePid = pid;
    m_leftovers.armForSignal();
    g_officeGroup = pid;
    return true;
}

bool OfficeProcess::running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r == m_pid)
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::kill(-m_pid, SIGKILL); // anything the office left in its group
    waitForGroupToEnd(m_pid);
    g_officeGroup = 0;
    m_pid = -1;
    return false;
}

void OfficeProcess::noteWorkbook(const std::string& path)
{
    for (const std::string& known : m_leftovers.workbooks)
        if (known == path)
            return;
    m_leftovers.workbooks.push_back(path);
    m_leftovers.armForSignal();
}

bool OfficeProcess::restart(std::string& error)
{
    return spawn(error);
}

void OfficeProcess::finish(int waitMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        waitForGroupToEnd(m_pid);
        m_pid = -1;
    }
    g_officeGroup = 0;
    m_leftovers.remove();
    if (!m_tempProfile.empty()) {
        ProfileDir::remove(m_tempProfile);
        m_tempProfile.clear();
    }
}
