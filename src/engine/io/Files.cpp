#include "engine/io/Files.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h> // fsync

namespace engine::Files {

namespace fs = std::filesystem;

namespace {
bool faultBeforeRename = false;
std::string dataDirOverride;
std::string defaultDataDir; // asked of SDL once

bool Fail(const std::string& path, const std::string& problem) {
    Log::Error("Files: could not write '" + path + "': " + problem);
    return false;
}

// Writes, flushes and syncs the temporary file; the error text on failure.
std::string WriteAndSync(const std::string& tmp, std::string_view text) {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return std::strerror(errno);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(fileno(f)) == 0;
    std::string why = ok ? "" : std::strerror(errno);
    if (std::fclose(f) != 0 && ok) why = std::strerror(errno);
    return why;
}

std::string StripTrailingSeparator(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}
} // namespace

bool WriteAtomic(const std::string& path, std::string_view text) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return Fail(path, "cannot create its directory: " + ec.message());
    }
    std::string tmp = path + ".tmp";
    if (std::string why = WriteAndSync(tmp, text); !why.empty()) {
        fs::remove(tmp, ec);
        return Fail(path, why);
    }
    if (faultBeforeRename) return Fail(path, "simulated failure before rename");
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Fail(path, "rename failed: " + ec.message());
    }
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

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path, ec)) return true;
    Log::Error("Files: could not create directory '" + path + "'" + (ec ? ": " + ec.message() : ""));
    return false;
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

void ResetForTests() { faultBeforeRename = false; }

} // namespace engine::Files
