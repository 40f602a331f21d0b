// What the classic maniac does differently in each level: how a search starts, what is watched
// while it plays and what happens when it ends, how a chase starts and what it does before the
// pursuit, how a catch ends, and the operations of one level's story. One class per classic
// level; forLevel() is the one place that tells the levels apart by name. A level that is none
// of the four gets these defaults (a search, a chase that opens his door, beatings when asked).
#pragma once

#include <memory>
#include <string>

#include "classic/maniac/ManiacLogic.h"

class ManiacRules {
 public:
  using ClipPtr = ManiacLogic::ClipPtr;
  using InteractiveList = ManiacLogic::InteractiveList;

  static constexpr const char* kLevelA = "Level_A";
  static constexpr const char* kLevelB = "Level_B";
  static constexpr const char* kLevelC = "Level_C";
  static constexpr const char* kLevelD = "Level_D";

  static std::unique_ptr<ManiacRules> forLevel(const std::string& level, ManiacLogic& maniac);

  explicit ManiacRules(ManiacLogic& maniac) : m(maniac) {}
  virtual ~ManiacRules() = default;
  ManiacRules(const ManiacRules&) = delete;
  ManiacRules& operator=(const ManiacRules&) = delete;

  // The alert ended with the player hidden.
  virtual void startEnter(const InteractiveList& skipCheck);
  // Every frame of a search, before its end is looked for.
  virtual void watchSearch() {}
  // The chosen timeline has stopped.
  virtual void searchEnded() { m.commonSearchEnding(); }
  virtual void chaseForPlayer();
  // The chase sequence, once its wait is over and nothing forbids the chase.
  virtual void chaseSequence(ClipPtr line);
  virtual bool catchBeats() const { return m.SmoothPunch; }
  virtual bool gotchaAllowed() const { return true; }
  // The approach of the next alert instead of the default one, or none.
  virtual platform::TimelinePlayer* approachTimeline() const { return nullptr; }
  // Whether CheckClosedDoor stops him at a barricaded door.
  virtual bool stopsAtClosedDoor() const { return false; }
  // Parts of the common ending of a search.
  virtual void returnAfterSearch() { m.RefreshManiac(); }
  virtual void closeDoorAfterSearch() { m.closeDoorAfterSearchAsFront(); }
  // After PlayerManager.Gas() from a timeline.
  virtual void afterGas() {}

  // The compressor episode (Level_B's story); nothing elsewhere.
  virtual void checkCompressorDoor() {}
  virtual void destroyCompressorDoor() {}
  virtual void checkYouNeedToLock() {}
  virtual void checkComeOn() {}

 protected:
  void sayChaseLine(const ClipPtr& line);

  ManiacLogic& m;
};
