// Sound output through OpenAL Soft: one device source per voice, one buffer per clip.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace platform {

class Log;

// The named device, or the default one when `deviceName` is empty; null when none opens.
// `deviceDescription` receives the name of the device that opened.
std::unique_ptr<AudioOutput> openOpenAlOutput(const std::string& deviceName, Log& log, std::string& deviceDescription);

}  // namespace platform
