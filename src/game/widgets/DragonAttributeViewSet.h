#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"

#include "game/creatures/DragonBreed.h"
#include "game/widgets/DragonAttributeView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class MatchObjectDefinition;
class StateSwitch;

// Whether the dragon missions are on, as the attribute badges ask it: the one of the game context in
// use, else the process one (which the game's root adopts). A new one has nobody answering: off.
struct DragonAttributeMissionsSwitch {
  DragonAttributeMissionsSwitch() = default;
  explicit DragonAttributeMissionsSwitch(std::function<bool()> enabled) : featureEnabled(std::move(enabled)) {}

  std::function<bool()> featureEnabled;
};

// The row of dragon attribute badges of one breed, wherever a dragon, an egg or a nest is shown, in
// both UI generations. The general layout has one badge per attribute position; a set in an
// older-toolkit screen (IsNGUI) has a separate layout for exactly two attributes, chosen through
// NumAttributesStateSwitch ("Two" or "OneOrThree"). The set hides itself while the dragon missions
// are off: the missions answer whether they are on (InstallFeatureEnabled); until they do, they are
// off.
class DragonAttributeViewSet final : public platform::Component {
 public:
  using Attributes = std::vector<DragonMissionDragonAttribute>;
  static constexpr int kGeneralBadges = 3;

  // Installs on the switch in use.
  static void InstallFeatureEnabled(std::function<bool()> featureEnabled);
  static bool FeatureEnabled();

  DragonAttributeViewSet() : platform::Component(platform::Ticks::None) {}

  // A set on the object with its badges: the general layout ("Attributes", kGeneralBadges badges)
  // and, in the older toolkit, the two-badge layout ("TwoAttributes"), with the layout switch.
  static DragonAttributeViewSet* AddTo(platform::GameObject& object, AttributeBadgeToolkit toolkit);

  // Shows the attributes in the layouts; the set's own visibility is not touched.
  void Render(const Attributes& attributes);
  // Shown and rendered while the missions are on and the attributes are present and not empty;
  // hidden otherwise.
  void TryRenderDragonAttributes(const Attributes* attributes);
  // The attributes of a dragon's or an egg's breed (a nest showing what it hatches); hidden while
  // the missions are off, for no definition, or for one without a breed.
  void TryRenderMatchObjectDragonAttributes(const MatchObjectDefinition* definition);
  void TryRenderMatchObjectDragonAttributes(const MatchObjectDefinition& definition) {
    TryRenderMatchObjectDragonAttributes(&definition);
  }

  // The attributes the set shows now: what was rendered last, none while the set is hidden.
  Attributes RenderedAttributes() const;

  std::vector<platform::Handle<DragonAttributeView>> DragonAttributeViews;
  bool IsNGUI = false;
  std::vector<platform::Handle<DragonAttributeView>> DragonAttributeViewsTwoAttributes;
  platform::Handle<StateSwitch> NumAttributesStateSwitch;

 private:
  void Hide();
  void ShowAndRender(const Attributes& attributes);

  Attributes m_rendered;
};

}  // namespace ashvale
