// vellumpix-office: drives one headless LibreOffice for the tool over stdin/stdout.
//
//   vellumpix-office --profile DIR                 serve requests (see OfficeClient)
//   vellumpix-office --profile DIR --make-code-table FILE
//                                                  write the shipped code table file

#include "OfficeProcess.h"
#include "OfficeSession.h"
#include "platform/office/OfficeWireFormat.h"

#include <com/sun/star/uno/Exception.hpp>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

using rtl::OString;
using rtl::OStringToOUString;
using rtl::OUString;
using rtl::OUStringToOString;

namespace {

FILE* g_out = nullptr;
constexpr int StartLimit = 60000;

void onSignal(int sig)
{
    OfficeProcess::killFromSignal();
    std::signal(sig, SIG_DFL);
    raise(sig);
}

void guardAgainstOrphans()
{
    // no office may outlive the helper, however the helper ends
    for (int sig : { SIGTERM, SIGPIPE, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL })
        std::signal(sig, onSignal);
    // a Ctrl+C or hang-up meant for the tool reaches its whole process group; the tool
    // asks before it ends, so its helper must not end on its own meanwhile
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        raise(SIGTERM);
}

void reply(const std::string& line)
{
    std::fputs(line.c_str(), g_out);
    std::fputc('\n', g_out);
    std::fflush(g_out);
}

// The kind tells the tool which plain sentence to show; the detail is a path, a number or a note.
void replyError(const std::string& kind, const std::string& detail)
{
    reply("error\t" + kind + "\t" + wire::escape(detail));
}

int intAt(const std::vector<std::string>& f, size_t i)
{
    int v = 0;
    if (i >= f.size() || !wire::parseInt(f[i], v))
        throw SessionError("protocol", "a malformed request");
    return v;
}

std::vector<std::vector<wire::Cell>> readCells(int rows, int columns)
{
    if (rows < 0 || columns < 0 || (rows > 0 && columns > 16384))
        throw SessionError("protocol", "a malformed request");
    std::vector<std::vector<wire::Cell>> cells(rows, std::vector<wire::Cell>(columns));
    std::string line;
    for (int r = 0; r < rows; ++r) {
        if (!std::getline(std::cin, line))
            throw SessionError("protocol", "the request ended early");
        const std::vector<std::string> f = wire::splitFields(line);
        if (int(f.size()) != columns)
            throw SessionError("protocol", "a malformed request");
        for (int c = 0; c < columns; ++c)
            if (!wire::decodeCell(f[c], cells[r][c]))
                throw SessionError("protocol", "a malformed request");
    }
    return cells;
}

// One request: its reply is written before the next is read.
bool serveOne(OfficeSession& session, const std::vector<std::string>& f)
{
    const std::string& op = f[0];
    if (op == "quit") {
        session.quit();
        reply("ok");
        return false;
    }
    if (op == "open") {
        if (f.size() != 2)
            throw SessionError("protocol", "a malformed request");
        session.open(f[1]);
        reply("ok");
    } else if (op == "count") {
        reply("ok\t" + std::to_string(session.worksheetCount()));
    } else if (op == "name") {
        reply("ok\t" + wire::escape(session.worksheetName(intAt(f, 1))));
    } else if (op == "used") {
        const UsedArea a = session.usedRange(intAt(f, 1));
        reply("ok\t" + std::to_string(a.firstRow) + "\t" + std::to_string(a.firstColumn) + "\t"
            + std::to_string(a.rowCount) + "\t" + std::to_string(a.columnCount));
    } else if (op == "read") {
        std::vector<wire::FormatRanges> formats;
        const auto cells
            = session.readRange(intAt(f, 1), intAt(f, 2), intAt(f, 3), intAt(f, 4), intAt(f, 5), formats);
        const int rows = int(cells.size());
        const int columns = rows ? int(cells[0].size()) : 0;
        // the number formats come first, one a line, then the rows of cells
        std::string out = "ok\t" + std::to_string(rows) + "\t" + std::to_string(columns) + "\t"
            + std::to_string(formats.size()) + "\n";
        for (const wire::FormatRanges& format : formats)
            out += wire::encodeFormat(format) + '\n';
        for (const auto& row : cells) {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    out += '\t';
                out += wire::encodeCell(row[c]);
            }
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), g_out);
        std::fflush(g_out);
    } else if (op == "write") {
        const int sheet = intAt(f, 1), top = intAt(f, 2), left = intAt(f, 3);
        // the rows always follow the request, so they are read even when the write fails
        const auto cells = readCells(intAt(f, 4), intAt(f, 5));
        session.writeRange(sheet, top, left, cells);
        reply("ok");
    } else if (op == "unhide") {
        session.unhideAll(intAt(f, 1));
        reply("ok");
    } else if (op == "save") {
        session.save();
        reply("ok");
    } else if (op == "close") {
        session.closeWithoutSaving();
        reply("ok");
    } else {
        throw SessionError("protocol", "an unknown request: " + op);
    }
    return true;
}

int serve(OfficeSession& session)
{
    std::string line;
    for (;;) {
        if (!std::getline(std::cin, line)) {
            session.quit(); // the tool went away
            return 0;
        }
        const std::vector<std::string> f = wire::splitFields(line);
        try {
            if (!serveOne(session, f))
                return 0;
        } catch (const SessionError& e) {
            replyError(e.kind, e.what());
        } catch (const css::uno::Exception& e) {
            if (!session.officeRunning())
                replyError("died", "");
            else
                replyError("other", OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr());
        } catch (const std::exception& e) {
            replyError("other", e.what());
        }
    }
}

wire::Cell text(const char* s)
{
    wire::Cell c;
    c.kind = wire::Cell::Kind::Text;
    c.text = s;
    return c;
}

void makeCodeTable(OfficeSession& session, const std::string& path)
{
    session.createWorkbook();
    session.ensureWorksheets({ "Sheet1", "Sheet2", "Sheet3" });
    session.writeRange(2, 1, 2,
        { { text("代码"), text("含义") }, { text("k01"), text("文书档案") },
            { text("k02"), text("会计档案") }, { text("k03"), text("科技档案") },
            { text("k04"), text("声像档案") } });
    session.saveAs(path);
}

} // namespace

int main(int argc, char* argv[])
{
    std::string profile;
    std::string codeTable;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--profile"))
            profile = argv[i + 1];
        else if (!std::strcmp(argv[i], "--make-code-table"))
            codeTable = argv[i + 1];
    }
    if (profile.empty()) {
        std::fprintf(stderr, "usage: %s --profile DIR [--make-code-table FILE]\n", argv[0]);
        return 2;
    }
    // the protocol keeps the real stdout; anything a library prints goes to stderr
    g_out = fdopen(dup(1), "w");
    dup2(2, 1);
    guardAgainstOrphans();

    OfficeSession session;
    try {
        session.start(profile, StartLimit);
    } catch (const SessionError& e) {
        replyError(e.kind, e.what());
        return 1;
    }
    if (!codeTable.empty()) {
        int code = 0;
        try {
            makeCodeTable(session, codeTable);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vellumpix-office: %s\n", e.what());
            code = 1;
        } catch (const css::uno::Exception& e) {
            std::fprintf(stderr, "vellumpix-office: %s\n",
                OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr());
            code = 1;
        }
        session.quit();
        std::fflush(nullptr);
        _exit(code);
    }
    reply("ready");
    const int code = serve(session);
    std::fflush(nullptr);
    _exit(code); // the UNO runtime's own teardown is not needed and may wait on the dead bridge
}
