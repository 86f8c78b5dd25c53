// The preference store: int, float and string values by key, kept in <data dir>/prefs.json (a JSON
// object in insertion order). Loaded from disk on first use; every change is written at once through
// Files::WriteAtomic, as the save files are: the new file is synced, renamed over the old one and
// the folder synced, so a change that returned survives a crash, a process killed mid-write leaves
// the old store or the new one, and Save() is only needed after a failed write.
// A wrong-typed read (GetInt of a string) answers the default; GetFloat also accepts an integer.
#pragma once

#include <cstdint>
#include <string>

namespace engine::Prefs {

// Largest preferences file read: 10 000 keys (the parser's limit per object) of about 100 bytes.
inline constexpr std::uintmax_t MaxFileBytes = 1u << 20;

int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store; false if the write failed (one warning for a run of failed writes).
bool Save();

// The file the store lives in.
std::string FilePath();
// Drops what is in memory and reads the file again. A missing file gives an empty store (one info
// line); a damaged one gives an empty store and one warning naming the file, and its text is kept
// as "<file>.damaged" before any change can overwrite it. A file that cannot be read (a link, a
// folder, one larger than MaxFileBytes) is neither read nor copied nor written over: one warning,
// and changes stay in memory.
void Reload();
// Forgets what is in memory; the next use reads the file again.
void ResetForTests();

} // namespace engine::Prefs
