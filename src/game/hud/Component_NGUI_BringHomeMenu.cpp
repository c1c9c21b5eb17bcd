/*
 * Builds the grid of rewards offered after a won level, tracks which ones are picked and what they
 * cost, and turns the picks into saved objects for the win. Offers are gathered from the level,
 * its board, the camp and the chest room, then each becomes an item with its own button. A press
 * toggles the item, changes the shared per-currency holds and makes the whole grid recheck what
 * can still be afforded. BuildWidgets must have run before offers can appear, and the static
 * selection has to survive until the installed hook reads it.
 */
#include "game/hud/Component_NGUI_BringHomeMenu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/RegisteredServices.h"
#include "app/IPurchaseLimitService.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_Monster.h"
#include "core/Globals.h"
#include "core/Rarity.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/EggNestChestMap.h"
#include "game/GameBoardAnalytics.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelWinSequence.h"
#include "game/Goal.h"
#include "game/creatures/Monster.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/VictoryChestManager.h"
#include "board/Tween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweening.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "services/EconomyAnalyticsNames.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Base of the drawing order: button backgrounds use 41, labels and markers 42, and the icons 43,
// so a background does not cover the content placed on it.
constexpr int kDepth = 40;
constexpr int kColumns = 4;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(200, 40);
  return label;
}

// Markers start hidden, so one that SetInfo has no reason to switch on stays out of sight.
platform::GameObject& Marker(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  child.AddComponent<platform::UISprite>()->SetDepth(kDepth + 2);
  child.SetActive(false);
  return child;
}

platform::UIButton* Button(platform::GameObject& object, int width, int height) {
  auto* sprite = object.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(object);
  return object.AddComponent<platform::UIButton>();
}

// Writing a text also reactivates the label. A caller that wants the label hidden must therefore
// call Hide after SetText, which is the order SetInfo follows for the cost.
void SetText(platform::UILabel* label, std::string text) {
  if (!label) return;
  label->gameObject().SetActive(true);
  label->SetText(std::move(text));
}

void Hide(platform::UILabel* label) {
  if (label) label->gameObject().SetActive(false);
}

