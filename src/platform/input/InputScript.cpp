/*
 * Turns the text of an input script into parts of timed lines and plays them into Input. Parsing
 * resolves the words of a command into a function to call later, so a mistyped key or number fails
 * the load and not the run. Helpers report a mistake by throwing ParseError, which parseNested
 * catches line by line and records with the file name and line number. Then one playDue call per
 * frame works through the parts in order; an included script is an InputScript of its own, driven
 * with frames and seconds counted from the start of its part.
 */
#include "platform/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// Real time is compared with a little slack so "@0.5s" fires on the frame that reaches 0.5 s.
constexpr double kTimeSlack = 1e-6;

struct ParseError {
  std::string message;
};

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// from_chars stops at the first character it cannot use, so the end check refuses "12px"; "inf"
// and "nan" do parse and are refused by the finite check.
float number(const std::string& word) {
  float value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw ParseError{"\"" + word + "\" is not a number"};
  return value;
}

// "1.5" is refused, not cut to 1, because parsing stops at the point; a value too large for int
// sets ec.
int wholeNumber(const std::string& word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) throw ParseError{"\"" + word + "\" is not a whole number"};
  return value;
}

// The count includes the command word itself: "key tap Space" is 3.
void expectWords(const std::vector<std::string>& w, std::size_t count, const char* usage) {
  if (w.size() != count) throw ParseError{std::string("expected \"") + usage + "\""};
}

Key keyArg(const std::string& word) {
  if (auto k = keyNamed(word)) return *k;
  throw ParseError{"unknown key \"" + word + "\""};
}

MouseButton mouseButtonArg(const std::string& word) {
  if (word == "left") return MouseButton::Left;
  if (word == "right") return MouseButton::Right;
  if (word == "middle") return MouseButton::Middle;
  throw ParseError{"unknown mouse button \"" + word + "\" (left, right, middle)"};
}

using Play = std::function<void(Input&)>;

Play keyCommand(const std::vector<std::string>& w) {
  expectWords(w, 3, "key down|up|tap KEY");
  Key k = keyArg(w[2]);
  if (w[1] == "down") return [k](Input& in) { in.feedKey(k, true); };
  if (w[1] == "up") return [k](Input& in) { in.feedKey(k, false); };
  // Both halves are fed at once; Input keeps the release for the next frame, so the key is seen
  // held in between.
  if (w[1] == "tap") return [k](Input& in) { in.feedKey(k, true), in.feedKey(k, false); };
  throw ParseError{"expected \"key down|up|tap KEY\""};
}

Play mouseCommand(const std::vector<std::string>& w) {
  // Empty for a lone "mouse", which then falls through to the usage error without reading w[1].
  const std::string what = w.size() > 1 ? w[1] : "";
  if (what == "move") {
    expectWords(w, 4, "mouse move X Y");
    Vec2 to{number(w[2]), number(w[3])};
    // The delta is worked out when the line plays, as the pointer's place is unknown while
    // parsing: from (100, 50) to (130, 50) it is (30, 0).
    return [to](Input& in) { in.feedMouseMotion(to, to - in.mousePosition()); };
  }
  if (what == "look") {
    expectWords(w, 4, "mouse look DX DY");
    Vec2 by{number(w[2]), number(w[3])};
    // The position is handed back unchanged, so this turns a view even while the cursor is locked.
    return [by](Input& in) { in.feedMouseMotion(in.mousePosition(), by); };
  }
  if (what == "wheel") {
    expectWords(w, 3, "mouse wheel DY");
    float dy = number(w[2]);
    return [dy](Input& in) { in.feedWheel({0, dy}); };
  }
  if (what == "down" || what == "up" || what == "click") {
    expectWords(w, 3, "mouse down|up|click left|right|middle");
    MouseButton b = mouseButtonArg(w[2]);
    if (what == "down") return [b](Input& in) { in.feedMouseButton(b, true); };
    if (what == "up") return [b](Input& in) { in.feedMouseButton(b, false); };
    return [b](Input& in) { in.feedMouseButton(b, true), in.feedMouseButton(b, false); };
  }
  throw ParseError{"expected \"mouse move|look|wheel|down|up|click ...\""};
}

