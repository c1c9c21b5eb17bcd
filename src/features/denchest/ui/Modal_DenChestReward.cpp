/*
 * Shows what the normal and the premium opening of a den chest give and carries out the one the
 * player picks. ShowForChest builds a definition with the level and a handle to the chest, and the
 * popup manager brings up the dialog, whose InitFromDefinition runs Setup to fill texts and icons.
 * Both open buttons lead to Open, which looks up the contents, takes the gems for a premium
 * opening, drops the orb, removes the chest and saves, in that order. The current definition is
 * static, so Setup and Chest read it from there and not from an argument.
 */
#include "features/denchest/ui/Modal_DenChestReward.h"

#include "backend/dens/QVDenUtils.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QuorHandler.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/denchest/game/DenChestRewardSystem.h"
#include "game/Game.h"
#include "game/GameCustomCallServices.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Looked up on each use; the callers handle a missing system as missing contents.
DenChestRewardSystem* Rewards() {
  return QuorHandler::GetSystem<DenChestRewardSystem>();
}

// An empty or unknown template name comes back unchanged, so the label shows the raw name rather
// than failing.
std::string DisplayNameOf(const std::string& templateName) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (templateName.empty() || !MatchObjectDefinition::Definitions.TryGetValue(templateName, definition) || !definition)
    return templateName;
  return definition->Name();
}

// A count of 3 reads "x3"; zero is written out as "x0".
std::string Count(std::int32_t count) {
  return "x" + std::to_string(count);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* shown = label.Get()) shown->SetText(text);
}

// An icon of a template, 120 by 120 at (x, y) of the parent.
Component_UGUI_DrawnObjectIcon* Icon(platform::GameObject& parent, const char* name, float x, float y) {
  return template_pieces::EngineChild(parent, name, x, y, 120.0f, 120.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
}

// Only the first match is replaced: "{0} and {0}" with "2" gives "2 and {0}". A text without the
// mark is returned as it is.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

Modal_DenChestReward::DenChestRewardDefiniton::DenChestRewardDefiniton(std::int32_t level, DrawnObject* chest)
    : ModalDialogDefinition(kTemplateName), DenChestLevel(level), OwnerChestObject(chest) {}

// Replaces the shared definition that Setup and Chest read, so a chest's definition has to be made
// here for the dialog to know its level and object.
std::shared_ptr<Modal_DenChestReward::DenChestRewardDefiniton> Modal_DenChestReward::GetDenChestRewardDefinition(
    std::int32_t level, DrawnObject* chest) {
  _denChestRewardDefiniton = std::make_shared<DenChestRewardDefiniton>(level, chest);
  return _denChestRewardDefiniton;
}

void Modal_DenChestReward::ShowForChest(DrawnObject& chest) {
  const MatchObjectDefinition* definition = chest.Definition();
  // A chest without a definition gets level 0; Setup and Open then rely on the reward system
  // having an entry for that level.
  const std::int32_t level = definition ? definition->ChainPosition : 0;
  PopupManager::Show(GetDenChestRewardDefinition(level, &chest), PopupAdditionMode::STACK);
}

void Modal_DenChestReward::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  Setup();
}

// Null when no definition was made or the handle no longer yields the chest, so callers must check
// it.
DrawnObject* Modal_DenChestReward::Chest() const {
  return _denChestRewardDefiniton ? _denChestRewardDefiniton->OwnerChestObject.Get() : nullptr;
}

void Modal_DenChestReward::Setup() {
  // Kept in the dialog because SetImages and Open look up prefabs and contents by the same level.
  m_level = _denChestRewardDefiniton ? _denChestRewardDefiniton->DenChestLevel : 0;
  DenChestRewardSystem* rewards = Rewards();
  const QVDenChestContent* normal = rewards ? rewards->Entry(m_level, false) : nullptr;
  const QVDenChestContent* premium = rewards ? rewards->Entry(m_level, true) : nullptr;
  // Both entries are needed, as the dialog shows the two openings side by side. If either is
  // missing, no text or icon is touched; Open does its own lookup and refuses a missing entry.
  if (!normal || !premium) {
    platform::EngineLog::LogError("[DEN CHEST] The reward dialog has no contents for chest level " +
                                  std::to_string(m_level));
    return;
  }
  SetTexts(*normal, *premium);
  SetImages(*normal, *premium);
}

