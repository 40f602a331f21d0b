// Full-screen adverts through a mediation SDK: its key and start-up, and for each unit kind
// (interstitial, rewarded) load, ready and show, with the SDK's callbacks as events. An SDK
// may report from any thread; its reports wait in a queue and are raised on the main thread
// at the end of the frame (`deliverReports`), so handlers never run beside the game.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class Log;

enum class AdUnitKind { Interstitial, Rewarded };
inline constexpr std::size_t kAdUnitKindCount = 2;

struct AdReward {
  std::string label;
  int amount = 0;
};

// What an SDK tells about a unit. Interstitials report neither revenue nor rewards.
enum class AdReport { Loaded, LoadFailed, Displayed, Clicked, RevenuePaid, Hidden, DisplayFailed, RewardReceived };

// The callbacks of one unit kind; each handler is told the kind, so one handler serves both.
struct AdUnitCallbacks {
  Event<AdUnitKind> loaded;
  Event<AdUnitKind> loadFailed;
  Event<AdUnitKind> displayed;
  Event<AdUnitKind> clicked;
  Event<AdUnitKind> revenuePaid;
  Event<AdUnitKind> hidden;
  Event<AdUnitKind> displayFailed;
  Event<AdUnitKind, AdReward> rewardReceived;
};

// The inbox between an SDK's threads and the main thread.
class AdReportQueue {
 public:
  struct Entry {
    bool initialized = false;  // the SDK finished starting (kind and report unused)
    AdUnitKind kind = AdUnitKind::Interstitial;
    AdReport report = AdReport::Loaded;
    AdReward reward;
  };

  void post(Entry entry);
  std::vector<Entry> takeAll();

 private:
  std::mutex m_mutex;
  std::vector<Entry> m_entries;
};

// A mediation SDK. The service calls it on the main thread; it reports through the protected
// calls, from whichever thread it likes.
class AdvertSdk {
 public:
  virtual ~AdvertSdk() = default;
  virtual void setKey(const std::string& key) = 0;
  virtual void setUnitId(AdUnitKind kind, const std::string& unitId) = 0;
  virtual void initialize() = 0;
  virtual void load(AdUnitKind kind) = 0;
  virtual bool isReady(AdUnitKind kind) const = 0;
  virtual void show(AdUnitKind kind) = 0;

 protected:
  void reportInitialized();
  void report(AdUnitKind kind, AdReport what, AdReward reward = {});

 private:
  friend class AdvertService;
  std::shared_ptr<AdReportQueue> m_queue;  // shared: a late report of a replaced SDK lands harmlessly
};

class AdvertService {
 public:
  AdvertService(std::unique_ptr<AdvertSdk> sdk, Log& log);
  ~AdvertService();
  AdvertService(const AdvertService&) = delete;
  AdvertService& operator=(const AdvertService&) = delete;

  // Replaces the SDK (tests install a scripted one); the old one's undelivered reports are dropped.
  void installSdk(std::unique_ptr<AdvertSdk> sdk);

  void setSdkKey(const std::string& key);
  void setUnitId(AdUnitKind kind, const std::string& unitId);
  // Starts the SDK; `initialized` is raised once it has started.
  void initialize();
  void load(AdUnitKind kind);
  bool isReady(AdUnitKind kind) const;
  void show(AdUnitKind kind);

  Event<> initialized;
  AdUnitCallbacks& callbacks(AdUnitKind kind) { return m_callbacks[static_cast<std::size_t>(kind)]; }

  // Main thread: raises every report queued since the last call, in the order they came. A
  // handler's exception is logged and the rest are still delivered.
  void deliverReports();

 private:
  void raise(const AdReportQueue::Entry& entry);

  Log& m_log;
  std::shared_ptr<AdReportQueue> m_queue;
  std::unique_ptr<AdvertSdk> m_sdk;
  std::array<AdUnitCallbacks, kAdUnitKindCount> m_callbacks;
};

}  // namespace platform
