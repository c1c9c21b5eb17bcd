#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CustomCallServices.h"
#include "game/GameRoot.h"
#include "game/eggbank/QVEggBankExperiment.h"

namespace ashvale {

// What the custom tap, creation and destruction calls ask of the game root: its state, the current
// level, the save after a paid grant, fireworks, sounds and the dens switch. The features not in
// the game yet keep the defaults of CustomCallServices.
class GameCustomCallServices : public CustomCallServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameCustomCallServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  bool InLevelState() const override;
  std::string CurrentLevelId() const override;
  bool IsPlayerInEventLevelAndEventIsPlayable() const override;
  bool HasCurrentEventSave() const override;
  bool EventHasActionRewards() const override;
  void TryReceiveEventCurrency(const EventCurrencyPayload& payload) override;
  std::int32_t CurrentEventCurrency() const override;
  void SaveAfterGrant() override;
  // The level HUD's element of a target: a currency bar's icon, the score, the egg bank, the event
  // bar; none without the HUD or the element.
  platform::GameObject* HudTarget(HudTargetID target) override;
  // The HUD shop button's banner for full coins or full stone.
  void ShowShopBanner(ShopBannerID banner) override;
  // The save of a paid grant: the essential files, with the root's current level's board and
  // statistics when a saved level is being played; the reason goes to the log. Nothing without a root.
  static void SaveNow(GameRoot* root, const std::string& reason);
  // The same with objects made this frame, which the board's records do not hold yet.
  static void SaveNow(GameRoot* root, const std::string& reason, const std::vector<const DrawnObject*>& newObjects);
  void PlayFireworksAt(int count, const platform::Vector3& position) override;
  // The floating texts of taps: currencies, bonus points (the scene's first points template), a
  // named template's text rising at the point's x and y for 1 s (the arcane power), the green info
  // text; the count-down bar of an object, its header the term, its time read every frame.
  void CreateCurrencyFloatingText(const platform::Vector3& position, std::string_view text, CurrencyID currency,
                                  int itemLevel) override;
  void CreateBonusPointsText(const platform::Vector3& position, std::string_view text, int points,
                             int itemLevel) override;
  void CreateFloatingTextFromTemplate(const platform::Vector3& position, std::string_view text,
                                      std::string_view templateName) override;
  void CreateGreenInfoText(DrawnObject& object, std::string_view text) override;
  void AttachCountdownMeter(DrawnObject& object, CountdownMeter meter) override;
  void ShakeCamera(float strength, float seconds) override;
  // A sound by its clip name, at the camera.
  void PlaySound(std::string_view clip) override;
  // A plain definition of the template, stacked on the popup queue.
  void StackPopup(std::string_view popupName) override;
  // A dialog object is on screen.
  bool AnyPopupsShowing() const override;
  bool DensFeatureEnabled() const override;
  // The realm's arcane power, as the realm fills the root's hooks: an orb's tap earns its power.
  bool ArcanePowerAtMax() const override;
  bool TryOpenArcanePack(DrawnObject& chest) override;
  bool DenChestReady() const override;
  void ShowDenChestReward(DrawnObject& chest) override;
  void EarnArcanePower(int amount, DrawnObject& orb) override;
  void PlayArcaneOrbEffects(DrawnObject& orb, bool trailToBar) override;
  // The dens' unlock, the friend service's camp profile, the castle's click report and the unlock
  // check with the camp's dragon power.
  bool DensUnlocked() const override;
  bool CampProfileSet() const override;
  void TrackDenCastleClick(std::string_view state) override;
  void RecheckDensUnlock(int campDragonPower) override;
  // The engine's custom events of an item bought for gems.
  void TrackPurchasedStoreOrBuildItem(std::string_view prefabName, std::int32_t cost, CurrencyID currency) override;
  // The ship of the daily quest was tapped.
  void DailyQuestTapped() override;
  // The dragon house's tutorial flags (none while the house is off), the bunnies its rigged item
  // hides, and hiding one (the spawner is made when the scene has none).
  DragonHouseTutorialRecord* DragonHouseTutorial() override;
  std::vector<std::string> RiggedItemDusts() const override;
  void AddBunnyForced(DrawnObject& item, std::string_view bunny) override;
  // The house gacha: the tier selling the template (any mood points), the tutorial's rigged tier,
  // and the house's roll of a tier.
  std::optional<GachaTier> FindGachaTier(std::string_view prefabName) const override;
  std::optional<GachaTier> RiggedGachaTier() const override;
  std::vector<std::string> GenerateGachaLoot(const GachaTier& tier) override;
  // The shop: the catalogue item of a template (the last tag list holding it; none once its
  // purchase limit is reached), the permanent increase of a purchase and the purchase count.
  std::optional<BoonShopItem> FindShopItem(std::string_view prefabName) const override;
  // The live event's wishing well: its tap, whether the event has one, a wish's expiry, the event's
  // item shop unlock and the plinth's purchase confirmation.
  void WishingWellTapped() override;
  bool EventHasWishingWell() const override;
  // A wish spark's tap goes to the dragon shrine.
  void SparkTapped(DrawnObject& object) override;
  bool IsWishExpired(const BoonWish& wish) const override;
  bool IsEventItemShopUnlocked() const override;
  void ShowBoonPurchaseConfirmation(BoonPurchaseConfirmation confirmation) override;
  void ItemPurchasedWithIncrementTag(std::string_view tag, float increment) override;
  void IncPurchaseCount(std::string_view prefabName) override;
  // The root's fly-by shops: whether they exist, and an offer's switch and state.
  bool FlyByShopsExist() const override;
  bool IsFlyByOfferEnabled(FlyByOfferID offer) const override;
  bool IsFlyByOfferActive(FlyByOfferID offer) const override;
  void EnqueueFlyByOfferDialog(FlyByOfferID offer) override;
  // Timed bundles: the engine-UI dialog of the bundle, stacked; the "offers" analytics event.
  void StackTimedBundleDialog(const BundleData& bundle) override;
  void SendUIEvent(std::string_view buttonName) override;
  void SendTimedBundleEvent(std::string_view offerType, std::string_view step, std::string_view id,
                            double remainingSeconds) override;
  // The starter pack's real-money store steps carry its pack; its claim carries the pack's store id
  // and, as payload, {"rewards": <its analytics item name>}.
  void SendStoreFunnelIAPEvent(std::string_view storeType, std::string_view type, std::string_view screen) override;
  void SendClaimIAPEvent(std::string_view bundleId) override;
  // The boon shop's steps with the item of that template name.
  void SendStoreFunnelEvent(std::string_view storeType, std::string_view type, std::string_view objectDef) override;
  // Progression duplicates: the case's creation, its dialog, the release of a bought case.
  void ProgressionDupeCaseCreated(DrawnObject& object) override;
  void ProgressionDupeCasePurchasedCreated(DrawnObject& object) override;
  void ProgressionDupeDialogOpen(DrawnObject& object) override;
  void ProgressionDupePurchasedTap(DrawnObject& object) override;
  // A tome object was tapped: its tip opens, tutorials on or off.
  void TomeTipObjectTapped(DrawnObject& object) override;
  // The beacon on the object opens its feature (through the beacons' hook).
  void FeatureBeaconTapped(DrawnObject& object) override;
  // The egg bank: its switch, the eggs of a drop ("DailyChest", "Vavu") for the current board's dragon
  // power, adding a tapped egg (the update follows when it reaches the HUD), the full bank and its
  // dialog.
  // The daily chest plinth's tap, through the daily chests' hooks.
  std::optional<std::string> TryClaimDailyChest() override;
  bool DailyStreakEnabled() const override;
  void DailyStreakPlinthTapped() override;
  bool EggBankFeatureActive() const override;
  std::vector<std::string> TrySpawnEggBankItems(std::string_view dropEvent) override;
  bool EggBankAddEgg(DrawnObject& egg) override;
  bool EggBankConfirmUpdate() override;
  bool EggBankFull() const override;
  void ShowEggBank() override;
  void ShowEggBankFullStatus() override;
  void SendEggBankEvent(std::string_view step, DrawnObject& egg) override;
  // A board decision egg: its cache id (the season egg's GUID, "Dragon_Shrine " and the GUID), the
  // feature's egg contents, and the decision dialog whose confirm hands over the chosen template.
  void ShowDecisionEggDialog(DecisionEggKind kind, DrawnObject& egg,
                             std::function<void(const std::string& chosen)> onConfirm) override;
  // The contents of the season pass's and the shrine's decision eggs, each kind from its own feature,
  // by the egg's template (the shrine has one sheet per decision egg); none until it installs its own.
  using DecisionEggSource = std::function<QVEggBankExperiment::EggContentMap(const std::string& eggTemplate)>;
  static void SetDecisionEggSource(DecisionEggKind kind, DecisionEggSource source) {
    s_decisionEggSources[static_cast<std::size_t>(kind)] = std::move(source);
  }

  // The camp profile editor (through the friend screens' hook; nothing before they install it).
  void ShowEditProfilePopup() override;
  static void SetShowEditProfilePopup(std::function<void()> show) { s_showEditProfilePopup = std::move(show); }
  // The dens screen, made if needed and opened or closed (through the dens screens' hook; nothing
  // before they install it).
  void ToggleDensMainPanel() override;
  static void SetToggleDensMainPanel(std::function<void()> toggle) { s_toggleDensMainPanel = std::move(toggle); }

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
  static inline std::function<void()> s_showEditProfilePopup;
  static inline std::function<void()> s_toggleDensMainPanel;
  static inline std::array<DecisionEggSource, 2> s_decisionEggSources;
};

}  // namespace ashvale
