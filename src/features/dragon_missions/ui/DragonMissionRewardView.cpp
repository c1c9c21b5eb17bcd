/*
 * Builds and drives the reward tiles of the mission complete screen and the small badges that
 * count remaining loot. The screen calls Init on a tile first, then moves it through its looks
 * with the reveal, premium, purchased and locked calls; taps go back through the callbacks given
 * to Init. The state switch picks the tile's look, while a separate rarity switch is set only when
 * a reward is revealed or bought. Both widgets are built from templates registered with the
 * engine.
 */
#include "features/dragon_missions/ui/DragonMissionRewardView.h"

#include <string>
#include <utility>

#include "assets/audio/SoundIds.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "game/widgets/QVDoober.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using Tile = DragonMissionRewardView;

// The rarity switch of a tile or badge: one look per rarity.
StateSwitch* RarityLooks(platform::GameObject& parent, platform::Vector2 size) {
  // These names must match the strings RarityName returns, since a rarity is shown by passing that
  // string to the switch.
  return StateLooks(parent, "RarityStateSwitch",
                    {"NONE", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Premium", "Event"},
                    {0.0f, 0.0f}, size);
}

}  // namespace

// The switch has no default label, so a compiler can warn when a new rarity is not handled. NONE
// and values outside the enumeration both end at the final return.
const char* Tile::RarityName(RarityID rarity) {
  switch (rarity) {
    case RarityID::Common:
      return "Common";
    case RarityID::Uncommon:
      return "Uncommon";
    case RarityID::Rare:
      return "Rare";
    case RarityID::Epic:
      return "Epic";
    case RarityID::Legendary:
      return "Legendary";
    case RarityID::Mythical:
      return "Mythical";
    case RarityID::Premium:
      return "Premium";
    case RarityID::Event:
      return "Event";
    case RarityID::NONE:
      break;
  }
  return "NONE";
}

// Resets the flags and the premium index along with the callbacks, so a tile used again does not
// keep its earlier reveal or offer. The mission is held as a plain pointer and read again at each
// reveal, so it must outlive the tile's use of it.
void Tile::Init(const DragonMission* mission, std::function<void(Tile&)> onTap,
                std::function<void(Tile&, int)> onTapPremium, int index, std::function<int()> getPremiumCost) {
  _mission = mission;
  _onTapCallback = std::move(onTap);
  _onTapPremiumCallback = std::move(onTapPremium);
  _getPremiumCost = std::move(getPremiumCost);
  IsRevealing = false;
  HasRevealed = false;
  ViewIndex = index;
  PremiumRewardIndex = k_noPremiumReward;
  if (QVDoober* doober = MasteryPointDoober.Get()) {
    doober->Render(std::string(k_masteryPointDoober));
    doober->gameObject().SetActive(false);
  }
  UIUtils::SafeSetActive(VideoBooth, false);
  UIUtils::SafeSetState(StateSwitchRef, "Hidden");
}

// The last argument is true only above one: a quantity of 3 passes "x3" with true, a quantity of 1
// passes "x1" with false.
void Tile::RenderIconAndQuantity(const std::string& prefabName, std::int32_t quantity) {
  UIUtils::SafeSetSpriteFromGameObjectAsync(prefabName, Icon);
  UIUtils::SafeSetText(QuantityLabel, "x" + std::to_string(quantity), quantity > 1);
}

// Ends the revealing phase begun by SetIsRevealing. The flags are set before the rarity is
// rendered, which also plays the reveal sound.
void Tile::RevealItem(const std::string& prefabName, std::int32_t quantity) {
  UIUtils::SafeSetActive(VideoBooth, true);
  RenderIconAndQuantity(prefabName, quantity);
  UIUtils::SafeSetState(StateSwitchRef, "Revealed");
  IsRevealing = false;
  HasRevealed = true;
  RenderRarity(prefabName, quantity);
}

// Offers the reward without marking it revealed: HasRevealed stays as it was and neither rarity
// nor sound is rendered until SetPurchasedState. The index is stored because the tap callback
// hands it back to the screen.
void Tile::RevealPremiumItem(const std::string& prefabName, std::int32_t quantity, int rewardIndex) {
  UIUtils::SafeSetActive(VideoBooth, false);
  RenderIconAndQuantity(prefabName, quantity);
  PremiumRewardIndex = rewardIndex;
  RefreshPremiumCost();
  UIUtils::SafeSetState(StateSwitchRef, "Premium");
}

// The cost is asked for anew each time, so calling this again after the price has changed updates
// the label. Without a cost callback the label keeps its text.
void Tile::RefreshPremiumCost() {
  if (_getPremiumCost) UIUtils::SafeSetLiteralText(PremiumCostLabel, std::to_string(_getPremiumCost()));
}

// Does not draw the icon or quantity, so those from RevealPremiumItem remain. The prefab name and
// quantity are needed only for the rarity and its sound.
void Tile::SetPurchasedState(const std::string& prefabName, std::int32_t quantity) {
  UIUtils::SafeSetActive(VideoBooth, true);
  UIUtils::SafeSetState(StateSwitchRef, "Purchased");
  IsRevealing = false;
  HasRevealed = true;
  RenderRarity(prefabName, quantity);
}

