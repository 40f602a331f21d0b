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
    bool quits = false;     // ends the run; in an included script, ends that script
  };

  // Null when the file is missing, a folder or unreadable, holds no command, or any line is
  // wrong; `errors` then says "FILE:LINE: what" for every wrong line, "FILE: what" otherwise.
  static std::unique_ptr<InputScript> load(const std::filesystem::path& file, std::vector<std::string>& errors);
  static std::unique_ptr<InputScript> parse(const std::string& text, const std::string& fileName,
                                            std::vector<std::string>& errors);

  // Plays, in file order, every line due by frame `frame` (the first frame is 1) or by
  // `realSeconds` of real time. Call it once a frame.
  void playDue(Input& input, long frame, double realSeconds);
  bool finished() const { return m_current == m_parts.size(); }
  // The lines before the first `wait` or `include`.
  const std::vector<Line>& lines() const { return m_parts.front().lines; }

 private:
  // A `wait level` or an `include` starts a part; moments in a part count from the frame it
  // starts, as if a new run began there.
  struct Part {
    std::string waitLevel;                   // empty: starts as soon as the part before it ends
    std::unique_ptr<InputScript> included;   // played before the part's own lines
    std::vector<Line> lines;
    std::vector<bool> done;
    std::size_t played = 0;
    bool started = false;
    long originFrame = 0;
    double originSeconds = 0;
  };
  static std::unique_ptr<InputScript> parseNested(const std::string& text, const std::string& fileName,
                                                  std::vector<std::string>& errors, int depth);
  // False while the part waits for its start or has lines still to play.
  bool playPart(Part& part, Input& input, long frame, double realSeconds);

  std::vector<Part> m_parts;
  std::size_t m_current = 0;
  bool m_nested = false;
  long m_lastFrame = 0;  // the frame before this one: a part starting now counts from it
  double m_lastSeconds = 0;
};

}  // namespace platform