Play touchCommand(const std::vector<std::string>& w) {
  const std::string what = w.size() > 1 ? w[1] : "";
  if (what == "cancel") {
    expectWords(w, 3, "touch cancel FINGER");
    int finger = wholeNumber(w[2]);
    return [finger](Input& in) {
      // The script gives no position for a cancel, so the finger's current one is used, or zero
      // when it is not on the screen.
      const Touch* t = in.findTouch(finger);
      in.feedTouch(finger, TouchEvent::Cancel, t ? t->position : Vec2{});
    };
  }
  TouchEvent event;
  if (what == "down") event = TouchEvent::Down;
  else if (what == "move") event = TouchEvent::Move;
  else if (what == "up") event = TouchEvent::Up;
  else throw ParseError{"expected \"touch down|move|up FINGER X Y\" or \"touch cancel FINGER\""};
  expectWords(w, 5, "touch down|move|up FINGER X Y");
  int finger = wholeNumber(w[2]);
  if (finger < 0) throw ParseError{"finger ids start at 0"};
  Vec2 at{number(w[3]), number(w[4])};
  return [finger, event, at](Input& in) { in.feedTouch(finger, event, at); };
}

Play tapCommand(const std::vector<std::string>& w) {
  expectWords(w, 3, "tap X Y");
  Vec2 at{number(w[1]), number(w[2])};
  return [at](Input& in) {
    // Picked when the line plays, since it depends on the fingers down by then. Fingers about to
    // land count as taken, so two taps in one frame get different ids.
    int finger = in.unusedFingerId();
    in.feedTouch(finger, TouchEvent::Down, at);
    in.feedTouch(finger, TouchEvent::Up, at);
  };
}

Play textCommand(const std::string& rest) {
  std::string text;
  try {
    // The text is read as a JSON string, so escapes such as \n and \" work. Whatever goes wrong
    // here, the empty ParseError below included, ends as the one message in the catch.
    auto value = nlohmann::json::parse(rest);
    if (!value.is_string()) throw ParseError{""};
    text = value.get<std::string>();
  } catch (...) {
    throw ParseError{"expected text \"...\" (a quoted string)"};
  }
  return [text](Input& in) { in.feedText(text); };
}

Play command(const std::string& body) {
  std::vector<std::string> w = splitWords(body);
  if (w.empty()) throw ParseError{"a moment without a command"};
  if (w[0] == "key") return keyCommand(w);
  if (w[0] == "mouse") return mouseCommand(w);
  if (w[0] == "touch") return touchCommand(w);
  if (w[0] == "tap") return tapCommand(w);
  // Takes the raw rest of the line instead of the split words, which would lose repeated spaces
  // inside the quotes.
  if (w[0] == "text") return textCommand(body.substr(body.find("text") + 4));
  if (w[0] == "seed") {
    expectWords(w, 2, "seed N");
    const int seed = wholeNumber(w[1]);
    // Seeds the engine's random numbers, not Input; a negative seed wraps to a large unsigned
    // value.
    return [seed](Input&) { engine().random().seed(static_cast<std::uint64_t>(seed)); };
  }
  throw ParseError{"unknown command \"" + w[0] + "\" (key, mouse, touch, tap, text, seed, quit, wait, include)"};
}

