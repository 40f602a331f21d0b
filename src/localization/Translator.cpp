/*
 * Gathers the labels under its own object and under the objects tagged "Ads" at level start, then
 * rewrites their texts through Translate. The text a label shows is itself the phrase looked up,
 * with no key kept beside it, so after a language switch the lookup starts from the previous
 * language's text. The subscription to the language event made in onLevelStart is undone in
 * onDestroy.
 */
#include "localization/Translator.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using platform::Label;
using platform::RichTextLabel;
using platform::TextLabel;

static const platform::Registration<Translator::TextAdapter> textAdapterType("Translator.TextAdapter", [](auto& t) {
  t.field("textMesh", &Translator::TextAdapter::textMesh);
  t.field("text", &Translator::TextAdapter::text);
});

static const platform::Registration<Translator> translatorType("Translator", [](auto& t) {
  // Declares the label texts under this object phrase keys, since they are what TranslateAll looks
  // up.
  t.template textsUnderItAreKeysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("subtitles", &Translator::subtitles);
  t.field("infoMessege", &Translator::infoMessege);
  t.field("HintText", &Translator::HintText);
  t.operation("TranslateAll", &Translator::TranslateAll);
  t.operation("TranslateSubtitles", &Translator::TranslateSubtitles);
  t.operation("TranslateInfoMessege", &Translator::TranslateInfoMessege);
  t.operation("TranslateHintText", &Translator::TranslateHintText);
});

namespace {
constexpr const char* kAdsTag = "Ads";
}  // namespace

// collectLabels fills one of the two references and leaves the other empty; were both set,
// textMesh would be the one read, while set writes to both.
std::string Translator::TextAdapter::get() const {
  if (textMesh) return textMesh->text;
  return text ? text->text : std::string();
}

void Translator::TextAdapter::set(const std::string& value) const {
  if (textMesh) textMesh->setText(value);
  if (text) text->setText(value);
}

void Translator::collectLabels(const platform::SceneObject& root) {
  for (RichTextLabel* label : root.getComponentsInChildren<RichTextLabel>(true)) texts.push_back({label, {}});
  for (TextLabel* label : root.getComponentsInChildren<TextLabel>(true)) texts.push_back({{}, label});
}

void Translator::onLevelStart() {
  // collectLabels only appends, so without this a second start would list the labels twice.
  texts.clear();
  collectLabels(object());
  for (platform::SceneObject* ads : platform::engine().scene().findAllWithTag(kAdsTag)) collectLabels(*ads);
  Localization::OnLangaugeSet().subscribe(this, &Translator::OnSetLanguage);
  // The event comes only with a change of language, so labels of a newly started level need this
  // first pass.
  TranslateAll();
}

// The event is static and outlives this component, so a subscription left behind would refer to a
// destroyed object.
void Translator::onDestroy() { Localization::OnLangaugeSet().unsubscribe(this, &Translator::OnSetLanguage); }

void Translator::TranslateAll() {
  // Empty labels are skipped, so a text that is filled in later stays untouched until then.
  for (const TextAdapter& adapter : texts)
    if (std::string current = adapter.get(); !current.empty()) adapter.set(Translate(current));
}

void Translator::translateLabel(Label* label) {
  if (label && !label->text.empty()) label->setText(Translate(label->text));
}
