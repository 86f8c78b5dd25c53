/*
 * Runs the program in two ways and picks apart what it prints. RunBrindlemoor goes through the
 * shell, sends output to files and returns after the exit. RunningBrindlemoor forks a child and
 * gathers its output through two pipes, with Pump filling the buffers that WaitForErrorLine
 * searches and Finish hands over. Both use a scratch folder that is deleted afterwards.
 */
#include "support/RunBinary.hpp"

#include "support/EngineTest.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote can't stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The arguments with a scratch data folder under `scratch` added unless they name one.
std::vector<std::string> WithDataDir(std::vector<std::string> args, const std::filesystem::path& scratch) {
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
        args.push_back("--data-dir");
        args.push_back((scratch / "data").string());
    }
    return args;
}
} // namespace

BinaryResult RunBrindlemoor(const std::vector<std::string>& args, const std::string& prefix) {
    auto dir = MakeTempDir("run");
    // The prefix stays unquoted so the shell interprets it; it must bring its own trailing space.
    std::string cmd = prefix + Quote(BRINDLEMOOR_BINARY);
    // A run never reads or writes the player's own folder: without a --data-dir it gets a scratch one.
    for (const auto& a : WithDataDir(args, dir)) cmd += " " + Quote(a);
    cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    BinaryResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

RunningBrindlemoor::RunningBrindlemoor(const std::vector<std::string>& args)
    : scratch_(MakeTempDir("child")) {
    std::vector<std::string> argv = WithDataDir(args, scratch_);
    argv.insert(argv.begin(), BRINDLEMOOR_BINARY);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<char*> raw;
        // These pointers refer into argv's strings, so argv must stay unchanged until execv, which
        // also needs the closing null.
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent has closed its write ends; otherwise its own copies would keep the pipes open and
    // reading would never reach the end.
    outFd_ = out[0];
    errFd_ = err[0];
}

RunningBrindlemoor::~RunningBrindlemoor() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {outFd_, errFd_})
        if (fd >= 0) ::close(fd);
    // The child has been reaped by now, so it no longer writes into the folder being removed.
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

bool RunningBrindlemoor::Pump() {
    // poll skips negative descriptors and leaves their revents 0, so one pipe can end while the
    // other is still read.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    // An interrupted wait counts as progress, so callers simply try again.
    if (::poll(fds, 2, -1) < 0) return errno == EINTR;
    std::string* into[2] = {&out_, &err_};
    int* fd[2] = {&outFd_, &errFd_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up also sets revents; the read then drains what is left and finally returns 0,
        // which closes the pipe.
        if (*fd[i] < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(*fd[i], buffer, sizeof buffer);
        if (n > 0) {
            into[i]->append(buffer, std::size_t(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(*fd[i]);
            *fd[i] = -1;
        }
    }
    return true;
}

bool RunningBrindlemoor::WaitForErrorLine(const std::string& text) {
    for (;;) {
        // The search covers everything read so far, so a line split across reads is found, and one
        // already seen matches at once.
        const auto at = err_.find(text);
        if (at != std::string::npos && err_.find('\n', at) != std::string::npos) return true;
        if (errFd_ < 0 || !Pump()) return false;
    }
}

void RunningBrindlemoor::Signal(int signal) {
    // After Finish pid_ is -1, which kill would take as every process it may signal.
    if (pid_ > 0) ::kill(pid_, signal);
}

BinaryResult RunningBrindlemoor::Finish() {
    // Draining comes before waiting, since a child blocked on a full pipe would never exit.
    while (Pump()) {
    }
    BinaryResult r;
    int raw = 0;
    if (pid_ > 0 && ::waitpid(pid_, &raw, 0) == pid_) r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    pid_ = -1;
    r.out = out_;
    r.err = err_;
    return r;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // Moving on by one character counts overlaps: "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string SummaryLine(const std::string& out) {
    const auto at = out.rfind("summary: ");
    // Without a line end the length becomes huge, and substr stops at the end of the text.
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

std::string SummaryWithoutWallTime(const std::string& out) {
    const std::string line = SummaryLine(out);
    const auto at = line.find(" wall_seconds=");
    if (at == std::string::npos) return "";
    // Starting past the field's leading space finds the one after its value: "summary: a=1
    // wall_seconds=2 b=3" becomes "summary: a=1 b=3".
    const auto end = line.find(' ', at + 1);
    return line.substr(0, at) + (end == std::string::npos ? "" : line.substr(end));
}

} // namespace testing_support
