// Scripted input for headless runs and tests: a text file of timed lines (keys, mouse,
// touches, taps, typed text) played into Input at the start of the frames they name, through
// the same feed functions the window front end uses. The format is in README.md beside this.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Input;

class InputScript {
 public:
  struct Line {
    int number = 0;         // in the file, from 1
    bool atTime = false;    // seconds of real time instead of a frame number
    long frame = 1;
    double seconds = 0;
    std::function<void(Input&)> play;
  };

  // Null when the file is missing, a folder or unreadable, holds no command, or any line is
  // wrong; `errors` then says "FILE:LINE: what" for every wrong line, "FILE: what" otherwise.
  static std::unique_ptr<InputScript> load(const std::filesystem::path& file, std::vector<std::string>& errors);
  static std::unique_ptr<InputScript> parse(const std::string& text, const std::string& fileName,
                                            std::vector<std::string>& errors);

  // Plays, in file order, every line due by frame `frame` (the first frame is 1) or by
  // `realSeconds` of real time.
  void playDue(Input& input, long frame, double realSeconds);
  bool finished() const { return m_played == m_lines.size(); }
  const std::vector<Line>& lines() const { return m_lines; }

 private:
  std::vector<Line> m_lines;
  std::vector<bool> m_done;
  std::size_t m_played = 0;
};

}  // namespace platform
