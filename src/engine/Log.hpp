// Engine log at three levels (spdlog underneath). Tests capture lines with LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Silences console output (the headless runner keeps stdout for its summary line).
void SetConsoleEnabled(bool on);
// The least level the console shows (Info at start); captures record every level.
void SetConsoleLevel(LogLevel least);
} // namespace Log

// While alive, records every line logged (and keeps logging to the console quiet).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    int Count(LogLevel level) const;
    // Number of lines containing `fragment`, at any level.
    int Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

} // namespace engine
