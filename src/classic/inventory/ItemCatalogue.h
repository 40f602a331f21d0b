// The classic item catalogue: every packaged template under "Database" whose root carries an
// Item is an item definition. The inventory loads it when created; the data check loads it
// the same way, so a mistake it reports is one a level would meet.
#pragma once

#include <string_view>
#include <vector>

#include "platform/data/LevelLoader.h"

class Item;
namespace platform {
class SceneObject;
}

namespace ItemCatalogue {

inline constexpr std::string_view kFolder = "Database";

// Builds each definition as a child of `holder` (inactive, so none of them runs) and returns
// their Items in path order. A definition whose number is negative, a lock number (19, 39,
// 59, 79) or already another's is left out; one without an icon, a name key or a use is kept.
// Every mistake goes to `errors`, naming the file and the field.
std::vector<Item*> load(platform::SceneObject& holder, std::vector<platform::LoadError>& errors);

}  // namespace ItemCatalogue
