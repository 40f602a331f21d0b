/*
 * Registers `SafeBoxLevelC` with the members that the code panels share.
 */
#include "puzzles/SafeBoxLevelC.h"

static const platform::Registration<SafeBoxLevelC> safeBoxLevelCType("SafeBoxLevelC",
                                                                    [](auto& t) { describeCodePanel(t); });
