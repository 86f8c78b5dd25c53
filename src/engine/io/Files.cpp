#include "engine/io/Files.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::Files {

namespace fs = std::filesystem;

namespace {
bool faultBeforeRename = false;
std::string readFaultPath; // ReadText of this path fails as an I/O error would
std::function<void(const std::string&)> directorySyncObserver;
bool directorySyncFault = false;
std::string dataDirOverride;
std::string defaultDataDir; // asked of SDL once

// The caller that asked for the reason reports it itself (once, as it sees fit); others get the log line.
bool Fail(const std::string& path, const std::string& problem, std::string* why = nullptr) {
    if (why)
        *why = problem;
    else
        Log::Error("Files: could not write '" + path + "': " + problem);
    return false;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Creates a temporary file beside `path` that did not exist before: never a file or link someone
// else put there. The descriptor, or -1 with the errno text in `why`.
unsigned temporaryCounter = 0; // unique within the process; the pid makes names unique between them

std::string TemporaryName(const std::string& path, unsigned n) {
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

int CreateTemporary(const std::string& path, std::string& tmp, std::string& why) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryName(path, ++temporaryCounter);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    why = "cannot create a temporary file: " + ErrnoText(errno);
    return -1;
}

// Writes and syncs `text` to `fd` and closes it; the error text on failure.
std::string WriteAndSync(int fd, std::string_view text) {
    std::string why;
    std::size_t done = 0;
    while (done < text.size() && why.empty()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why = n < 0 ? ErrnoText(errno) : "write failed";
        else
            done += static_cast<std::size_t>(n);
    }
    if (why.empty() && ::fsync(fd) != 0) why = ErrnoText(errno);
    if (::close(fd) != 0 && why.empty()) why = ErrnoText(errno);
    return why;
}

std::string StripTrailingSeparator(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

// Creates the missing folders of `dir`, syncing the parent of each one made so it survives a crash.
// Below the data folder every folder on the way is looked at without following links: a link there
// (or anything but a folder) is refused, so nothing is written outside the data folder through one.
// The path is walked as text: a path object per level would cost memory by the square of its depth.
std::string CreateFolders(const std::string& dir) {
    if (dir.size() >= PATH_MAX)
        return "the path is longer than " + std::to_string(PATH_MAX - 1) + " characters";
    // The data directory as chosen so far; asking SDL for it here would create the per-user folder.
    const std::string& root = !dataDirOverride.empty() ? dataDirOverride : defaultDataDir;
    const bool inDataDir = !root.empty() && dir.size() > root.size() &&
                           dir.compare(0, root.size(), root) == 0 && dir[root.size()] == '/';
    for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string folder = dir.substr(0, end);
        const bool last = end == std::string::npos;
        if (!last && (folder.empty() || folder.back() == '/')) continue; // "a//b"
        const bool noFollow = inDataDir && folder.size() > root.size();
        struct stat st {};
        auto look = [&] { return noFollow ? ::lstat(folder.c_str(), &st) : ::stat(folder.c_str(), &st); };
        if (look() != 0) {
            if (errno != ENOENT) return "'" + folder + "': " + ErrnoText(errno);
            if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
                return "'" + folder + "': " + ErrnoText(errno);
            const auto slash = folder.find_last_of('/');
            SyncDirectory(slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash));
            if (look() != 0) return "'" + folder + "': " + ErrnoText(errno);
        }
        if (S_ISLNK(st.st_mode)) return "'" + folder + "' is a link, which is not followed";
        if (!S_ISDIR(st.st_mode)) return "'" + folder + "' is not a directory";
        if (last) break;
    }
    return "";
}
} // namespace

bool SyncDirectory(const std::string& dir) {
    if (directorySyncObserver) directorySyncObserver(dir);
    if (directorySyncFault) {
        errno = EIO;
        return false;
    }
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {
std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes `text` beside `path` and renames it there; with `replace` false an existing `path` is kept.
bool WriteThroughTemporary(const std::string& path, std::string_view text, bool replace,
                           std::string* whyOut) {
    const std::string folder = ParentFolder(path);
    if (std::string why = CreateFolders(folder); !why.empty())
        return Fail(path, "cannot create its directory: " + why, whyOut);
    // A link, folder, FIFO or device named as the target is not ours to replace.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail(path, "it exists and is not a regular file", whyOut);
    std::string tmp, why;
    int fd = CreateTemporary(path, tmp, why);
    if (fd < 0) return Fail(path, why, whyOut);
    if (why = WriteAndSync(fd, text); !why.empty()) {
        ::unlink(tmp.c_str());
        return Fail(path, why, whyOut);
    }
    if (faultBeforeRename) {
        ::unlink(tmp.c_str());
        return Fail(path, "simulated failure before rename", whyOut);
    }
    const int moved = replace ? ::rename(tmp.c_str(), path.c_str())
                              : ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0) {
        why = ErrnoText(errno); // before unlink can change errno
        ::unlink(tmp.c_str());
        return Fail(path, "rename failed: " + why, whyOut);
    }
    // The rename itself is on disk only once the folder is. The new file is in place either way,
    // so a failed sync is said, not reported as a failed write.
    if (!SyncDirectory(folder))
        engine::Log::Warning("Files: wrote '" + path + "' but could not sync its folder '" + folder +
                             "': " + ErrnoText(errno) + "; a power cut now may lose the change");
    return true;
}
} // namespace

bool WriteAtomic(const std::string& path, std::string_view text, std::string* why) {
    return WriteThroughTemporary(path, text, true, why);
}

