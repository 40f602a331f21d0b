// A plain text label: its text is drawn exactly as written.
#pragma once

#include "platform/ui/Label.h"

namespace platform {

class TextLabel : public Label {};

}  // namespace platform
