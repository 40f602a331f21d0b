/*
 * Registers `LockBox` with the members that the code panels share.
 */
#include "puzzles/LockBox.h"

static const platform::Registration<LockBox> lockBoxType("LockBox", [](auto& t) { describeCodePanel(t); });
