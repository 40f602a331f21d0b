/*
 * Stores 1 under kKey whenever a level with this component starts; repeats leave the same value.
 */
#include "scene/FirstStartGame.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

static const platform::Registration<FirstStartGame> firstStartGameType("FirstStartGame", [](auto&) {});

void FirstStartGame::onLevelStart() { platform::engine().preferences().setInt(kKey, 1); }
