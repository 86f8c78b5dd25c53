#include "engine/io/Files.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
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

bool Fail(const std::string& path, const std::string& problem) {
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
std::string CreateFolders(const fs::path& dir) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path d = dir; !d.empty() && !fs::exists(d, ec); d = d.parent_path()) {
        missing.push_back(d);
        if (d == d.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return ErrnoText(errno);
        SyncDirectory(it->has_parent_path() ? it->parent_path().string() : ".");
    }
    if (!fs::is_directory(dir, ec)) return "not a directory";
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
// Writes `text` beside `path` and renames it there; with `replace` false an existing `path` is kept.
bool WriteThroughTemporary(const std::string& path, std::string_view text, bool replace) {
    fs::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    if (target.has_parent_path()) {
        if (std::string why = CreateFolders(target.parent_path()); !why.empty())
            return Fail(path, "cannot create its directory: " + why);
    }
    // A link, folder, FIFO or device named as the target is not ours to replace.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail(path, "it exists and is not a regular file");
    std::string tmp, why;
    int fd = CreateTemporary(path, tmp, why);
    if (fd < 0) return Fail(path, why);
    if (why = WriteAndSync(fd, text); !why.empty()) {
        ::unlink(tmp.c_str());
        return Fail(path, why);
    }
    if (faultBeforeRename) {
        ::unlink(tmp.c_str());
        return Fail(path, "simulated failure before rename");
    }
    const int moved = replace ? ::rename(tmp.c_str(), path.c_str())
                              : ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0) {
        why = ErrnoText(errno); // before unlink can change errno
        ::unlink(tmp.c_str());
        return Fail(path, "rename failed: " + why);
    }
    // The rename itself is on disk only once the folder is. The new file is in place either way,
    // so a failed sync is said, not reported as a failed write.
    if (!SyncDirectory(folder))
        engine::Log::Warning("Files: wrote '" + path + "' but could not sync its folder '" + folder +
                             "': " + ErrnoText(errno) + "; a power cut now may lose the change");
    return true;
}
} // namespace

bool WriteAtomic(const std::string& path, std::string_view text) {
    return WriteThroughTemporary(path, text, true);
}

bool WriteNew(const std::string& path, std::string_view text) {
    return WriteThroughTemporary(path, text, false);
}

bool MoveAside(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return Fail(from, "cannot move it to '" + to + "': " + ErrnoText(errno));
    SyncDirectory(fs::path(to).has_parent_path() ? fs::path(to).parent_path().string() : ".");
    return true;
}

std::optional<std::string> ReadText(const std::string& path, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return fail(fs::exists(path, ec) ? "not a regular file" : "no such file");
    if (!readFaultPath.empty() && path == readFaultPath) return fail("simulated read error");
    // Nothing the game reads comes near this; a larger file is refused before it fills memory.
    if (fs::file_size(path, ec) > MaxReadBytes)
        return fail("larger than " + std::to_string(MaxReadBytes) + " bytes");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return fail("read error");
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

bool CreateDirectory(const std::string& path) {
    std::string why = CreateFolders(path);
    if (why.empty()) return true;
    Log::Error("Files: could not create directory '" + path + "': " + why);
    return false;
}

bool Append(const std::string& path, std::string_view text, bool startOnNewLine) {
    fs::path target(path);
    if (target.has_parent_path()) {
        if (std::string why = CreateFolders(target.parent_path()); !why.empty())
            return Fail(path, "cannot create its directory: " + why);
    }
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return Fail(path, ErrnoText(errno));
    // Opening does not block on a FIFO with O_NONBLOCK; anything but a regular file is refused here.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(path, "it exists and is not a regular file");
    }
    if (faultBeforeRename) {
        ::close(fd);
        return Fail(path, "simulated failure before writing");
    }
    // A torn last line (a crash mid-write) stays on its own line.
    std::string line;
    char last = '\n';
    if (startOnNewLine && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        line = "\n";
        line += text;
        text = line;
    }
    std::string why = WriteAndSync(fd, text);
    return why.empty() || Fail(path, why);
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
        if (!it->is_regular_file(ec)) continue;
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