// "@12", "@1.5s", "+3", "+0.25s" at the start of a line; a line without one shares the
// moment of the line before. `previous` is line 0 (frame 0, 0 s) before the first line.
void readMoment(std::string& body, InputScript::Line& line, const InputScript::Line& previous) {
  // Defaults for a line without a moment. Frame 0 of the initial `previous` is raised to 1, so a
  // first line without a moment plays in the first frame.
  line.atTime = previous.atTime;
  line.frame = std::max(previous.frame, 1L);
  line.seconds = previous.seconds;
  if (body.empty() || (body[0] != '@' && body[0] != '+')) return;
  const bool relative = body[0] == '+';
  std::size_t end = body.find_first_of(" \t");
  std::string word = body.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  body = end == std::string::npos ? "" : body.substr(end + 1);
  const bool atTime = !word.empty() && word.back() == 's';
  if (atTime) word.pop_back();
  // Frames and seconds cannot be added to each other, so "+3" after "@1.5s" is refused. The first
  // line of a part has no line before it (number 0) and may use either kind.
  if (relative && previous.number > 0 && previous.atTime != atTime)
    throw ParseError{atTime ? "a relative time (+Ns) must follow a line at a time (@Ns)"
                            : "a relative frame (+N) must follow a line at a frame (@N)"};
  line.atTime = atTime;
  if (atTime) {
    float value = number(word);
    if (value < 0) throw ParseError{"times cannot be negative"};
    line.seconds = relative ? previous.seconds + value : value;
  } else {
    int value = wholeNumber(word);
    if (value < 0 || (!relative && value < 1)) throw ParseError{"frames are counted from 1"};
    // After "@12", "+3" gives frame 15; as the first line of a part it gives 0 + 3 = 3.
    line.frame = relative ? previous.frame + value : value;
    // Reached by "+0" on the first line of a part.
    if (line.frame < 1) line.frame = 1;
  }
}

// A '#' at the start or after a space or tab, outside a quoted string, starts a comment, so
// typed text and key names keep theirs.
std::string withoutComment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Skips the character after a backslash, so \" inside a string does not end it.
    if (quoted && c == '\\') ++i;
    else if (c == '"') quoted = !quoted;
    else if (!quoted && c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

// Dropping '\r' as well lets files with Windows line ends parse alike.
std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Included scripts may include others, but not without end.
constexpr int kDeepestInclude = 8;

// Compares the whole first word, so "waiting" does not count as "wait".
bool startsWith(const std::string& body, const char* word) {
  const auto w = splitWords(body);
  return !w.empty() && w[0] == word;
}

}  // namespace

std::unique_ptr<InputScript> InputScript::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  std::optional<std::string> text;
  if (!std::filesystem::exists(status)) errors.push_back(file.string() + ": the input script does not exist");
  else if (std::filesystem::is_directory(status)) errors.push_back(file.string() + ": is a folder, not an input script");
  else if (!(text = readFile(file))) errors.push_back(file.string() + ": the input script cannot be read");
  return text ? parse(*text, file.string(), errors) : nullptr;
}

std::unique_ptr<InputScript> InputScript::parse(const std::string& text, const std::string& fileName,
                                                std::vector<std::string>& errors) {
  return parseNested(text, fileName, errors, 0);
}

