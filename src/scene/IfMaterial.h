// Watches a heater's material: CheckMaterialName(), polled by a timer, fires a hook when the
// heater's "on" material appears and another when it goes, each on the change only.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/render/Renderer.h"

class IfMaterial : public platform::Component {
 public:
  static constexpr const char* kHeaterOnMaterial = "Heater On (Instance)";

  platform::Ref<platform::Renderer> meshRenderer;
  platform::EventHook EventHeater;       // the heater went off
  platform::EventHook EventHeaterClose;  // the heater came on
  std::string currentMaterialName;
  bool isOpened = false;

  void CheckMaterialName();
};
