/*
 * Gives the beacon dialogs a common layer between their templates, the game services and the text
 * they show. The setters resolve a handle on each call and do nothing when it is empty, so a
 * dialog can fill a template that lacks some pieces. The text helpers turn prefabs, gem amounts
 * and times into what a label shows. The builders create child objects and hand back the component
 * or object, which AddUpgradeContainer stores in the dialog variant for those same setters to use
 * later.
 */
#pragma once

// What the beacon dialogs share: null-safe setters of their template references, the services they
// read, and the pieces their built-in templates are made of.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/TimeFormatUtils.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace ashvale::beacon_dialog {

inline constexpr const char* kGemSprite = "<sprite name=DensIconGem>{0}";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" in "aba" gives "aabaa" and ends.
inline std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// An amount of 25 gives "<sprite name=DensIconGem>25".
inline std::string GemText(std::int32_t gems) {
  return ReplaceAll(kGemSprite, "{0}", std::to_string(gems));
}

// The term goes through the grinding beacon's services, while Missions and CampPower use those of
// FeatureBeacon; both sets must be in place before a dialog calls these helpers.
inline std::string Localise(std::string_view term) {
  return GrindingEventBeacon::Services().localise(term);
}

inline void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

inline void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

inline void SetFill(const platform::Handle<platform::Image>& image, float fill) {
  if (platform::Image* widget = image.Get()) widget->SetFillAmount(fill);
}

inline void SetInteractable(const platform::Handle<platform::Button>& button, bool interactable) {
  if (platform::Button* widget = button.Get()) widget->SetInteractable(interactable);
}

// The service is asked on each call and nothing is kept here, so callers get whichever manager it
// currently returns.
inline BeaconMissionManager& Missions() {
  return FeatureBeacon::Services().missions();
}

inline std::int32_t CampPower() {
  return FeatureBeacon::Services().campDragonPower();
}

inline std::string DisplayName(const std::string& prefab) {
  // Find can return null, and the shared pointer it leads to can be empty too, so both are
  // checked. In either case the prefab's own name is shown.
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(prefab);
  return definition && *definition ? (*definition)->Name() : prefab;
}

// Tells a real name from the fallback, which the result of DisplayName alone does not reveal.
inline bool KnownDefinition(const std::string& prefab) {
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(prefab);
  return definition && *definition;
}

// The time left from now to the end, as the countdowns show it (never below 0 s).
inline std::string TimeLeft(std::int64_t now, std::int64_t end) {
  // With now at 100, an end of 160 leaves 60 s, and an end of 90 gives 0 instead of -10.
  const std::int64_t seconds = end > now ? end - now : 0;
  return TimeFormatUtils::AsTimeRemaining(DateTimeUtils::FromSeconds(static_cast<double>(seconds)));
}

// --- Template pieces

using template_pieces::Bound;
using template_pieces::EngineChild;

inline platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y,
                                  std::string text = {}) {
  // An empty text is not written, so the label keeps the state it was created with.
  auto* label = EngineChild(parent, name, x, y, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
  if (!text.empty()) label->SetText(std::move(text));
  return label;
}

inline platform::Image* Fill(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 300.0f, 30.0f).AddComponent<platform::Image>();
}

// A bare object without an image or label, used as a container and also as a stand-alone piece
// such as an icon or arrow that is only shown or hidden.
inline platform::GameObject& Group(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 600.0f, 200.0f);
}

// The handler is a template argument, so it is fixed at compile time for each button, and only the
// dialog pointer is passed at run time.
template <auto Handler, class D>
platform::Button* ButtonOf(platform::GameObject& parent, const char* name, float x, float y, D* dialog) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 200.0f, 80.0f);
  child.AddComponent<platform::Image>();
  auto* button = child.AddComponent<platform::Button>();
  button->onClick().AddListener(Bound<Handler>(dialog));
  return button;
}

// The upgrade part of a beacon dialog's template at height y under main: the mission and dragon
// power bars, the new-mission icon, the upgrade button and its tutorial arrow (hidden), and the
// max-level container beside it. V is the dialog variant holding those references.
template <class V>
void AddUpgradeContainer(platform::GameObject& main, float y, V* variant) {
  // V must have members of these names and an OnUpgrade handler, or the template does not compile
  // for it.
  platform::GameObject& upgrade = Group(main, "UpgradeContainer", 0.0f, y);
  variant->UpgradeContainer = &upgrade;
  variant->MissionProgressLabel = Label(upgrade, "MissionProgressLabel", -200.0f, 40.0f);
  variant->MissionProgressSlider = Fill(upgrade, "MissionProgressSlider", -200.0f, 0.0f);
  variant->DPProgressLabel = Label(upgrade, "DPProgressLabel", 200.0f, 40.0f);
  variant->DPProgressSlider = Fill(upgrade, "DPProgressSlider", 200.0f, 0.0f);
  variant->NewMissionIcon = &Group(upgrade, "NewMissionIcon", -300.0f, 60.0f);
  // The variant keeps the button's game object, not the Button component, so this reference suits
  // SetShown but not SetInteractable.
  variant->UpgradeButton = &ButtonOf<&V::OnUpgrade>(upgrade, "UpgradeButton", 0.0f, -80.0f, variant)->gameObject();
  variant->UpgradeArrow = &Group(upgrade, "UpgradeArrow", 0.0f, -10.0f);
  // Reached through the handle, so the arrow must be assigned first. It is the one piece hidden
  // here; the other pieces are left as created.
  variant->UpgradeArrow.Get()->SetActive(false);
  // A child of main and not of upgrade, at the same height, so the two containers share a place
  // and can be shown separately.
  variant->MaxLevelContainer = &Group(main, "MaxLevelContainer", 0.0f, y);
}

}  // namespace ashvale::beacon_dialog