std::unique_ptr<InputScript> InputScript::parseNested(const std::string& text, const std::string& fileName,
                                                      std::vector<std::string>& errors, int depth) {
  auto script = std::make_unique<InputScript>();
  script->m_nested = depth > 0;
  script->m_parts.emplace_back();
  // The caller's list may already hold messages, so this script has failed only if the list grows
  // past this size.
  const std::size_t firstError = errors.size();
  bool anyCommand = false;
  Line previous;
  // A fresh Line says frame 1, which would make a leading "+3" land on frame 4.
  previous.frame = 0;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    std::string body = trimmed(withoutComment(raw));
    if (body.empty()) continue;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    try {
      if (startsWith(body, "wait") || startsWith(body, "include")) {
        const auto w = splitWords(body);
        Part part;
        if (w[0] == "wait") {
          if (w.size() != 3 || w[1] != "level") throw ParseError{"expected \"wait level NAME\""};
          part.waitLevel = w[2];
        } else {
          expectWords(w, 2, "include FILE");
          // The top script has depth 0, so scripts down to depth 8 load and an include inside the
          // deepest is refused. This is what stops a script that includes itself.
          if (depth >= kDeepestInclude) throw ParseError{"scripts included too deep (one includes itself?)"};
          // Paths are relative to the folder of the including script, not the working directory.
          const auto file = std::filesystem::path(fileName).parent_path() / w[1];
          const auto included = readFile(file);
          if (!included) throw ParseError{"the included script " + file.string() + " cannot be read"};
          // Mistakes inside the included script go into the same list under its own name; the
          // throw below adds the line that included it.
          part.included = parseNested(*included, file.string(), errors, depth + 1);
          if (!part.included) throw ParseError{"the included script " + file.string() + " has mistakes"};
        }
        script->m_parts.push_back(std::move(part));
        // Moments start over in the new part, so its first line must not build on a line before
        // the wait or include.
        previous = Line{};
        previous.frame = 0;
        anyCommand = true;
        continue;
      }
      Line line;
      line.number = number;
      readMoment(body, line, previous);
      body = trimmed(body);
      if (startsWith(body, "wait") || startsWith(body, "include"))
        throw ParseError{"wait and include start a new part of the script: they take no moment"};
      if (startsWith(body, "quit")) {
        expectWords(splitWords(body), 1, "quit");
        line.quits = true;
      } else {
        line.play = command(body);
      }
      // Copied before the move below empties `line`.
      previous = line;
      script->m_parts.back().lines.push_back(std::move(line));
      anyCommand = true;
    } catch (const ParseError& e) {
      errors.push_back(where + e.message);
    }
  }
  if (errors.size() == firstError && !anyCommand) errors.push_back(fileName + ": the input script has no commands");
  if (errors.size() > firstError) return nullptr;
  // Sized once all lines are in, as playPart indexes `done` alongside `lines`.
  for (Part& part : script->m_parts) part.done.assign(part.lines.size(), false);
  return script;
}

void InputScript::playDue(Input& input, long frame, double realSeconds) {
  while (m_current < m_parts.size() && playPart(m_parts[m_current], input, frame, realSeconds)) ++m_current;
  // Set after the loop, so a part that starts during this call takes the frame before as its
  // origin: starting in frame 50, its origin is 49 and its "@1" lines play at once.
  m_lastFrame = frame;
  m_lastSeconds = realSeconds;
}

bool InputScript::playPart(Part& part, Input& input, long frame, double realSeconds) {
  if (!part.started) {
    if (!part.waitLevel.empty() && engine().levels().activeLevel() != part.waitLevel) return false;
    part.started = true;
    part.originFrame = m_lastFrame;
    part.originSeconds = m_lastSeconds;
  }
  const long partFrame = frame - part.originFrame;
  const double partSeconds = realSeconds - part.originSeconds;
  // The included script and the part's own lines share one origin. After an include that lasts 10
  // frames, a line at "@5" is already due and plays in the frame the include finishes.
  if (part.included) {
    part.included->playDue(input, partFrame, partSeconds);
    if (!part.included->finished()) return false;
  }
  // Goes through all lines, because moments need not rise in file order: "@5" may stand below
  // "@10" and still plays first.
  for (std::size_t i = 0; i < part.lines.size(); ++i) {
    const Line& line = part.lines[i];
    if (part.done[i]) continue;
    bool due = line.atTime ? line.seconds <= partSeconds + kTimeSlack : line.frame <= partFrame;
    if (!due) continue;
    part.done[i] = true;
    ++part.played;
    if (!line.quits) {
      line.play(input);
    } else if (m_nested) {
      // The end of an included script: what follows its include goes on from here.
      m_current = m_parts.size();
      // False keeps playDue from stepping m_current past the end, where the equality test in
      // finished() would fail and the including script would wait forever.
      return false;
    } else {
      engine().requestQuit();
    }
  }
  // A part without lines is done at once, so playDue goes on to the next part in the same frame.
  return part.played == part.lines.size();
}

}  // namespace platform
