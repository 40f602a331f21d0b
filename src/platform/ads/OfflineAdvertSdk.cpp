/*
 * Finishes start-up at once by queuing the report, with no network to wait for.
 */
#include "platform/ads/OfflineAdvertSdk.h"

#include "platform/core/Log.h"

namespace platform {

void OfflineAdvertSdk::initialize() {
  m_log.info("Adverts: this build has no advert network; only house adverts are shown");
  reportInitialized();
}

}  // namespace platform
