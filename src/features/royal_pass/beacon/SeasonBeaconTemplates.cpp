/*
 * Registers every template the season beacon needs: the board object itself, its upgrade bonus,
 * and, through the calls at the end, the upgrade screen, the entry dialogs and the floating step
 * text. A builder adds the components and child objects, then stores them in the fields the
 * runtime classes read. Names already registered are skipped, so the function can be called again
 * on the same engine.
 */
#include "features/royal_pass/beacon/SeasonBeaconTemplates.h"

#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/royal_pass/beacon/SeasonBeacon.h"
#include "features/royal_pass/beacon/SeasonBeaconEntryDialogs.h"
#include "features/royal_pass/beacon/SeasonBeaconFeedback.h"
#include "features/royal_pass/beacon/SeasonBeaconUpgrade.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// Local offsets from the beacon. The arrow sits one unit above the tooltip (3.2 against 2.2), so
// the two do not share a spot when both are shown.
constexpr platform::Vector3 kToolTipOffset{0.0f, 2.2f, -0.5f};
constexpr platform::Vector3 kArrowOffset{0.0f, 3.2f, -0.5f};

// Makes a named child under the parent. Pass false for parts that must stay hidden until some
// later step turns them on.
platform::GameObject& Part(platform::GameObject& parent, const char* name, bool shown = true) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->SetActive(shown);
  return *child;
}

}  // namespace

void RegisterSeasonBeaconTemplates(platform::Engine& engine, PlayedBoard board) {
  if (!engine.HasTemplate(SeasonBeacon::k_templateName)) {
    engine.RegisterTemplate(SeasonBeacon::k_templateName, [](platform::GameObject& go) {
      // The drawn object comes first because the tooltip is given a link to it further down.
      auto* drawn = go.AddComponent<DrawnObject>();
      // The definition is looked up under the template's own name. If it is absent or null, the
      // beacon is still built, just without a definition.
      if (const auto* definition = MatchObjectDefinition::Definitions.Find(SeasonBeacon::k_templateName);
          definition && *definition)
        drawn->SetDefinition(*definition);
      go.AddComponent<platform::BoxCollider2D>();
      auto* beacon = go.AddComponent<SeasonBeacon>();
      beacon->_lockedParent = &Part(go, "Locked");
      beacon->_unlockedParent = &Part(go, "Unlocked");
      beacon->_activityVfx = &Part(go, "ActivityVfx", false);
      platform::GameObject& arrow = Part(go, "TapArrow", false);
      arrow.transform().SetLocalPosition(kArrowOffset);
      beacon->_tapArrow = &arrow;
      // The tooltip floats above the beacon; hidden until the start step shows it.
      platform::GameObject& tip = Part(go, "SeasonBeaconToolTip", false);
      tip.transform().SetLocalPosition(kToolTipOffset);
      auto* toolTip = tip.AddComponent<SeasonBeaconToolTip>();
      // The four names are the whole set of states this switch is built with; code that plays
      // another one needs it added here.
      toolTip->_notification =
          template_pieces::EngineStateSwitch(tip, "Notification", {"None", "Attention", "Counter", "Ready"});
      toolTip->_notificationText = template_pieces::EngineLabel(tip, "NotificationText", 0.5f, 0.5f);
      toolTip->_icon = Part(tip, "Icon").AddComponent<platform::Image>();
      toolTip->_item = Part(tip, "Item").AddComponent<platform::Image>();
      // These effect and badge parts start hidden, unlike the icon and item images above, which
      // are made active.
      toolTip->_vavu = &Part(tip, "Vavu", false);
      toolTip->_requestReadyFx = &Part(tip, "RequestReadyFx", false);
      toolTip->_glow = &Part(tip, "Glow", false);
      toolTip->_specialRequestIcon = &Part(tip, "SpecialRequestIcon", false);
      // Ties the tooltip to the drawn object on the same beacon, and the next line gives the
      // beacon its tooltip, so each can reach the other's side.
      toolTip->_beaconObject = drawn;
      beacon->_toolTip = toolTip;
    });
  }
  if (!engine.HasTemplate(SeasonBeaconUpgradeBonus::kTemplate)) {
    engine.RegisterTemplate(SeasonBeaconUpgradeBonus::kTemplate, [](platform::GameObject& go) {
      go.AddComponent<platform::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
      auto* bonus = go.AddComponent<SeasonBeaconUpgradeBonus>();
      bonus->_visual = Part(go, "Visual").AddComponent<platform::Image>();
      bonus->_label = template_pieces::EngineLabel(go, "Label", 0.0f, -120.0f);
    });
  }
  // The board is moved because this is its last use here; a later call that needs it would have to
  // come before this line.
  RegisterSeasonBeaconUpgradeTemplates(engine, std::move(board));
  RegisterSeasonBeaconEntryTemplates(engine);
  SeasonBeaconFeedbackManager::RegisterTemplate(engine);
}

}  // namespace ashvale
