/*
 * Registers a component whose saveable fields cover the number kinds, a flag, a character and a
 * vector, so that one save and load exercises them together. Its operations act on the whole level
 * through the save service, not on this object alone.
 */
#include "saving/SaveTest.h"

#include "saving/ISaveSystem.h"

namespace Grimhold::SavingSystem {

void SaveTest::describe(platform::TypeBuilder<SaveTest>& t) {
  t.base<SaveableMonobehaviour>();
  // The save walk sees registered fields only, so a new member needs a line here.
  t.field("floatValue", &SaveTest::floatValue);
  t.field("doubleValue", &SaveTest::doubleValue);
  t.field("intValue", &SaveTest::intValue);
  t.field("uintValue", &SaveTest::uintValue);
  t.field("longValue", &SaveTest::longValue);
  t.field("ulongValue", &SaveTest::ulongValue);
  t.field("boolValue", &SaveTest::boolValue);
  t.field("charValue", &SaveTest::charValue);
  t.field("vectorValue", &SaveTest::vectorValue);
  t.operation("Save", &SaveTest::Save);
  t.operation("Load", &SaveTest::Load);
}

static const platform::Registration<SaveTest> saveTestType("Grimhold.SavingSystem.SaveTest");

void SaveTest::Save() {
  if (ISaveSystem* s = saveService("SaveTest.Save")) s->Save();
}

void SaveTest::Load() {
  if (ISaveSystem* s = saveService("SaveTest.Load")) s->Load();
}

}  // namespace Grimhold::SavingSystem
