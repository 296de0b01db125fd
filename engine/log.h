#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log. Release play switches it off; errors are still written when it is off, because a
// broken save or chart must leave a trace somewhere.
struct LogSettings {
    static inline bool enabled = true;
};

enum class LogLevel { Info, Warning, Error };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives (also lines the switched-off log drops), so tests
// can read what the game logged. Captures nest; the innermost one sees the lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    // When quiet, captured lines are not also written to standard error.
    bool quiet = true;

  private:
    friend void Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

}  // namespace engine