void Tile::SetLockedState() {
  UIUtils::SafeSetState(StateSwitchRef, "Locked");
}

void Tile::PlayPickMeAnimation() {
  if (platform::Animation* animation = PickMeAnimation.Get()) animation->Play();
}

// Taps are forwarded whatever the flags say; the callback receives the tile and can check
// IsRevealing and HasRevealed itself.
void Tile::BT_OnTapToReveal() {
  if (_onTapCallback) _onTapCallback(*this);
}

void Tile::BT_OnTapPremiumItem() {
  // The index stays at k_noPremiumReward from Init until RevealPremiumItem sets it, so a tap
  // before an offer does nothing.
  if (PremiumRewardIndex != k_noPremiumReward && _onTapPremiumCallback)
    _onTapPremiumCallback(*this, PremiumRewardIndex);
}

void Tile::RenderRarity(const std::string& prefabName, std::int32_t quantity) {
  // Without a manager the rarity falls back to NONE, which still plays the larger celebration
  // sound chosen as the default below.
  DragonMissionsManager* manager = DragonMissionsBeacon::Services().manager();
  m_rarity = manager ? manager->GetRarityForMissionReward(prefabName, quantity, _mission) : RarityID::NONE;
  UIUtils::SafeSetState(RarityStateSwitch, RarityName(m_rarity));
  SoundClipId sound = SoundClipId::SFX_ShortCelebration_5;
  // Mastery points are tested first, so their sound wins over any rarity. Otherwise Uncommon plays
  // SFX_ShortCelebration_1 and Rare keeps SFX_ShortCelebration_5.
  if (prefabName == DragonMissionsManager::kMasteryPointPrefab)
    sound = SoundClipId::SFX_MonsterCreated;
  else if (m_rarity == RarityID::Common || m_rarity == RarityID::Uncommon)
    sound = SoundClipId::SFX_ShortCelebration_1;
  ServicesOf(UIServices).playSound(sound);
}

void Tile::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  // A second registration is ignored, so the services passed the first time stay in use. The
  // builder captures them by value because it can run after this call has returned.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [ui](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{200.0f, 200.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* tile = root.AddComponent<Tile>();
    tile->UIServices = ui;
    tile->RarityStateSwitch = RarityLooks(root, kSize);
    StateSwitch* states =
        StateLooks(root, "StateSwitch", {"Hidden", "Revealed", "Premium", "Purchased", "Locked"}, {0.0f, 0.0f}, kSize);
    tile->StateSwitchRef = states;
    // Each button is a child of the look it belongs to: reveal under Hidden, purchase under
    // Premium. The look names here must be among those given to StateLooks above.
    ButtonOn<&Tile::BT_OnTapToReveal>(*LookOf(*states, "Hidden"), "BT_TapToReveal", {0.0f, 0.0f}, kSize, tile,
                                      "DM_Reward_Hidden");
    platform::GameObject& premium = ButtonOn<&Tile::BT_OnTapPremiumItem>(
        *LookOf(*states, "Premium"), "BT_TapPremiumItem", {0.0f, -70.0f}, {180.0f, 50.0f}, tile);
    tile->PremiumCostLabel = Label(premium, "PremiumCostLabel", {0.0f, 0.0f}, {160.0f, 40.0f});
    Picture(*LookOf(*states, "Locked"), "Lock", {0.0f, 0.0f}, {80.0f, 80.0f}, "DM_Reward_Lock");
    tile->VideoBooth = &Part(root, "VideoBooth", {0.0f, 0.0f}, kSize);
    // The icon and quantity lie over the buttons without taking their taps.
    tile->Icon = &Picture(root, "Icon", {0.0f, 10.0f}, {150.0f, 150.0f}, "");
    tile->Icon->SetRaycastTarget(false);
    tile->QuantityLabel.emplace_back(Label(root, "QuantityLabel", {50.0f, -70.0f}, {100.0f, 40.0f}));
    tile->QuantityLabel.back()->SetRaycastTarget(false);
    platform::GameObject& pickMe = Part(root, "PickMeAnimation", {0.0f, 0.0f}, kSize);
    tile->PickMeAnimation = pickMe.AddComponent<platform::Animation>();
  });
}

void DragonMissionRemainingLootView::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{90.0f, 90.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* badge = root.AddComponent<DragonMissionRemainingLootView>();
    badge->RarityStateSwitch = RarityLooks(root, kSize);
    badge->RemainingCountLabel.emplace_back(Label(root, "RemainingCountLabel", {0.0f, 0.0f}, {80.0f, 40.0f}));
  });
}

// The count is always passed with true, so a badge also shows 0 or 1, unlike a tile's quantity.
void DragonMissionRemainingLootView::Render(RarityID rarity, int remainingCount) {
  UIUtils::SafeSetState(RarityStateSwitch, DragonMissionRewardView::RarityName(rarity));
  UIUtils::SafeSetText(RemainingCountLabel, std::to_string(remainingCount), true);
}

}  // namespace ashvale
