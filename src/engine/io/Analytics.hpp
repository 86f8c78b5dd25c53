// The analytics client: progression events (start / complete / fail of a level, wave, difficulty)
// and figures events (a named record of numbers, such as how a level went).
// Nothing ever leaves the machine: the default sink appends one JSON line per event to
// <data dir>/analytics.ndjson; a file past MaxFileBytes is moved aside ("analytics.ndjson.1", ...)
// and a new one begun. Events reported
// before Initialize() are still delivered, so a start-up order between components loses nothing.
// A file that cannot be written is one warning; its events are dropped until a write succeeds.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

struct AnalyticsEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01; // "Level_3"
    std::string progression02; // "Wave_5"
    std::string progression03; // "Difficulty_2"
    std::int64_t unixTime = 0; // seconds, wall clock
    // A figures event carries its record here; a progression event leaves it null.
    nlohmann::ordered_json figures;
};

namespace Analytics {
using Sink = std::function<void(const AnalyticsEvent&)>;

inline constexpr std::uintmax_t MaxFileBytes = 4u << 20;

void Initialize();
bool initialized();
// status 1 start, 2 complete, 3 fail; any other value is logged and dropped.
void ReportProgression(int status, std::string a, std::string b = "", std::string c = "");
void ReportProgression(ProgressionStatus status, std::string a, std::string b = "", std::string c = "");
// A record of figures under a status and the same three strings; `figures` should be an object.
void ReportFigures(ProgressionStatus status, std::string a, std::string b, std::string c,
                   nlohmann::ordered_json figures);

// Where events go; an empty function restores the default file sink.
void SetSink(Sink sink);
// The line the default sink writes for an event (no trailing newline).
std::string ToJsonLine(const AnalyticsEvent& event);
std::string FilePath();

void ResetForTests(); // not initialised, default sink
} // namespace Analytics

} // namespace engine
