// The windowed front end: window, drawing and sound around the same game loop.
#pragma once

#include "app/CommandLine.h"
#include "platform/input/Key.h"

namespace app {

inline constexpr platform::Key kFrameRateKey = platform::Key::F3;
inline constexpr platform::Key kFullscreenKey = platform::Key::F11;

int runWindowed(const CommandLine& cl);

}  // namespace app