void Modal_DenChestReward::SetImages(const QVDenChestContent& normal, const QVDenChestContent& premium) {
  const auto show = [](const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon, const std::string& prefab) {
    Component_UGUI_DrawnObjectIcon* shown = icon.Get();
    // An empty prefab name returns before the unload, so the icon keeps what it had.
    if (!shown || prefab.empty()) return;
    // The icon's earlier content goes first, so that a repeated Setup does not build on top of it.
    shown->Unload();
    (void)shown->CreateLayeredObject(prefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                     Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  };
  // The chest pictures follow from the level alone, while the reward pictures come from the
  // entries.
  show(_normalChestIcon, QVDenUtils::GetDenChestPrefabName(m_level, false));
  show(_premiumChestIcon, QVDenUtils::GetDenChestPrefabName(m_level, true));
  show(_normalRewardIcon, normal.RewardPrefabName);
  show(_premiumRewardIcon, premium.RewardPrefabName);
}

void Modal_DenChestReward::SetTexts(const QVDenChestContent& normal, const QVDenChestContent& premium) {
  // With VALUE_FACTOR at 2, a text like "{0}x value" would read "2x value".
  SetText(_valueIndicatorText,
          ReplaceFirst(ScriptLocalization::Get("Script/ValueMultiple"), "{0}", std::to_string(VALUE_FACTOR)));
  SetText(_normalRewardName, DisplayNameOf(normal.RewardPrefabName));
  SetText(_premiumRewardName, DisplayNameOf(premium.RewardPrefabName));
  SetText(_premiumGemCostText, QVDenUtils::GetGemCostText(premium.GemCost));
  SetText(_normalRewardCount, Count(normal.RewardAmount));
  SetText(_normalEggCount, Count(normal.RandomPremiumEggCount));
  SetText(_normalItemCount, Count(normal.RandomChainItemCount));
  SetText(_premiumRewardCount, Count(premium.RewardAmount));
  SetText(_premiumEggCount, Count(premium.RandomPremiumEggCount));
  SetText(_premiumItemCount, Count(premium.RandomChainItemCount));
}

void Modal_DenChestReward::OnOpenNormal() {
  Open(Opening::Normal);
}

void Modal_DenChestReward::OnOpenPremium() {
  Open(Opening::Premium);
}

// Every check and the payment come before the first lasting change to the chest. The chest is
// removed only once an orb exists, so a failed opening leaves it in place.
void Modal_DenChestReward::Open(Opening opening) {
  DenChestRewardSystem* rewards = Rewards();
  DrawnObject* chest = Chest();
  const bool premium = opening == Opening::Premium;
  const QVDenChestContent* entry = rewards ? rewards->Entry(m_level, premium) : nullptr;
  if (!chest || !entry) {
    // The chest is gone or its level has no contents: nothing is charged or dropped.
    platform::EngineLog::LogError("[DEN CHEST] The den chest of level " + std::to_string(m_level) +
                                  " cannot be opened");
    Hide();
    return;
  }
  // Copied once, so the same amount is checked, charged, given back on failure and reported in the
  // event. A normal opening skips all of those steps, whatever cost its entry holds.
  const std::int32_t cost = entry->GemCost;
  if (premium) {
    // Too few gems brings up the notice for that and leaves the dialog open, with nothing charged
    // and the chest untouched.
    if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
      Currencies::ShowNotEnoughPremiumCurrency(false);
      return;
    }
    // The gems go before the loot comes: a refused charge drops nothing.
    if (!Currencies::Charge(CurrencyID::Premium, cost).charged) {
      // The dialog stays open here as well, so the player can try again or choose the normal
      // opening.
      platform::EngineLog::LogError("[DEN CHEST] The charge of " + std::to_string(cost) + " gems was refused");
      return;
    }
    TestKillPoint::Reach("den_chest.charged");
  }
  const MatchObjectDefinition* definition = chest->Definition();
  const std::string chestId = definition ? definition->PrefabName : std::string();
  // The orb takes its position and cell from the chest, so this has to run while the chest still
  // exists.
  DrawnObject* orb = rewards->SpawnDenChestContents(chestId, m_level, premium, {chest->X(), chest->Y(), chest->Z()},
                                                    chest->GetMetaCell());
  if (!orb) {
    // No orb: the gems come back, so the player never pays for nothing.
    if (premium) (void)Currencies::Credit(CurrencyID::Premium, cost);
    // The chest has not been destroyed at this point and stays available for another opening.
    Hide();
    return;
  }
  // Raised before the chest is destroyed, because the event carries a handle to it along with the
  // gems paid.
  if (premium) {
    if (Game* game = Game::Instance())
      game->SystemEventManager().RaiseEvent(SystemEventType::DenChestOnOpenPremiumChest,
                                            std::make_pair(platform::Handle<DrawnObject>(chest), cost));
  }
  // The selection is released while the chest is still there to be deselected.
  if (chest->Selected()) chest->Deselect();
  chest->DestroyDrawnObject(DeathReasonID::Tapped);
  TestKillPoint::Reach("den_chest.opened");
  // The charge, the orb and the chest's going are written as one save.
  DenChestRewardSystem::SaveWithNewObjects(premium ? "the den chest's premium opening" : "the den chest's opening",
                                           {orb}, "den_chest.open_saved");
  // The base version is called directly: this class's own Hide would look up the chest again to
  // deselect it, and that is already done.
  UGUI_ModalDialog::Hide();
}