bool WriteNew(const std::string& path, std::string_view text) {
    return WriteThroughTemporary(path, text, false, nullptr);
}

bool MoveAside(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return Fail(from, "cannot move it to '" + to + "': " + ErrnoText(errno));
    SyncDirectory(ParentFolder(to));
    return true;
}

std::optional<std::string> ReadText(const std::string& path, std::string* why, std::uintmax_t maxBytes) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!readFaultPath.empty() && path == readFaultPath) return fail("simulated read error");
    // Never through a link (it could hand over a private file), and never waiting on a FIFO's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return fail("no such file");
        if (errno == ELOOP) return fail("it is a link, which is not followed");
        return fail(ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    // A larger file is refused before it fills memory; one that grows while read is cut off there too.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(tooLarge);
    }
    std::string text;
    char buffer[4096];
    bool bad = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) bad = true;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) break;
    }
    ::close(fd);
    if (bad) return fail("read error");
    if (text.size() > maxBytes) return fail(tooLarge);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CreateDirectory(const std::string& path, std::string* whyOut) {
    std::string why = CreateFolders(path);
    if (why.empty()) return true;
    if (whyOut)
        *whyOut = why;
    else
        Log::Error("Files: could not create directory '" + path + "': " + why);
    return false;
}

bool Append(const std::string& path, std::string_view text, bool startOnNewLine, std::string* whyOut) {
    if (std::string why = CreateFolders(ParentFolder(path)); !why.empty())
        return Fail(path, "cannot create its directory: " + why, whyOut);
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return Fail(path, ErrnoText(errno), whyOut);
    // Opening does not block on a FIFO with O_NONBLOCK; anything but a regular file is refused here.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(path, "it exists and is not a regular file", whyOut);
    }
    if (faultBeforeRename) {
        ::close(fd);
        return Fail(path, "simulated failure before writing", whyOut);
    }
    // A torn last line (a crash mid-write) stays on its own line.
    std::string line;
    char last = '\n';
    if (startOnNewLine && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        line = "\n";
        line += text;
        text = line;
    }
    // A write cut short (a full disk) is cut back, so the file never ends in half a line of ours.
    std::size_t done = 0;
    std::string why;
    while (done < text.size() && why.empty()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why = n < 0 ? ErrnoText(errno) : "write failed";
        else
            done += static_cast<std::size_t>(n);
    }
    if (!why.empty() && done > 0 && ::ftruncate(fd, st.st_size) != 0)
        why += "; the part written could not be cut back: " + ErrnoText(errno);
    if (why.empty() && ::fsync(fd) != 0) why = ErrnoText(errno);
    if (::close(fd) != 0 && why.empty()) why = ErrnoText(errno);
    return why.empty() || Fail(path, why, whyOut);
}

std::optional<std::uintmax_t> FileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative glob with one backtrack point: the latest '*' and where its match started.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue; // links are not listed
        if (MatchesPattern(it->path().filename().string(), pattern)) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(t));
}

namespace {
// The writer's process id of a temporary name "<name>.tmp-<pid>-<n>", or 0 when `name` is not one.
pid_t TemporaryWriter(std::string_view name) {
    const auto mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + 5);
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    long long pid = 0;
    unsigned n = 0;
    const char* pidEnd = rest.data() + dash;
    if (auto r = std::from_chars(rest.data(), pidEnd, pid); r.ec != std::errc() || r.ptr != pidEnd) return 0;
    if (auto r = std::from_chars(pidEnd + 1, rest.data() + rest.size(), n);
        r.ec != std::errc() || r.ptr != rest.data() + rest.size())
        return 0;
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }
} // namespace

int RemoveStaleTemporaries(const std::string& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
        const pid_t writer = TemporaryWriter(it->path().filename().native());
        // This process writes on this thread only, so none of its own is in the middle of a write.
        if (writer == 0 || (writer != ::getpid() && ProcessRuns(writer))) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) SyncDirectory(dir);
    return removed;
}

const std::string& DataDir() {
    if (!dataDirOverride.empty()) return dataDirOverride;
    if (defaultDataDir.empty()) {
        // SDL_GetPrefPath needs no SDL_Init; it creates the directory and answers it with a separator.
        if (char* p = SDL_GetPrefPath("", "Brindlemoor")) {
            defaultDataDir = StripTrailingSeparator(p);
            SDL_free(p);
        } else {
            defaultDataDir = "brindlemoor_data";
            Log::Warning(std::string("Files: no per-user data directory (") + SDL_GetError() + "); using '" +
                         defaultDataDir + "'");
        }
    }
    return defaultDataDir;
}

void SetDataDir(std::string dir) { dataDirOverride = StripTrailingSeparator(std::move(dir)); }

std::string DataPath(std::string_view name) { return DataDir() + "/" + std::string(name); }

void SetFaultBeforeRenameForTests(bool on) { faultBeforeRename = on; }
void SetReadFaultForTests(const std::string& path) { readFaultPath = path; }

std::vector<std::string> NextTemporaryNamesForTests(const std::string& path, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(TemporaryName(path, temporaryCounter + static_cast<unsigned>(i)));
    return names;
}

void SetDirectorySyncObserverForTests(std::function<void(const std::string&)> observer) {
    directorySyncObserver = std::move(observer);
}

void SetDirectorySyncFaultForTests(bool on) { directorySyncFault = on; }

void ResetForTests() {
    faultBeforeRename = false;
    directorySyncFault = false;
    readFaultPath.clear();
    directorySyncObserver = nullptr;
}

} // namespace engine::Files
