/*
 * Forwards advert requests straight to the installed SDK and brings its answers back through a
 * queue. Reports posted by the SDK are stored under a mutex; deliverReports later takes the whole
 * batch and raises each entry as an event on the calling thread. Service and SDK share ownership
 * of the queue, and installSdk pairs each SDK with a new one.
 */
#include "platform/ads/AdvertService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"

namespace platform {

void AdReportQueue::post(Entry entry) {
  std::lock_guard lock(m_mutex);
  m_entries.push_back(std::move(entry));
}

std::vector<AdReportQueue::Entry> AdReportQueue::takeAll() {
  std::lock_guard lock(m_mutex);
  // The list is swapped out under the lock and handled after it is released, so a handler that
  // makes the SDK report again can post without a deadlock; that report waits for the next call.
  return std::exchange(m_entries, {});
}

void AdvertSdk::reportInitialized() {
  if (m_queue) m_queue->post({.initialized = true});
}

void AdvertSdk::report(AdUnitKind kind, AdReport what, AdReward reward) {
  if (m_queue) m_queue->post({.kind = kind, .report = what, .reward = std::move(reward)});
}

AdvertService::AdvertService(std::unique_ptr<AdvertSdk> sdk, Log& log) : m_log(log) { installSdk(std::move(sdk)); }

AdvertService::~AdvertService() = default;

void AdvertService::installSdk(std::unique_ptr<AdvertSdk> sdk) {
  // Checked before anything changes, so a null SDK throws and leaves the installed one working.
  if (!sdk) throw std::invalid_argument("AdvertService needs an SDK");
  m_queue = std::make_shared<AdReportQueue>();
  m_sdk = std::move(sdk);
  // The link is made only here, so whatever an SDK reports from its own constructor finds no queue
  // and is dropped.
  m_sdk->m_queue = m_queue;
}

void AdvertService::setSdkKey(const std::string& key) { m_sdk->setKey(key); }
void AdvertService::setUnitId(AdUnitKind kind, const std::string& unitId) { m_sdk->setUnitId(kind, unitId); }
void AdvertService::initialize() { m_sdk->initialize(); }
void AdvertService::load(AdUnitKind kind) { m_sdk->load(kind); }
bool AdvertService::isReady(AdUnitKind kind) const { return m_sdk->isReady(kind); }
void AdvertService::show(AdUnitKind kind) { m_sdk->show(kind); }

void AdvertService::deliverReports() {
  for (const auto& entry : m_queue->takeAll()) {
    try {
      raise(entry);
    } catch (const std::exception& e) {
      m_log.error(std::string("Advert callback failed: ") + e.what());
    }
  }
}

void AdvertService::raise(const AdReportQueue::Entry& entry) {
  if (entry.initialized) return initialized.raise();
  AdUnitCallbacks& c = callbacks(entry.kind);
  switch (entry.report) {
    case AdReport::Loaded: return c.loaded.raise(entry.kind);
    case AdReport::LoadFailed: return c.loadFailed.raise(entry.kind);
    case AdReport::Displayed: return c.displayed.raise(entry.kind);
    case AdReport::Clicked: return c.clicked.raise(entry.kind);
    case AdReport::RevenuePaid: return c.revenuePaid.raise(entry.kind);
    case AdReport::Hidden: return c.hidden.raise(entry.kind);
    case AdReport::DisplayFailed: return c.displayFailed.raise(entry.kind);
    case AdReport::RewardReceived: return c.rewardReceived.raise(entry.kind, entry.reward);
  }
}

}  // namespace platform
