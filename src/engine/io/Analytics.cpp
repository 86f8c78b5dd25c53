#include "engine/io/Analytics.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

namespace engine::Analytics {

namespace {
bool isInitialized = false;
Sink customSink;
// A write failed and was warned about; later failures stay quiet until an event is written again.
bool writeWarned = false;

const char* StatusName(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

// One line per event, appended: the file is never read or rewritten. Past the size limit it is moved
// aside as "<file>.<n>" (the first n free) and a new one begun.
void AppendToFile(const AnalyticsEvent& event) {
    const std::string path = FilePath();
    if (auto size = Files::FileSize(path); size && *size >= MaxFileBytes) {
        for (int n = 1; n <= 1000; ++n) {
            const std::string aside = path + "." + std::to_string(n);
            if (Files::Exists(aside) || Files::IsLink(aside)) continue;
            Files::MoveAside(path, aside); // logs its own failure; the event then joins the full file
            break;
        }
    }
    // A link, FIFO or unwritable file: the event is lost, the file is not.
    std::string why;
    if (Files::Append(path, ToJsonLine(event) + "\n", /*startOnNewLine=*/true, &why)) {
        writeWarned = false;
        return;
    }
    if (!writeWarned)
        Log::Warning("Analytics: cannot write '" + path + "' (" + why + "); events are dropped until it can");
    writeWarned = true;
}

std::int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

void Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    Log::Info(customSink ? "Analytics: initialised (custom sink)"
                         : "Analytics: initialised; events are written to '" + FilePath() + "'");
}

bool initialized() { return isInitialized; }

void ReportProgression(int status, std::string a, std::string b, std::string c) {
    if (status < 1 || status > 3) {
        Log::Warning("Analytics: progression status " + std::to_string(status) +
                     " is not 1, 2 or 3; event '" + a + "' dropped");
        return;
    }
    ReportProgression(static_cast<ProgressionStatus>(status), std::move(a), std::move(b), std::move(c));
}

void ReportProgression(ProgressionStatus status, std::string a, std::string b, std::string c) {
    AnalyticsEvent event{status, std::move(a), std::move(b), std::move(c), Now()};
    if (customSink)
        customSink(event);
    else
        AppendToFile(event);
}

void ReportFigures(ProgressionStatus status, std::string a, std::string b, std::string c,
                   nlohmann::ordered_json figures) {
    AnalyticsEvent event{status, std::move(a), std::move(b), std::move(c), Now(), std::move(figures)};
    if (customSink)
        customSink(event);
    else
        AppendToFile(event);
}

void SetSink(Sink sink) { customSink = std::move(sink); }

std::string ToJsonLine(const AnalyticsEvent& e) {
    const bool figures = !e.figures.is_null();
    nlohmann::ordered_json j;
    j["event"] = figures ? "figures" : "progression";
    j["status"] = static_cast<int>(e.status);
    j["statusName"] = StatusName(e.status);
    j["progression01"] = e.progression01;
    j["progression02"] = e.progression02;
    j["progression03"] = e.progression03;
    if (figures) j["figures"] = e.figures;
    j["time"] = e.unixTime;
    // Replacement of invalid UTF-8 keeps one bad string from throwing away the event.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FilePath() { return Files::DataPath("analytics.ndjson"); }

void ResetForTests() {
    isInitialized = false;
    customSink = nullptr;
    writeWarned = false;
}

} // namespace engine::Analytics