// Closes without opening, by the close button or after a failed opening; the chest stays but loses
// its selection.
void Modal_DenChestReward::Hide() {
  if (DrawnObject* chest = Chest())
    if (chest->Selected()) chest->Deselect();
  UGUI_ModalDialog::Hide();
}

void Modal_DenChestReward::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_DenChestReward>();
    dialog->_valueIndicatorText = EngineLabel(root, "ValueIndicator", 0.0f, 520.0f);
    platform::GameObject& normal = EngineChild(root, "Normal", -250.0f, 0.0f, 450.0f, 900.0f);
    dialog->_normalChestIcon = Icon(normal, "ChestIcon", 0.0f, 320.0f);
    dialog->_normalRewardIcon = Icon(normal, "RewardIcon", -150.0f, 180.0f);
    dialog->_normalRewardName = EngineLabel(normal, "RewardName", 0.0f, 180.0f);
    dialog->_normalRewardCount = EngineLabel(normal, "RewardCount", 0.0f, 120.0f);
    dialog->_normalEggCount = EngineLabel(normal, "EggCount", 0.0f, 60.0f);
    dialog->_normalItemCount = EngineLabel(normal, "ItemCount", 0.0f, 0.0f);
    EngineButton(normal, "OpenButton", 0.0f, -300.0f, 300.0f, 120.0f,
                 Bound<&Modal_DenChestReward::OnOpenNormal>(dialog));
    platform::GameObject& premium = EngineChild(root, "Premium", 250.0f, 0.0f, 450.0f, 900.0f);
    dialog->_premiumChestIcon = Icon(premium, "ChestIcon", 0.0f, 320.0f);
    dialog->_premiumRewardIcon = Icon(premium, "RewardIcon", -150.0f, 180.0f);
    dialog->_premiumRewardName = EngineLabel(premium, "RewardName", 0.0f, 180.0f);
    dialog->_premiumRewardCount = EngineLabel(premium, "RewardCount", 0.0f, 120.0f);
    dialog->_premiumEggCount = EngineLabel(premium, "EggCount", 0.0f, 60.0f);
    dialog->_premiumItemCount = EngineLabel(premium, "ItemCount", 0.0f, 0.0f);
    platform::GameObject& open = EngineButton(premium, "OpenButton", 0.0f, -300.0f, 300.0f, 120.0f,
                                              Bound<&Modal_DenChestReward::OnOpenPremium>(dialog));
    // A child of the open button, so the price is drawn on the button that charges it.
    dialog->_premiumGemCostText = EngineLabel(open, "GemCost", 0.0f, 0.0f);
    // Bound to this class's Hide, so closing also deselects the chest.
    EngineButton(root, "CloseButton", 440.0f, 540.0f, 100.0f, 100.0f, Bound<&Modal_DenChestReward::Hide>(dialog));
  });
}

}  // namespace ashvale
