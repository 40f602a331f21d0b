// A link button's addresses, one per platform build; the one in use opens in the system
// browser. The addresses are level data, so no other address can be opened through it.
#pragma once

#include <string>

#include "platform/core/Component.h"

class LinkURL : public platform::Component {
 public:
  std::string androidULR;
  std::string desktopULR;
  std::string iosULR;
  std::string nURL;

  void OpenUrl();

  void onLevelStart() override { nURL = androidULR; }
};
