/*
 * Registers `SafeBox` with the members that the code panels share.
 */
#include "puzzles/SafeBox.h"

static const platform::Registration<SafeBox> safeBoxType("SafeBox", [](auto& t) { describeCodePanel(t); });
