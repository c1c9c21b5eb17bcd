/*
 * Fills in and adapts the compliance panels: phrases come from Translator and go to labels and
 * button captions, a custom font is applied when the translator needs one, and body labels are set
 * to grow downwards. The helpers that take a label, button or image accept null and then do
 * nothing, so a panel may lack a part.
 */
#include "services/compliance/ui/ComplianceDialog.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "services/compliance/Translator.h"

namespace ashvale {
namespace {

constexpr const char* kLogoResource = "GDPRAssets/logo";

}  // namespace

// The true answer lets the controller's HideDialog go on to raise OnHide and show the next queued
// dialog; an override that returns false keeps the panel current.
bool ComplianceDialog::RequestHide() {
  gameObject().SetActive(false);
  return true;
}

platform::TextLabel* ComplianceDialog::CaptionOf(platform::Button* button) {
  if (!button) return nullptr;
  // Looks at direct children only and takes the first label, so a label nested deeper is not
  // found.
  for (platform::Transform* child : button->transform().children())
    if (auto* label = child->gameObject().GetComponent<platform::TextLabel>()) return label;
  return nullptr;
}

void ComplianceDialog::ApplyCustomFont(std::initializer_list<platform::TextLabel*> labels) {
  Translator& translator = Translator::Instance();
  if (!translator.NeedsCustomFont()) return;
  const std::optional<ComplianceFontAsset> font = translator.GetCustomFontAsset();
  if (!font) return;
  for (platform::TextLabel* label : labels)
    if (label) {
      // Reuses a font component already on the object, so repeated calls do not stack up a second
      // one.
      auto* shown = label->gameObject().GetComponent<platform::TextFont>();
      if (!shown) shown = label->gameObject().AddComponent<platform::TextFont>();
      shown->SetFont(font->resourceKey);
    }
}

std::string ComplianceDialog::PhraseOf(const std::string& key) {
  return Translator::Instance().GetPhrase(key);
}

std::string ComplianceDialog::PhraseOf(const std::string& key, const std::vector<std::string>& arguments) {
  return Translator::Instance().GetPhrase(key, arguments);
}

void ComplianceDialog::ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void ComplianceDialog::SetText(platform::TextLabel* label, const std::string& text) {
  if (label) label->SetText(text);
}

void ComplianceDialog::SetCaption(platform::Button* button, const std::string& text) {
  SetText(CaptionOf(button), text);
}

void ComplianceDialog::FitHeightDownwards(platform::TextLabel* label) {
  if (!label) return;
  platform::GameObject& object = label->gameObject();
  auto* fitter = object.GetComponent<platform::ContentSizeFitter>();
  // A label already fitted keeps its anchors and pivot, so calling this at each showing is
  // harmless.
  if (fitter && fitter->verticalFit == platform::ContentSizeFitter::FitMode::PreferredSize) return;
  if (!fitter) fitter = object.AddComponent<platform::ContentSizeFitter>();
  fitter->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  if (platform::RectTransform* rect = label->rectTransform()) {
    rect->SetAnchorMin({rect->anchorMin().x, 1.0f});
    rect->SetAnchorMax({rect->anchorMax().x, 1.0f});
    // With the pivot at the top, a change of height moves only the bottom edge.
    rect->SetPivot({rect->pivot().x, 1.0f});
  }
}

void ComplianceDialog::ShowLogo(platform::Image* logo) const {
  if (!logo || !engine().resources().Exists(kLogoResource)) return;
  logo->SetSprite(kLogoResource);
}

}  // namespace ashvale
