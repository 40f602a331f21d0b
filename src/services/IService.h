// A long-lived service of the newer code, registered in the ServiceLocator under its
// interface: it fetches the services it needs, starts once every service has, and drops
// level-bound state whenever a level is unloaded.
#pragma once

namespace Velmora::ServiceLocator {

class IService {
 public:
  virtual ~IService() = default;
  virtual void InitDeps() = 0;
  virtual void Start() = 0;
  virtual void Clean() = 0;
};

}  // namespace Velmora::ServiceLocator