void SetActive(platform::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// A definition without a rarity is treated as NONE and gets the low sound. The default branch
// takes every value not listed, so a rarity added later plays the epic sound until it has a case
// of its own.
SoundClipId StingOf(const MatchObjectDefinition& definition) {
  const RarityID rarity = definition.Rarity ? definition.Rarity->Rareness : RarityID::NONE;
  switch (rarity) {
    case RarityID::NONE:
    case RarityID::Common:
      return SoundClipId::SFX_SpendLow;
    case RarityID::Uncommon:
      return SoundClipId::SFX_SpendMed;
    case RarityID::Rare:
      return SoundClipId::SFX_SpendHigh;
    default:
      return SoundClipId::SFX_SpendEpic;
  }
}

int RarenessOf(const MatchObjectDefinition& definition) {
  return definition.Rarity ? static_cast<int>(definition.Rarity->Rareness) : 0;
}

// One of the camp's active star goals asks for this object (create goals count what is made, not
// what is brought).
bool CampGoalNeeds(const MatchObjectDefinition& definition) {
  // The goals come from the camp's data, looked up by the home level's ID, and not from the level
  // just won. Without camp data nothing is needed.
  const LevelData* camp = LevelDataManager::Item(std::string(Globals::k_homeLevelID));
  if (!camp) return false;
  for (const LevelData::GoalPtr& goal : camp->ActiveStarGoals)
    if (goal && !goal->Complete() && goal->GoalType != GameActionTypeID::Create && goal->PrefabName == definition.PrefabName)
      return true;
  return false;
}

// The first name of a single dragon offered from the board; empty otherwise.
std::string DragonNameOf(const BringHomeOffer& offer) {
  // A name belongs to one creature, so an offer of several, or one not taken from the board, has
  // none. The handle is resolved on each call because the board object may be gone by then.
  if (!offer.FromBoard || offer.Count != 1) return {};
  const DrawnObject* object = offer.BoardObject.Get();
  const Monster* monster = object ? object->AsMonster() : nullptr;
  return monster ? monster->FirstName : std::string();
}

std::int32_t OnTapGemCost(const MatchObjectDefinition& definition) {
  return definition.TapBehavior ? definition.TapBehavior->OnTapGemCost : 0;
}

// The win's victory chest: the one it collected, else, with the chest room full and today's
// purchases under the limit, a chest of the camp's tier to buy.
std::optional<BringHomeVictoryChest> VictoryChestOf(const Level& level, std::int32_t count, std::int32_t limit) {
  const LevelData* data = level.Data();
  BringHomeChestRoom room;
  room.FeatureActive = VictoryChestManager::FeatureIsActive();
  room.LevelHasTimedChests = data && data->IsALevel() && data->HasTimedChests();
  // A chest the win has already collected is looked up by name. When the name is empty,
  // room.Collected keeps its default and the free slot, purchase count and limit are there for
  // deciding on a chest to buy.
  if (const std::string& collected = level.WinSequence().VictoryChestCollected(); !collected.empty())
    room.Collected = VictoryChestManager::Services().Definition(collected);
  room.SlotFree = VictoryChestManager::IsThereFreeSpace();
  room.PurchaseCount = count;
  room.DailyLimit = limit;
  // The chest for sale is picked inside a callback, so the random roll and the error log happen
  // only if ChooseVictoryChest asks for one. The callback dereferences the level data without a
  // check, so it may run only for a level that has data. The roll chooses between the big and
  // basic lists, and the tier index, which must be 0 to 2, chooses the name within the list.
  return ChooseVictoryChest(room, [data]() -> BringHomeDefinition {
    const std::array<std::string, 3>& chests =
        Globals::Chance(Globals::k_rareEggChance) ? *data->TimedChests_BigSize : *data->TimedChests_BasicSize;
    const std::string& name = chests[static_cast<std::size_t>(VictoryChestManager::GetCurrentTierIndex())];
    BringHomeDefinition chest = VictoryChestManager::Services().Definition(name);
    if (!chest) platform::EngineLog::LogError("BringHomeMenu: the victory chest " + name + " has no object definition");
    return chest;
  });
}

// Collects everything the offer builder needs into one value, so the builder is handed the level,
// board, camp and chest state through its input.
BringHomeOfferInput InputOf(const Level& level, std::int32_t count, std::int32_t limit) {
  BringHomeOfferInput input;
  input.Allowed = LevelDataManager::GetNumPickAndChooseRewardsAllowed();
  if (const LevelData* data = level.Data()) input.Level = BringHomeLevelRewards::Of(*data);
  input.Chances = BringHomeChances::Loaded();
  input.VictoryChest = VictoryChestOf(level, count, limit);
  if (const Board* board = level.GetBoard()) {
    for (const platform::Handle<DrawnObject>& handle : board->Registries().GetAllDrawnObjects()) {
      const DrawnObject* object = handle.Get();
      // Objects that are gone, not yet initialized, dying or not allowed home are passed over. The
      // handle is stored with the definition so that the very same object can be found again when
      // the selection is saved.
      if (!object || !object->IsInitialized() || object->IsDying() || !object->CanBringHome()) continue;
      input.BoardObjects.push_back({handle, object->DefinitionPtr(), object->IsAMonster()});
    }
  }
  if (const LevelData* camp = LevelDataManager::Item(std::string(Globals::k_homeLevelID)); camp && camp->HomeStats)
    input.CampDragonPower = camp->HomeStats->m_dragonPower;
  // The egg lookups and the purchase restriction are passed as functions and evaluated when the
  // builder calls them, not while the input is being filled.
  input.chestOfEgg = [](std::string_view egg) -> BringHomeDefinition { return EggNestChestMap::TryGetChestDefinition(egg); };
  input.vaultOfEgg = [](std::string_view egg) -> BringHomeDefinition { return EggNestChestMap::TryGetVaultDefinition(egg); };
  input.restricted = [](const MatchObjectDefinition& definition) { return IsPurchaseRestricted(definition); };
  return input;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One offer

void Component_NGUI_BringHomeMenuItem::SetInfo(BringHomeOffer offer, std::int32_t purchaseCount, std::int32_t dailyLimit) {
  // The offer is stored even when it has no definition. In that case the widgets stay as they were
  // built, and TrySelectThisItem refuses the item.
  m_offer = std::move(offer);
  const MatchObjectDefinition* definition = m_offer.Definition.get();
  if (!definition) return;
  SetText(m_labelName, definition->Name());
  if (m_labelName && definition->Rarity) definition->Rarity->FormatRarityLabel(*m_labelName);
  SetRarityLabel(definition->Rarity.get());
  const int rareness = RarenessOf(*definition);
  // At most one decoration is lit. A rarity one step above Common gives 1 and lights index 0, two
  // steps above lights index 1, while Common gives 0 and lights none.
  for (std::size_t i = 0; i < m_starDecorations.size(); ++i)
    SetActive(m_starDecorations[i], rareness - static_cast<int>(RarityID::Common) == static_cast<int>(i) + 1);
  SetActive(m_rays, rareness > static_cast<int>(RarityID::Uncommon));
  SetText(m_labelDesc, definition->DescriptionShort_Base());
  const std::string dragonName = DragonNameOf(m_offer);
  if (dragonName.empty())
    Hide(m_dragonNameLabel);
  else
    SetText(m_dragonNameLabel, dragonName);
  // The daily quest's badge when its open quest asks for this object; otherwise the camp goal's.
  const auto& questRequests = LevelHooks::Installed().dailyQuestRequests;
  const bool questNeeds = questRequests && questRequests(definition->PrefabName);
  SetActive(m_vavuNeeds, questNeeds);
  // Both badges sit at the same spot, so the quest's badge suppresses the goal's. Rewards above
  // Uncommon never show the goal badge, and the cheap tests come first so that the camp's goals
  // are searched only when the answer matters.
  SetActive(m_goalNeeds, !questNeeds && rareness <= static_cast<int>(RarityID::Uncommon) && CampGoalNeeds(*definition));
  if (DragonAttributeViews) DragonAttributeViews->TryRenderMatchObjectDragonAttributes(*definition);
  if (m_mainIconView) m_mainIconView->DrawObject(definition->PrefabName, false);
  if (m_drawnCurrencyIcon) {
    const std::string currencyIcon = Currencies::GetIconPrefab(m_offer.Currency);
    if (!currencyIcon.empty()) m_drawnCurrencyIcon->DrawObject(currencyIcon, false);
  }
  SetText(m_labelLevel, definition->HasVisibleLevel()
                            ? ScriptLocalization::Get("Script/ObjectLevelLabel") + " " + std::to_string(definition->VisibleLevel)
                            : std::string());
  SetText(m_labelCost, Globals::FormatWithCommas(m_offer.Price));
  // m_objCount is this label's own game object. SetText switches it on and the next line switches
  // it off again for a single reward, so the two lines must keep this order.
  SetText(m_countLabel, "x " + std::to_string(m_offer.Count));
  SetActive(m_objCount, m_offer.Count > 1);
  // This reset has to come before the chest branch below. FlyCollectedChestToHud may call
  // ChestLanded straight away, which shows the collected mark, and a later reset would hide it
  // again.
  SetActive(m_labelVictoryChestCollected, false);
  SetActive(m_lucky, false);
  Hide(m_victoryChestTimedUnlock);
  if (m_offer.IsVictoryChest) {
    // A chest shows its unlock time where other offers show their rarity.
    Hide(m_rarityLabel);
    const TimeSpan unlock = DateTimeUtils::FromSeconds(definition->TimedUnlockSeconds);
    SetText(m_victoryChestTimedUnlock, VictoryChestManager::FormatHours(unlock));
    // The comparison is in seconds and inclusive: with the threshold at 43200, a chest of exactly
    // 12 hours is lucky and one of 43199 seconds is not.
    SetActive(m_lucky, definition->TimedUnlockSeconds >= static_cast<float>(Component_NGUI_BringHomeMenu::k_luckyUnlockSeconds));
    if (m_offer.VictoryChestCollected) {
      // Already in the chest room: nothing to pay or press.
      Hide(m_labelCost);
      // The button stays disabled because UpdateAffordability leaves a collected chest alone, both
      // at the end of this method and on every later pass over the grid.
      if (m_button) m_button->SetIsEnabled(false);
      FlyCollectedChestToHud();
    } else {
      // The level label is reused for the daily limit. It overwrites the level text written above,
      // so it has to run after that.
      SetText(m_labelLevel, TextFormat::Format(Component_NGUI_BringHomeMenu::k_dailyLimitFormat,
                                               {std::to_string(purchaseCount), std::to_string(dailyLimit)}));
    }
  }
  if (m_offer.Free) Hide(m_labelCost);
  SetActive(m_labelFree, m_offer.Free && !m_offer.VictoryChestCollected);
  SetActive(m_iconCheckMark, false);
  UpdateAffordability();
}

// The main icon does the flying, while the duplicate stays in the item as the picture left behind.
// If an icon or the HUD's chest is missing, the landing happens at once, so the collected mark
// still appears.
void Component_NGUI_BringHomeMenuItem::FlyCollectedChestToHud() {
  platform::Transform* hudChest = Component_NGUI_VictoryChestsEntryButton::GetChestTransform();
  if (!m_drawnMainIcon || !m_drawnMainIconDuplicated || !hudChest) {
    ChestLanded();
    return;
  }
  m_drawnMainIconDuplicated->SetActive(true);
  if (m_copyIconView && m_offer.Definition) m_copyIconView->DrawObject(m_offer.Definition->PrefabName, false);
  SetActive(m_drawnCurrencyIcon ? &m_drawnCurrencyIcon->gameObject() : nullptr, false);
  m_drawnMainIcon->transform().SetPosition(m_drawnMainIconDuplicated->transform().position());
  std::shared_ptr<platform::Tweener> move =
      platform::Tweening::MoveTo(*m_drawnMainIcon, hudChest->position(), k_chestFlightSeconds);
  move->SetEase(platform::Ease::InOutQuad);
  std::shared_ptr<platform::Tweener> shrink = platform::Tweening::ScaleTo(
      *m_drawnMainIcon, {k_chestShrinkScale, k_chestShrinkScale, k_chestShrinkScale}, k_chestShrinkSeconds);
  // The tween can outlive the item, since SceneChangeCleanup destroys items without stopping a
  // flight. The callback therefore holds a handle and does nothing when the item is gone, where a
  // raw pointer would dangle.
  const platform::Handle<Component_NGUI_BringHomeMenuItem> self(this);
  shrink->SetOnComplete([self] {
    if (Component_NGUI_BringHomeMenuItem* item = self.Get()) item->ChestLanded();
  });
  std::shared_ptr<platform::Sequence> flight = platform::Tweening::NewSequence();
  // After a wait of 1.0 second the move and the shrink start together. The shrink takes 0.3
  // seconds and carries the landing callback, so ChestLanded runs about 1.3 seconds after the
  // sequence starts.
  flight->AppendInterval(k_chestFlightDelay);
  flight->Append(move);
  flight->Join(shrink);
}

void Component_NGUI_BringHomeMenuItem::ChestLanded() {
  SetActive(m_drawnMainIcon, false);
  SetActive(m_labelVictoryChestCollected, true);
  // The HUD's chest is looked up again instead of being passed in, because it may have gone during
  // the flight. Without it there is no punch and no sound, but the item still shows its mark.
  if (platform::Transform* hudChest = Component_NGUI_VictoryChestsEntryButton::GetChestTransform()) {
    Tween::PunchScale(hudChest->gameObject(), k_chestPunchId, 1.5f, 0.25f);
    AudioManager::Play(SoundClipId::SFX_VictoryChestHitsHUD);
  }
}

void Component_NGUI_BringHomeMenuItem::SetRarityLabel(const Rarity* rarity) {
  if (!m_rarityLabel) return;
  const int rareness = rarity ? static_cast<int>(rarity->Rareness) : 0;
  if (!rarity || rareness == 0) {
    Hide(m_rarityLabel);
    return;
  }
  m_rarityLabel->gameObject().SetActive(true);
  // The clamp matters because the count becomes an unsigned string length: a rarity one step below
  // Uncommon gives -1, which without it would turn into a huge size.
  const int marks = std::max(0, rareness - static_cast<int>(RarityID::Uncommon));
  rarity->FormatRarityLabel(*m_rarityLabel, ScriptLocalization::Get(rarity->m_locKey_Name) + std::string(static_cast<std::size_t>(marks), '!'));
}

// Runs for each item after every press, since one selection changes what remains for the others.
// With 100 in the wallet and 60 held, an unselected offer of 50 needs 110 and is disabled. A
// selected offer skips that sum, because its own price is already in the held amount, and must
// stay enabled so that it can be deselected.
void Component_NGUI_BringHomeMenuItem::UpdateAffordability() {
  if (!m_button || m_offer.VictoryChestCollected) return;
  // A premium offer returns here before its button or price colour is touched, so it can be
  // pressed even when the wallet is short. TrySelectThisItem then shows the not-enough-currency
  // prompt.
  if (m_offer.Currency == CurrencyID::Premium && Currencies::CanMakePurchase()) return;
  const bool affordable =
      m_offer.Free || m_offer.Selected ||
      Currencies::CanAfford(m_offer.Currency, Component_NGUI_BringHomeMenu::HeldAmount(m_offer.Currency) + m_offer.Price);
  m_button->SetIsEnabled(affordable);
  if (m_labelCost)
    m_labelCost->SetColor(affordable ? Currencies::Color_CurrencyText : Currencies::Color_CurrencyTextUnaffordable);
}

// The select and deselect methods change the item and the holds but not the counter, so the
// counter is adjusted here. A refused selection leaves it unchanged, and code that calls those
// methods directly has to keep the counter in step itself.
void Component_NGUI_BringHomeMenuItem::Event_Pressed() {
  if (m_offer.VictoryChestCollected) return;
  if (m_offer.Selected) {
    DeselectThisItem();
    Component_NGUI_BringHomeMenu::UpdateNumSelected(-1);
  } else if (TrySelectThisItem()) {
    Component_NGUI_BringHomeMenu::UpdateNumSelected(1);
  }
  Component_NGUI_BringHomeMenu::UpdateAffordabilityOfAllItems();
}

bool Component_NGUI_BringHomeMenuItem::TrySelectThisItem() {
  if (m_offer.Selected || m_offer.VictoryChestCollected || !m_offer.Definition) return false;
  const bool paid = m_offer.Paid();
  // Affordability is tested again at the press, against the held total plus this price. The button
  // state is not enough, as premium offers stay enabled. A refusal returns before anything
  // changes, and currencies other than premium are refused without a prompt.
  if (paid && !Currencies::CanAfford(m_offer.Currency, Component_NGUI_BringHomeMenu::HeldAmount(m_offer.Currency) + m_offer.Price)) {
    if (m_offer.Currency == CurrencyID::Premium) Currencies::ShowNotEnoughPremiumCurrency(false);
    return false;
  }
  m_offer.Selected = true;
  SetActive(m_iconCheckMark, true);
  if (paid) Component_NGUI_BringHomeMenu::Hold(m_offer.Currency, m_offer.Price);
  if (m_mainIconView) m_mainIconView->Punch();
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);
  AudioManager::Play(StingOf(*m_offer.Definition));
  return true;
}

void Component_NGUI_BringHomeMenuItem::DeselectThisItem() {
  if (!m_offer.Selected) return;
  m_offer.Selected = false;
  SetActive(m_iconCheckMark, false);
  // Releases exactly what selecting added, under the same Paid test. The price is widened to 64
  // bits before it is negated, to match the type of the held totals.
  if (m_offer.Paid()) Component_NGUI_BringHomeMenu::Hold(m_offer.Currency, -static_cast<std::int64_t>(m_offer.Price));
  AudioManager::Play(SoundClipId::SFX_ButtonUnClick1);
}

// ---------------------------------------------------------------------------------------------
// The menu

void Component_NGUI_BringHomeMenu::BuildWidgets(platform::GameObject& hud, std::function<void()> onDone) {
  platform::GameObject& container = template_pieces::ToolkitChild(hud, k_containerName, 0.0f, 0.0f);
  platform::GameObject& grid = template_pieces::ToolkitChild(container, k_gridName, 0.0f, 200.0f);
  platform::UILabel* count = Label(container, k_countLabelName, 0.0f, -560.0f);
  platform::GameObject& done = template_pieces::ToolkitChild(container, k_doneButtonName, 0.0f, -700.0f);
  // Done and the back key each keep a copy of onDone and do nothing if it is empty. Neither hides
  // the menu itself, so that is up to the callback.
  Button(done, 300, 100)->onClick().AddListener([onDone] {
    if (onDone) onDone();
  });
  // The back key acts as Done.
  container.AddComponent<CloseWithBackButton>()->HideCallback = [onDone] {
    if (onDone) onDone();
  };
  container.SetActive(false);
  // Only handles are kept, so if the HUD is destroyed the other methods find null and skip their
  // work instead of using stale widgets.
  s_container = &container;
  s_grid = &grid;
  s_countLabel = count;
}

void Component_NGUI_BringHomeMenu::TriggerBringHomeMenu(Level& level, std::int32_t count, std::int32_t limit) {
  // The count and limit are used twice: first to decide whether a chest may be offered for sale,
  // then as the text on that chest's item.
  ShowOffers(level, BuildBringHomeOffers(InputOf(level, count, limit)), count, limit);
}

void Component_NGUI_BringHomeMenu::ShowOffers(Level& level, std::vector<BringHomeOffer> offers, std::int32_t count,
                                              std::int32_t limit) {
  // The previous selection, holds and items are dropped first. Otherwise old holds would reduce
  // what the player can afford now, and old items would be counted and saved with the new ones.
  SceneChangeCleanup();
  // The level ID and board are remembered because GetSaveDataObject takes no level and is called
  // later, through the hook.
  s_levelId = level.ID();
  s_board = level.Played();
  platform::GameObject* grid = s_grid.Get();
  // BringHomeMenuDone is called in both cases, so the win is not left waiting for a menu that
  // cannot be shown. Only offers without a grid are logged as an error; an empty list is a normal
  // outcome.
  if (offers.empty() || !grid) {
    // Nothing to choose: the win goes on.
    if (!offers.empty()) platform::EngineLog::LogError("BringHomeMenu: the HUD has no menu; the win goes on");
    level.BringHomeMenuDone();
    return;
  }
  for (std::size_t i = 0; i < offers.size(); ++i) {
    // Four columns spaced 240 apart and centred on zero, at x of -360, -120, 120 and 360, with
    // rows going down by 300. Offer 5 is in column 1 of row 1, at x -120 and y -300.
    const float x = static_cast<float>(static_cast<int>(i % kColumns)) * 240.0f - 360.0f;
    const float y = -static_cast<float>(static_cast<int>(i / kColumns)) * 300.0f;
    platform::GameObject& object = template_pieces::ToolkitChild(*grid, "NGUI_BringHomeMenu_Scroll_Item", x, y);
    object.SetName("Offer_" + std::to_string(i));
    auto* item = object.AddComponent<Component_NGUI_BringHomeMenuItem>();
    item->m_button = Button(object, 220, 280);
    // The listener holds a plain pointer to the item. The button and the item are components of
    // the same game object, so they are destroyed together.
    item->m_button->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_NGUI_BringHomeMenuItem::Event_Pressed>(item));
    item->m_labelName = Label(object, "m_labelName", 0.0f, 110.0f);
    item->m_labelLevel = Label(object, "m_labelLevel", 0.0f, 70.0f);
    item->m_countLabel = Label(object, "m_countLabel", 60.0f, -40.0f);
    item->m_objCount = &item->m_countLabel->gameObject();
    item->m_labelCost = Label(object, "m_labelCost", 0.0f, -110.0f);
    // The unlock time and the rarity share one position, as do the cost, free and collected
    // widgets further down. SetInfo must leave only one of each group visible.
    item->m_victoryChestTimedUnlock = Label(object, "m_victoryChestTimedUnlock", 0.0f, 30.0f);
    item->m_rarityLabel = Label(object, "m_rarityLabel", 0.0f, 30.0f);
    item->m_labelDesc = Label(object, "m_labelDesc", 0.0f, -10.0f);
    item->m_dragonNameLabel = Label(object, "m_dragonNameLabel", 0.0f, 140.0f);
    item->m_rays = &Marker(object, "m_rays", 0.0f, 0.0f);
    item->m_vavuNeeds = &Marker(object, "m_vavuNeeds", -80.0f, -40.0f);
    item->m_goalNeeds = &Marker(object, "m_goalNeeds", -80.0f, -40.0f);
    static constexpr std::array<const char*, 5> kStars{"m_singleStarDecoration", "m_twoStarDecoration", "m_threeStarDecoration",
                                                      "m_fourStarDecoration", "m_fiveStarDecoration"};
    for (std::size_t star = 0; star < kStars.size(); ++star)
      item->m_starDecorations[star] = &Marker(object, kStars[star], 0.0f, -70.0f);
    item->m_drawnMainIcon = &template_pieces::ToolkitChild(object, "m_drawnMainIcon", 0.0f, 0.0f);
    item->m_mainIconView = Component_NGUI_DrawnObjectIcon::AddWithFrame(*item->m_drawnMainIcon, 140.0f, kDepth + 3);
    item->m_drawnMainIconDuplicated = &template_pieces::ToolkitChild(object, "m_drawnMainIconDuplicated", 0.0f, 0.0f);
    item->m_copyIconView = Component_NGUI_DrawnObjectIcon::AddWithFrame(*item->m_drawnMainIconDuplicated, 140.0f, kDepth + 3);
    item->m_drawnMainIconDuplicated->SetActive(false);
    item->m_drawnCurrencyIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
        template_pieces::ToolkitChild(object, "m_drawnCurrencyIcon", -60.0f, -110.0f), 40.0f, kDepth + 3);
    item->DragonAttributeViews = DragonAttributeViewSet::AddTo(
        template_pieces::ToolkitChild(object, "DragonAttributeViews", 0.0f, -150.0f), AttributeBadgeToolkit::Toolkit);
    item->m_labelFree = &Marker(object, "m_labelFree", 0.0f, -110.0f);
    item->m_labelVictoryChestCollected = &Marker(object, "m_labelVictoryChestCollected", 0.0f, -110.0f);
    item->m_iconCheckMark = &Marker(object, "m_iconCheckMark", 80.0f, 110.0f);
    item->m_lucky = &Marker(object, "m_lucky", -80.0f, 110.0f);
    // SetInfo comes after all the widget assignments because it skips widgets that are null, which
    // would leave them unfilled. The offer is moved into the item, so offers[i] must not be read
    // afterwards.
    item->SetInfo(std::move(offers[i]), count, limit);
    NGUI_MenuItems.emplace_back(item);
  }
  if (platform::GameObject* container = s_container.Get()) container->SetActive(true);
  // Written after the loop because the total is the number of items: five new offers give "0/5".
  WriteSelectedCount();
  platform::EngineLog::Log("BringHomeMenu: " + std::to_string(NGUI_MenuItems.size()) + " offers after " + s_levelId);
}

void Component_NGUI_BringHomeMenu::HideMenu() {
  if (platform::GameObject* container = s_container.Get()) container->SetActive(false);
}

bool Component_NGUI_BringHomeMenu::IsShowing() {
  const platform::GameObject* container = s_container.Get();
  return container && container->activeSelf();
}

void Component_NGUI_BringHomeMenu::UpdateNumSelected(std::int32_t delta) {
  s_numSelected += delta;
  WriteSelectedCount();
}

void Component_NGUI_BringHomeMenu::WriteSelectedCount() {
  // The second number is how many offers are listed, not how many may be taken. Two picks out of
  // five read "2/5".
  if (platform::UILabel* label = s_countLabel.Get())
    label->SetText(std::to_string(s_numSelected) + "/" + std::to_string(NGUI_MenuItems.size()));
}

void Component_NGUI_BringHomeMenu::UpdateAffordabilityOfAllItems() {
  for (const auto& handle : NGUI_MenuItems)
    if (Component_NGUI_BringHomeMenuItem* item = handle.Get()) item->UpdateAffordability();
}

// Walks the grid in display order and skips destroyed items. The returned pointers are borrowed
// and become invalid at the next SceneChangeCleanup.
std::vector<Component_NGUI_BringHomeMenuItem*> Component_NGUI_BringHomeMenu::GetSelectedItems() {
  std::vector<Component_NGUI_BringHomeMenuItem*> selected;
  for (const auto& handle : NGUI_MenuItems) {
    Component_NGUI_BringHomeMenuItem* item = handle.Get();
    if (item && item->Offer().Selected) selected.push_back(item);
  }
  return selected;
}

std::int64_t Component_NGUI_BringHomeMenu::HeldAmount(CurrencyID currency) {
  for (const auto& [held, amount] : s_held)
    if (held == currency) return amount;
  return 0;
}

// Adds to or, with a negative amount, releases from a currency's total, which never drops below
// zero. An entry that reaches zero stays in the list, so the charges handed to the win can include
// a currency with an amount of 0. Releasing a currency that has no entry does nothing.
void Component_NGUI_BringHomeMenu::Hold(CurrencyID currency, std::int64_t amount) {
  for (auto& [held, total] : s_held) {
    if (held != currency) continue;
    total = std::max<std::int64_t>(0, total + amount);
    return;
  }
  if (amount > 0) s_held.emplace_back(currency, amount);
}

std::optional<BringHomeSelection> Component_NGUI_BringHomeMenu::GetSaveDataObject() {
  const std::vector<Component_NGUI_BringHomeMenuItem*> selected = GetSelectedItems();
  if (selected.empty()) return std::nullopt;
  BringHomeSelection selection;
  const ItemSource source = ItemSource::FromLevel(s_levelId);
  const BoardSite site = s_board.Site();
  for (const Component_NGUI_BringHomeMenuItem* item : selected) {
    const BringHomeOffer& offer = item->Offer();
    if (offer.FromBoard) {
      DrawnObject* object = offer.BoardObject.Get();
      if (!object) {
        platform::EngineLog::LogError("BringHomeMenu: the chosen board object " +
                                      (offer.Definition ? offer.Definition->PrefabName : std::string()) + " is gone");
        continue;
      }
      // The source is rewritten on the live object before its record is taken, so the saved form
      // names this level as the origin.
      object->OverwriteSource(source);
      SaveData_DrawnObject record = object->GetSaveDataObject();
      // A dragon carried home belongs to no level until the camp places it.
      if (record.m_monsterData) {
        // The monster data is edited in a copy and exported back into the record, so the live
        // dragon's current level is not changed here.
        SaveData_Monster monster(*record.m_monsterData);
        monster.m_currentLevelID = std::string();
        record.m_monsterData = monster.Export();
      }
      selection.objects.push_back(std::move(record));
      continue;
    }
    // One record per unit: an offer with a count of 3 adds three separate objects. A unit whose
    // record cannot be made is logged and skipped, and the remaining ones are still tried.
    for (std::int32_t i = 0; i < offer.Count; ++i) {
      std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(site, offer.Definition, source);
      if (!record) {
        platform::EngineLog::LogError("BringHomeMenu: no saved form of " + offer.Definition->PrefabName);
        continue;
      }
      record->m_onTapCostPaid = true;
      selection.objects.push_back(std::move(*record));
    }
  }
  // The holds are copied as they stand and not cleared, so reading the selection does not alter
  // it. Paying the charges is left to whoever receives them.
  selection.charges = s_held;
  return selection;
}

void Component_NGUI_BringHomeMenu::ReportPaidChest() {
  IPurchaseLimitService* registered = RegisteredPurchaseLimitService();
  if (!registered) return;
  IPurchaseLimitService& limits = *registered;
  const std::string playerId = SignedInPlayerId();
  for (const Component_NGUI_BringHomeMenuItem* item : GetSelectedItems()) {
    const BringHomeOffer& offer = item->Offer();
    // A selected item counts when its definition is a timed chest with an on-tap gem cost above
    // zero. The test looks at the definition and not at the offer's price.
    if (!offer.Definition || !offer.Definition->HasCategory(CategoryID::TimedChests) || OnTapGemCost(*offer.Definition) <= 0)
      continue;
    // The callback reports the purchases left, not those made: a value of 2 under a limit of 5
    // sends 3.
    limits.IncPurchaseCount(playerId, std::string(Globals::VictoryChests),
                            [](int value, int limit, const std::string& status) {
                              QVAnalyticsHelper::SendPurchaseLimitEvent(std::string(Globals::VictoryChests), limit - value, status);
                            });
  }
}

void Component_NGUI_BringHomeMenu::TrackSelectedPurchases() {
  // Loops over all items and not just the selected ones, because declined rewards are reported
  // too, with the selected flag telling them apart.
  for (const auto& handle : NGUI_MenuItems) {
    const Component_NGUI_BringHomeMenuItem* item = handle.Get();
    if (!item) continue;
    const BringHomeOffer& offer = item->Offer();
    if (!offer.Definition) continue;
    if (offer.Selected && offer.Paid() && offer.IsVictoryChest)
      QVAnalyticsHelper::SendRewardChestEvent("victory", "purchased", offer.Definition->PrefabName,
                                              VictoryChestManager::NumberOfOccupiedSlots(), -1);
    // The event receives the address of this local, so it has to be a named variable that lives
    // until the call returns.
    const AnalyticsItemDefinition reward = GameBoardAnalytics::ItemOf(*offer.Definition);
    QVAnalyticsHelper::SendLevelRewardEvent(s_levelId, &reward, -1, offer.Selected,
                                            EconomyAnalyticsNames::getCurrencyStrValue(CurrencyID::Premium),
                                            offer.Free ? 0 : offer.Price);
  }
}

void Component_NGUI_BringHomeMenu::InstallGameHooks() {
  // Starts from the hooks already installed and replaces a single one, so the others are kept.
  // Installing a fresh LevelHooks would drop them.
  LevelHooks hooks = LevelHooks::Installed();
  hooks.bringHomeSelection = []() -> std::optional<BringHomeSelection> {
    // Each call of the hook reports the selected chests again, so it should be called once per
    // win; a second call would add the purchases twice.
    ReportPaidChest();
    return GetSaveDataObject();
  };
  LevelHooks::Install(std::move(hooks));
}

void Component_NGUI_BringHomeMenu::SceneChangeCleanup() {
  s_numSelected = 0;
  s_held.clear();
  // Items are destroyed before the list is cleared, since the list is how they are found. The
  // container's visibility, the level ID and the board are left as they are.
  for (const auto& handle : NGUI_MenuItems)
    if (Component_NGUI_BringHomeMenuItem* item = handle.Get()) item->gameObject().engine().Destroy(&item->gameObject());
  NGUI_MenuItems.clear();
}

}  // namespace ashvale
