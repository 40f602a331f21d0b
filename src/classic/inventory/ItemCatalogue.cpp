#include "classic/inventory/ItemCatalogue.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "classic/inventory/Item.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/DataCheck.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"

using platform::LoadError;
using platform::SceneObject;

namespace {

// Numbers the levels keep undefined: an object requiring one refuses every item until code
// clears its requirement.
constexpr int kLockNumbers[] = {19, 39, 59, 79};

bool isLockNumber(int id) {
  return std::find(std::begin(kLockNumbers), std::end(kLockNumbers), id) != std::end(kLockNumbers);
}

// Where each number was first defined, so a second definition can name the first.
using Owners = std::map<int, std::string>;

// Whether the definition joins the catalogue; its mistakes go to `errors` either way.
bool admit(const Item& item, const std::string& file, Owners& owners, std::vector<LoadError>& errors) {
  const std::string object = item.object().path();  // as the loader names it
  auto mistake = [&](const char* field, const std::string& message) {
    errors.push_back({file, object, std::string("Item.") + field, message});
  };
  if (!item.Icon) mistake("Icon", "an item needs an icon (a sprite resource path)");
  if (item.ItemName.empty()) mistake("ItemName", "an item needs the phrase key of its name");
  if (item.QuantityUse == 0) mistake("QuantityUse", "an item can be used at least once");
  if (item.ID < 0) {
    mistake("ID", "item number " + std::to_string(item.ID) + " is negative; -1 marks a free cell");
    return false;
  }
  if (isLockNumber(item.ID)) {
    mistake("ID", "item number " + std::to_string(item.ID) + " is kept free as a lock that no item opens");
    return false;
  }
  auto [owner, isNew] = owners.emplace(item.ID, file);
  if (!isNew) mistake("ID", "item number " + std::to_string(item.ID) + " is already defined in " + owner->second);
  return isNew;
}

// The catalogue as `grimhold --check` sees it, built under a holder that goes again at once.
const platform::DataCheck catalogueCheck("classic item catalogue", [](std::vector<LoadError>& errors) {
  platform::Scene& scene = platform::engine().scene();
  SceneObject& holder = scene.createObject("Database");
  holder.setActive(false);
  ItemCatalogue::load(holder, errors);
  scene.destroy(holder);
});

}  // namespace

std::vector<Item*> ItemCatalogue::load(SceneObject& holder, std::vector<LoadError>& errors) {
  platform::Engine& engine = platform::engine();
  platform::Resources& resources = engine.resources();
  std::vector<Item*> items;
  Owners owners;
  for (const std::string& path : resources.listAll(kFolder)) {
    auto file = resources.locate(path, {".json"});
    if (!file) continue;  // not a template
    SceneObject* root = engine.levels().loader().buildTemplateFile(*file, &holder, errors);
    if (!root) continue;
    engine.scene().activate(*root);
    Item* item = root->getComponent<Item>();
    // Templates of the newer inventory share the folder and carry no classic Item.
    if (item && admit(*item, file->string(), owners, errors)) items.push_back(item);
    else engine.scene().destroy(*root);
  }
  return items;
}
