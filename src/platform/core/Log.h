// The engine log: info and error lines exactly as the game writes them; tests capture it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void info(const std::string& text) { write(LogLevel::Info, text); }
  void error(const std::string& text) { write(LogLevel::Error, text); }
  void write(LogLevel level, const std::string& text);

  // Every line written so far (kept for tests and the trace).
  const std::vector<LogLine>& lines() const { return m_lines; }
  bool contains(const std::string& text) const;
  void clear() { m_lines.clear(); }
  // Whether lines are echoed to stderr.
  void setEcho(bool echo) { m_echo = echo; }
  void addSink(Sink sink) { m_sinks.push_back(std::move(sink)); }

 private:
  std::vector<LogLine> m_lines;
  std::vector<Sink> m_sinks;
  bool m_echo = false;
};

}  // namespace platform
