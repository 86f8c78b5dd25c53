// Whole-file access for the game's own data (saves, preferences, analytics) and the persistent data
// directory. Every file the game writes goes through WriteAtomic: a temporary file of a fresh name
// beside the target ("<path>.tmp-<pid>-<n>", created exclusively, never through a link) is written
// and synced, then renamed over the target and the folder synced, so a crash leaves either the old
// file or the new one. A target that exists and is not a regular file is refused, and so is a link
// or a file among the folders between the data directory and the target.
// Every file is read without following a final link, only when it is a regular file, and up to a
// stated size. Failures log one line naming the file and the problem and answer false / nothing; a
// caller that passes `why` gets the reason there instead and reports it itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// Writes `text` to `path` atomically, creating missing parent directories.
bool WriteAtomic(const std::string& path, std::string_view text, std::string* why = nullptr);
// fsync of a folder, so that files created, renamed or removed in it survive a crash.
bool SyncDirectory(const std::string& dir);
// Largest file ReadText reads unless told otherwise (scenes, templates, databases).
inline constexpr std::uintmax_t MaxReadBytes = 64u << 20;

// The whole file, or nothing: missing, a link, not a regular file (a folder, FIFO or device), larger
// than `maxBytes`, or unreadable; the reason goes to `why` when given. Silent: the caller knows what
// the file was for and logs that.
std::optional<std::string> ReadText(const std::string& path, std::string* why = nullptr,
                                    std::uintmax_t maxBytes = MaxReadBytes);

// As WriteAtomic, but an existing `path` is left as it is and the write fails.
bool WriteNew(const std::string& path, std::string_view text);
// Renames `from` to `to` unless `to` exists.
bool MoveAside(const std::string& from, const std::string& to);

// Appends `text` to a regular file (created when missing), synced; false with one log line, and
// for a link or special file at `path`. With `startOnNewLine`, a file not ending in a newline gets
// one first. A write cut short (a full disk) is cut back to the file as it was.
bool Append(const std::string& path, std::string_view text, bool startOnNewLine = false,
            std::string* why = nullptr);
std::optional<std::uintmax_t> FileSize(const std::string& path);

bool Exists(const std::string& path); // follows links: false for a dangling one
bool IsLink(const std::string& path);
// Creates the directory and its missing parents; true if it exists afterwards. Below the data
// directory a link on the way is refused, not followed.
bool CreateDirectory(const std::string& path, std::string* why = nullptr);
// Removes what writes cut off in earlier runs left in `dir`: regular files of the temporary naming
// above whose process is no longer running (or is this one, which writes on one thread and so is in
// the middle of none). Answers how many were removed.
int RemoveStaleTemporaries(const std::string& dir);
// Full paths of the regular files in `dir` (links are left out) whose names match `pattern` ('*' any
// run of characters, '?' one character), sorted by name. A missing directory gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir, std::string_view pattern = "*");
bool MatchesPattern(std::string_view name, std::string_view pattern);
std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path);

// The persistent data directory, without a trailing separator: SDL's per-user preference path for
// "Brindlemoor" unless SetDataDir (the --data-dir option) chose another.
const std::string& DataDir();
void SetDataDir(std::string dir);
// `name` inside the data directory.
std::string DataPath(std::string_view name);

// Makes the next writes stop after the temporary file is written, before the rename, as a crash
// would (appends stop before writing).
void SetFaultBeforeRenameForTests(bool on);
// Makes ReadText of `path` fail as an unreadable file would (empty: none).
void SetReadFaultForTests(const std::string& path);
// The temporary names the next write of `path` tries first, in order.
std::vector<std::string> NextTemporaryNamesForTests(const std::string& path, int count);
// Called with each folder SyncDirectory is asked to sync, before it does.
void SetDirectorySyncObserverForTests(std::function<void(const std::string&)> observer);
// Makes every folder sync fail, as a device error would.
void SetDirectorySyncFaultForTests(bool on);
// Clears the fault. The data directory stays, as the assets directory does for Resources, so a test
// run that pointed it at a scratch directory never falls back to the player's real one.
void ResetForTests();

} // namespace engine::Files
