/*
 * Sends every log call through Write, which hands the line to the newest live capture or else to
 * the console, filtered by level. Captures nest: each one remembers the capture it replaced and
 * puts it back when destroyed, so they must end in reverse order of creation.
 */
#include "engine/Log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
bool consoleEnabled = true;
LogLevel consoleLevel = LogLevel::Info;

// Built on first use and only once, as spdlog refuses a second logger with the same name.
spdlog::logger& Console() {
    // Log lines go to stderr so that stdout stays machine-readable.
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("brindlemoor");
        l->set_pattern("[%L] %v");
        return l;
    }();
    return *logger;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (activeCapture) {
        activeCapture->lines_.push_back({level, std::string(text)});
        return;
    }
    // Relies on LogLevel being declared from least to most severe.
    if (!consoleEnabled || level < consoleLevel) return;
    // The text is passed as an argument, so braces inside it are not read as format fields.
    switch (level) {
    case LogLevel::Info: Console().info("{}", text); break;
    case LogLevel::Warning: Console().warn("{}", text); break;
    case LogLevel::Error: Console().error("{}", text); break;
    }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetConsoleEnabled(bool on) { consoleEnabled = on; }
void Log::SetConsoleLevel(LogLevel least) { consoleLevel = least; }

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous_; }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_) n += l.text.find(fragment) != std::string::npos;
    return n;
}

} // namespace engine
