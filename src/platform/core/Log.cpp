#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

// Keep the history bounded so a long run that logs every frame cannot grow without limit.
static constexpr std::size_t kMaxKeptLines = 100000;

void Log::write(LogLevel level, const std::string& text) {
  LogLine line{level, text};
  if (m_echo) std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", text.c_str());
  for (auto& sink : m_sinks) sink(line);
  if (m_lines.size() >= kMaxKeptLines) m_lines.erase(m_lines.begin(), m_lines.begin() + kMaxKeptLines / 2);
  m_lines.push_back(std::move(line));
}

bool Log::contains(const std::string& text) const {
  for (const auto& l : m_lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform
