/*
 * Runs the program through the shell and picks results out of its text. RunBrindlemoor sends both
 * output streams to files in a scratch directory, reads them once the command ends, then deletes
 * the directory. The summary helpers work on the captured output.
 */
#include "support/RunBinary.hpp"

#include "support/EngineTest.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace testing_support {

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

BinaryResult RunBrindlemoor(const std::vector<std::string>& args, const std::string& prefix) {
    auto dir = MakeTempDir("run");
    // The prefix stays unquoted so the shell interprets it; it must bring its own trailing space.
    std::string cmd = prefix + Quote(BRINDLEMOOR_BINARY);
    // A run never reads or writes the player's own folder: without a --data-dir it gets a scratch one.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
        cmd += " --data-dir " + Quote((dir / "data").string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    BinaryResult r;
    // Without a normal exit there is no exit code to extract, so -1 is reported.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

std::string SummaryLine(const std::string& out) {
    const auto at = out.rfind("summary: ");
    // With no line end, find gives npos, and substr clamps the oversized count to the rest of the
    // text.
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

std::string SummaryWithoutWallTime(const std::string& out) {
    const std::string line = SummaryLine(out);
    const auto at = line.find(" wall_seconds=");
    return at == std::string::npos ? "" : line.substr(0, at);
}

} // namespace testing_support
