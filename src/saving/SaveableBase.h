// The common body of every saveable value: its GUID (set in the level data), its current
// value, whether it takes part, whether the save system has loaded it, the hooks around
// saving and loading, and the conversion to and from its stored form.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "saving/ISaveable.h"
#include "saving/StoredForm.h"

namespace Grimhold::SavingSystem::Data {

template <class T, class Form = StoredForm<T>>
class SaveableBase : public ISaveable {
 public:
  using ValueType = T;

  platform::Event<> OnBeforeDataSaved;
  platform::Event<> OnAfterDataSaved;
  platform::Event<const T&> OnDataLoaded;

  std::string Guid;
  T Value{};
  bool IsSave = true;

  bool IsLoaded() const override { return m_isLoaded; }
  void SetIsLoaded(bool loaded) override { m_isLoaded = loaded; }

  // Before-save subscribers refresh Value from live state just in time.
  nrbf::Value Save() override {
    OnBeforeDataSaved.raise();
    nrbf::Value stored = SaveData();
    OnAfterDataSaved.raise();
    return stored;
  }

  std::string Load(const nrbf::Value& stored) override {
    T loaded{};
    if (std::string error = LoadData(stored, loaded); !error.empty()) return error;
    Value = std::move(loaded);
    OnDataLoaded.raise(Value);
    return {};
  }

  virtual std::string LoadData(const nrbf::Value& stored, T& out) const { return Form::load(stored, out); }
  virtual nrbf::Value SaveData() const { return Form::save(Value); }

  operator const T&() const { return Value; }

 private:
  bool m_isLoaded = false;
};

}  // namespace Grimhold::SavingSystem::Data
