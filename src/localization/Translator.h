// Translates every text label under its object (and under the objects tagged "Ads") when the
// level starts and again whenever the language changes; three more labels on demand.
#pragma once

#include <string>
#include <vector>

#include "localization/Localization.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

// Base of the components that translate: the lookup, with the table made ready on creation.
class LocalizationBehaviour : public platform::Component {
 public:
  virtual std::string Translate(const std::string& phrase) { return Localization::Translate(phrase); }
  void onCreate() override { Localization::Init(); }
};

class Translator : public LocalizationBehaviour {
 public:
  // One label of either kind: reading gives the rich label's text, else the plain one's.
  struct TextAdapter {
    platform::Ref<platform::RichTextLabel> textMesh;
    platform::Ref<platform::TextLabel> text;
    std::string get() const;
    void set(const std::string& value) const;
  };

  std::vector<TextAdapter> texts;
  platform::Ref<platform::Label> subtitles;
  platform::Ref<platform::Label> infoMessege;
  platform::Ref<platform::Label> HintText;

  void TranslateAll();
  void TranslateSubtitles() { translateLabel(subtitles.get()); }
  void TranslateInfoMessege() { translateLabel(infoMessege.get()); }
  void TranslateHintText() { translateLabel(HintText.get()); }
  void OnSetLanguage(LanguageType language) { TranslateAll(); }

  void onLevelStart() override;
  void onDestroy() override;

 private:
  void collectLabels(const platform::SceneObject& root);
  void translateLabel(platform::Label* label);
};
