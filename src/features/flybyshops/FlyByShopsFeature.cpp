/*
 * Connects the fly-by shops manager to the running game. The manager is handed a table of
 * functions that reach the board, save, currency, billing, dialog and analytics systems, and the
 * game talks back to it through an interface, two system events and a few installed hooks.
 * Installing only stores a factory; the manager comes into being when that factory is called with
 * a game root. Objects that may vanish, such as the root, orbs and parachutes, are held by link or
 * handle and looked up again at each use. Scene objects made for an offer are tracked under that
 * offer's address, so they can be replaced, removed or detached later.
 */
#include "features/flybyshops/FlyByShopsFeature.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "assets/PrefabDB.h"
#include "assets/audio/NamedSound.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/MetaCell.h"
#include "board/ObjectPlacement.h"
#include "board/ShopBasketRewards.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "features/flybyshops/Component_BaseFlyByShopOrb.h"
#include "features/flybyshops/Component_FlyByShopSetOffer.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByIAPOffer.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByItemOffers.h"
#include "features/flybyshops/Component_UGUI_ModalFlyBySetOffer.h"
#include "features/flybyshops/FlyByShopsManager.h"
#include "features/liveevents/QVEventManager.h"
#include "game/CameraManager.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/SaveData_Level.h"
#include "game/experiments/KvStoreManager.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/Billing.h"
#include "game/shop/DailyPassHooks.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Purchase.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// The board being played as the set-offer generator reads it.
class GameSetOfferBoard final : public IFlyBySetOfferBoard {
 public:
  explicit GameSetOfferBoard(PlayedBoard played) : m_played(std::move(played)) {}

  bool Exists() const override { return Registries().board.Get() != nullptr; }
  const std::set<DefinitionPtr>& EligibleItems() const override { return Registries().flyByEligibleItems; }
  void SetEligibleItemsLocked(bool locked) override { Registries().FlyByEligibleItemsLocked = locked; }
  // Takes a snapshot of the handles of the drawn objects listed for this definition; the indices
  // given to CellOf and SameNeighbours refer to this snapshot. An unknown definition or one
  // without a list gives nullopt and leaves the snapshot empty, whereas an empty list gives 0.
  std::optional<std::int32_t> CopyObjects(const MatchObjectDefinition& definition) override {
    m_copy.clear();
    // The definition comes in as a const reference, but the object lists are keyed by the shared
    // pointer, so that pointer is fetched by prefab name first.
    std::shared_ptr<MatchObjectDefinition> shared;
    if (!MatchObjectDefinition::Definitions.TryGetValue(definition.PrefabName, shared)) return std::nullopt;
    BoardRegistries::ObjectList list;
    if (!Registries().drawnObjectLists.TryGetValue(shared, list)) return std::nullopt;
    for (const auto& handle : list) m_copy.push_back(handle);
    return static_cast<std::int32_t>(m_copy.size());
  }
  // The index must be below the count last returned by CopyObjects; it isn't range-checked. Gives
  // nullopt when the object has since gone or its cell no longer qualifies.
  std::optional<FlyByGridCell> CellOf(std::size_t index) override {
    const Cell* cell = ValidCell(index);
    if (!cell) return std::nullopt;
    return FlyByGridCell{cell->XIndex(), cell->YIndex()};
  }
  // Counts different objects of the same definition next to this one, not cells. If one such
  // object covers two adjacent cells and another covers a third, the set holds two entries and the
  // result is 2.
  std::int32_t SameNeighbours(std::size_t index) override {
    DrawnObject* object = m_copy[index].Get();
    Board* board = Registries().board.Get();
    if (!object || !board || !object->GetMetaCell()) return 0;
    m_adjacent.clear();
    board->GetAdjacentCells(m_adjacent, *object->GetMetaCell());
    m_neighbours.clear();
    for (Cell* cell : m_adjacent) {
      if (!cell || cell->Dead() || cell->Fogged() || !cell->Occupant()) continue;
      DrawnObject* occupant = cell->Occupant();
      // The object itself is left out, in case one of the adjacent cells is its own.
      if (occupant != object && occupant->Definition() == object->Definition()) m_neighbours.insert(occupant);
    }
    return static_cast<std::int32_t>(m_neighbours.size());
  }
  // Merges the queued eligibility changes into the set the generator reads. While the set is
  // locked they stay queued, so the set doesn't change under code that is walking it; a later call
  // after unlocking applies them.
  void ApplyPendingEligibleItems(const std::function<bool(const MatchObjectDefinition&)>& eligible) override {
    BoardRegistries& registries = Registries();
    if (registries.FlyByEligibleItemsLocked || registries.flyByPendingEligibleItems.empty()) return;
    for (const auto& [definition, present] : registries.flyByPendingEligibleItems) {
      if (!definition) continue;
      // A definition marked present is added only if the caller's test accepts it. One marked
      // absent is removed without asking the test.
      if (present && eligible(*definition)) registries.flyByEligibleItems.insert(definition);
      if (!present) registries.flyByEligibleItems.erase(definition);
    }
    registries.flyByPendingEligibleItems.clear();
  }
  // Counts objects on cells that are neither dead nor fogged and stops at the limit, so the answer
  // is capped: five placed objects with a limit of 3 give 3. An unknown definition gives 0.
  std::int32_t CountPlaced(const MatchObjectDefinition& definition, std::int32_t limit) override {
    std::shared_ptr<MatchObjectDefinition> shared;
    if (!MatchObjectDefinition::Definitions.TryGetValue(definition.PrefabName, shared)) return 0;
    BoardRegistries::ObjectList list;
    if (!Registries().drawnObjectLists.TryGetValue(shared, list)) return 0;
    Board* board = Registries().board.Get();
    std::int32_t count = 0;
    for (const auto& handle : list) {
      if (count >= limit) break;
      DrawnObject* object = handle.Get();
      if (!object || !board || !object->GetMetaCell()) continue;
      const Cell* cell = board->GetCell(object->X(), object->Y());
      if (cell && !cell->Dead() && !cell->Fogged()) ++count;
    }
    return count;
  }

 private:
  // Asks the played board for its registries at every use instead of keeping a reference to them.
  BoardRegistries& Registries() const { return m_played.Registries(); }
  // Stricter than the test in CountPlaced: the cell must also be empty or occupied by this very
  // object. A cell taken by something else is refused.
  const Cell* ValidCell(std::size_t index) const {
    DrawnObject* object = m_copy[index].Get();
    Board* board = Registries().board.Get();
    if (!object || !board || !object->GetMetaCell()) return nullptr;
    const Cell* cell = board->GetCell(object->X(), object->Y());
    if (!cell || cell->Dead() || cell->Fogged()) return nullptr;
    if (cell->Occupant() && cell->Occupant() != object) return nullptr;
    return cell;
  }

  PlayedBoard m_played;
  // Handles rather than pointers, because objects may be destroyed between CopyObjects and the
  // later calls by index; such an entry then reads as null and is treated as having no cell or
  // neighbours.
  std::vector<platform::Handle<DrawnObject>> m_copy;
  // This and the set below are scratch space for SameNeighbours, which clears them before filling
  // them; they carry nothing from one call to the next.
  std::vector<Cell*> m_adjacent;
  std::set<DrawnObject*> m_neighbours;
};

// Goes through text because the key-value store has its own JSON type, while the manager's
// services exchange nlohmann::json.
nlohmann::json Plain(const KvStoreManager::Json& values) { return nlohmann::json::parse(values.dump()); }

// Puts the essential save objects and the level files, including the new orb, into one save set,
// so that a purchase and what it bought are written together. Does nothing while saving is
// disabled.
void SaveLevelWithPlayerData(GameRoot* root, DrawnObject* orb) {
  if (!root || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  // Without a level that has save data there are no level files to add, so the general save is
  // used instead.
  if (!level || !data || !data->Saves) {
    GameCustomCallServices::SaveNow(root, "a fly-by set offer purchase");
    return;
  }
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  AddLevelFilesWithNewObjects(set, *level, {orb});
  // Started but not waited for: the caller carries on before the write has finished.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// The root's manager behind the game's view of it, with the board it reads and the orb of the
// purchase being saved.
class GameFlyByShops final : public IFlyByShopsManager {
 public:
  // Members are built in the order they are declared, and this relies on it: m_board copies
  // m_played, and Services() reads m_link and m_played, so m_manager has to come last. Services()
  // runs before the manager exists and may only capture this, not use m_manager directly.
  explicit GameFlyByShops(GameRoot& root)
      : m_link(root.Link()), m_played(root.Context().BoardInPlay()), m_board(m_played), m_manager(Services()) {
    SystemEventManager<SystemEventType>& events = root.SystemEventManager();
    // The listeners are bound to this object's address, so the object must stay where it is, and
    // the destructor has to remove them with the same binding.
    events.Subscribe(SystemEventType::LevelLoaded, Listener::Bind<&GameFlyByShops::HandleLevelLoaded>(this));
    events.Subscribe(SystemEventType::VireqUpdated, Listener::Bind<&GameFlyByShops::HandleVireqUpdated>(this));
  }
  // Runs before any member is destroyed, so the offers are still alive while their orbs and
  // parachutes let go of them. Detach is used instead of Cleanup, and handles whose object has
  // already gone are skipped.
  ~GameFlyByShops() override {
    // The manager and its offers go first; the board objects of the scene may outlive them.
    for (auto& [offer, orb] : m_orbs)
      if (Component_BaseFlyByShopOrb* live = orb.Get()) live->Detach();
    for (auto& [offer, parachute] : m_parachutes)
      if (Component_FlyByShopSetOffer* live = parachute.Get()) live->Detach();
    // The root may already be gone, in which case there is no event manager left to unsubscribe
    // from.
    if (GameRoot* root = m_link.Get()) {
      root->SystemEventManager().Unsubscribe(SystemEventType::LevelLoaded,
                                             Listener::Bind<&GameFlyByShops::HandleLevelLoaded>(this));
      root->SystemEventManager().Unsubscribe(SystemEventType::VireqUpdated,
                                             Listener::Bind<&GameFlyByShops::HandleVireqUpdated>(this));
    }
  }

  FlyByShopsManager& Manager() { return m_manager; }

  void Init() override { m_manager.Init(); }
  void Update(float deltaTime) override { m_manager.Update(deltaTime); }
  bool AnyFlyByShopEnabled() const override { return m_manager.IsAnyFlyByShopEnabled(); }
  bool IsFlyByEligible(const MatchObjectDefinition& definition) const override {
    return m_manager.IsEligibleFlyByItemDefinition(&definition);
  }
  bool IsFlyByOfferEnabled(FlyByOfferID offer) const override {
    switch (offer) {
      case FlyByOfferID::CampSetOffer: return m_manager.IsCampSetOfferEnabled();
      case FlyByOfferID::EventSetOffer: return m_manager.IsEventSetOfferEnabled();
      case FlyByOfferID::ItemsOffer: return m_manager.IsItemsOfferEnabled();
      case FlyByOfferID::IAPOffer: return m_manager.IsIAPOfferEnabled();
    }
    // Reached only for a value outside the four listed offers.
    return false;
  }
  // The two kinds of offer keep their state in different places: a set offer counts as active by
  // its save data, an orb offer by its ViewState. An offer that doesn't exist, or a set offer
  // without save data, is inactive.
  bool IsFlyByOfferActive(FlyByOfferID offer) const override {
    const FlyByShopSetOffer* set = offer == FlyByOfferID::CampSetOffer    ? m_manager.CampSetOffer()
                                   : offer == FlyByOfferID::EventSetOffer ? m_manager.EventSetOffer()
                                                                          : nullptr;
    if (set) return set->SaveData() && set->SaveData()->State == FlyByShopOfferState::Active;
    // The cast gives both branches of the conditional the shared base type, without which the
    // expression wouldn't compile for two different offer classes.
    const FlyByShopOrbOffer* orb = offer == FlyByOfferID::ItemsOffer ? static_cast<const FlyByShopOrbOffer*>(m_manager.ItemsOffer())
                                   : offer == FlyByOfferID::IAPOffer ? m_manager.IAPOffer()
                                                                     : nullptr;
    return orb && orb->ViewState == FlyByShopOfferState::Active;
  }
  double GemCostFactor(FlyByGemCost cost) const override {
    return m_manager.GemCostFactor(static_cast<std::int32_t>(cost));
  }
  // Queues the dialog belonging to the offer. If the manager has no such offer, nothing is queued
  // and the caller isn't told.
  void EnqueueOfferDialog(FlyByOfferID offer) override {
    FlyByShopSetOffer* set = offer == FlyByOfferID::CampSetOffer    ? m_manager.CampSetOffer()
                             : offer == FlyByOfferID::EventSetOffer ? m_manager.EventSetOffer()
                                                                    : nullptr;
    if (set) {
      PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyBySetOffer::ModalDefinition>(*set), PopupAdditionMode::ENQUEUE);
      return;
    }
    GameRoot* root = m_link.Get();
    if (offer == FlyByOfferID::ItemsOffer && m_manager.ItemsOffer() && root) {
      PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByItemOffers::ModalDefinition>(
                             *m_manager.ItemsOffer(),
                             [link = m_link]() -> Component_UGUI_ModalFlyByItemOffers::Events* {
                               // Looked up when the dialog asks for the events, not when it is
                               // queued, since the root may have gone while the dialog waited.
                               GameRoot* game = link.Get();
                               return game ? &game->SystemEventManager() : nullptr;
                             }),
                         PopupAdditionMode::ENQUEUE);
      return;
    }
    if (offer == FlyByOfferID::IAPOffer && m_manager.IAPOffer())
      PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByIAPOffer::ModalDefinition>(*m_manager.IAPOffer()),
                         PopupAdditionMode::ENQUEUE);
  }
  double ShopCostMultiplierPermaIncreaseItems() const override {
    // Gives 0 until a misc row has been loaded, so callers have to be ready for a zero multiplier.
    return m_manager.TuningMisc() ? m_manager.TuningMisc()->ShopCostMultiplierPermaIncreaseItems : 0.0;
  }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;
  void HandleLevelLoaded(Events::SystemEvent) { m_manager.OnLevelLoaded(); }
  void HandleVireqUpdated(Events::SystemEvent) { m_manager.OnVireqGameWideExperimentsLoaded(); }

  // Builds the table of functions through which the manager reaches the game. Most of them capture
  // a copy of the link and resolve it when called; those that need the orbs, parachutes or board
  // capture this, which holds because this object owns the manager.
  FlyByShopsServices Services() {
    const GameRootLink link = m_link;
    FlyByShopsServices s;
    s.sheets = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.kvData = [](std::int32_t type) -> std::optional<nlohmann::json> {
      KvStoreManager::Json values;
      if (!KvStoreManager::TryGetExperimentData(static_cast<KvStoreManager::ExperimentType>(type), values))
        return std::nullopt;
      return Plain(values);
    };
    s.configSetAndItems = [] { return QVExperimentState::Data().FlyByShopsSetAndItemsOfferExperimentData; };
    s.configIAP = [] { return QVExperimentState::Data().FlyByShopsIAPOfferExperimentData; };
    s.storeConfig = [](const nlohmann::json& setAndItems, const nlohmann::json& iap) {
      // Starts from a copy of the whole experiment config and changes two fields, so the data of
      // other experiments survives the replacement.
      QVExperimentConfig config = QVExperimentState::Data();
      config.FlyByShopsSetAndItemsOfferExperimentData = setAndItems;
      config.FlyByShopsIAPOfferExperimentData = iap;
      QVExperimentState::ReplaceData(std::move(config));
    };
    s.allDefinitions = [] {
      std::vector<std::shared_ptr<const MatchObjectDefinition>> all;
      for (const auto& [name, definition] : MatchObjectDefinition::Definitions) all.push_back(definition);
      return all;
    };
    s.definition = [](const std::string& name) -> std::shared_ptr<const MatchObjectDefinition> {
      std::shared_ptr<MatchObjectDefinition> found;
      MatchObjectDefinition::Definitions.TryGetValue(name, found);
      return found;
    };
    s.isInCamp = [link] { return GamePlace(link.Get()).InAHomeArea(); };
    s.isEventLevel = [link] { return GamePlace(link.Get()).InAnEventArea(); };
    s.inHomeCampArea = [link] { return GamePlace(link.Get()).InHomeCampArea(); };
    s.stateInLevel = [] { return GameRoot::GameState() == GameStateID::InLevel; };
    s.currentEventLevelId = []() -> const std::string* {
      const std::shared_ptr<QVEventDefinition>& event = QVEventManager::GetCurrentEvent();
      // Null means there is no current event or the event has no level id. Otherwise the pointer
      // leads into the event's own definition, not to a copy, so it shouldn't be kept beyond the
      // event.
      if (!event || !event->GetLevelId()) return nullptr;
      return &*event->GetLevelId();
    };
    s.nowSynced = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    s.realtimeSinceStartup = [link] {
      GameRoot* root = link.Get();
      return root ? static_cast<float>(root->RootObject().engine().clock().realtimeSinceStartup()) : 0.0f;
    };
    // The generators' time slices count the engine's clock, which moves between frames only: a
    // generation runs through in the frame it starts, the same on every machine. On the steady clock
    // a fixed-step run drew its offers over as many frames as the machine's speed gave it, so what
    // was offered, where and when depended on the machine.
    s.ticks = [link] {
      GameRoot* root = link.Get();
      const double seconds = root ? root->RootObject().engine().clock().realtimeSinceStartup() : 0.0;
      // Ten million ticks to the second, so 2.5 seconds become 25,000,000. The calculation stays
      // in double, unlike realtimeSinceStartup above, which narrows to float.
      return static_cast<std::int64_t>(seconds * 1e7);
    };
    s.campDragonPower = [played = m_played] { return DrawnObject::GetCampDragonPower(played.Context()); };
    // Hands out the address of a member, valid as long as this object lives and isn't moved.
    s.board = [this]() -> IFlyBySetOfferBoard* { return &m_board; };
    s.randomInt = [](std::int32_t min, std::int32_t max) { return Globals::RandomInt(min, max); };
    s.currentLevelId = [link]() -> std::optional<std::string> {
      GameRoot* root = link.Get();
      const Level* level = root ? root->CurrentLevel() : nullptr;
      if (!level) return std::nullopt;
      return level->ID();
    };
    s.savePlayerFile = [link] { GameCustomCallServices::SaveNow(link.Get(), "the fly-by shops"); };
    // Creates the reward orb of a set offer in the middle of the screen and remembers it for
    // savePurchase. Returns false when the definition, its save record or the orb can't be had.
    s.createOrb = [this](const MatchObjectDefinition& definition) {
      // Forgets the previous purchase's orb first, so a failure further down can't leave
      // savePurchase saving the wrong one.
      m_orb = platform::Handle<DrawnObject>();
      std::shared_ptr<MatchObjectDefinition> shared;
      if (!MatchObjectDefinition::Definitions.TryGetValue(definition.PrefabName, shared)) return false;
      const std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(
          m_played.Site(), shared, ItemSource::Custom(ItemSource::CustomSourceFlyByShopSetOffer));
      if (!record) return false;
      DrawnObject* orb = Level::CreateLevelLootOrb({*record}, "Dialogs/FlyBySetOffer_OrbLabel", LootOrbSourceID::FlyByShops);
      if (!orb) return false;
      // The orb comes from the helper for level loot but was bought, so it is marked as not being
      // a level reward.
      orb->CustomLootBundle().IsLevelReward = false;
      Level::AttachRewardOrbParticles(*orb);
      const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
      orb->SetRootPosition(centre.x, centre.y);
      CameraManager::SetFollowTarget(orb, true, false);
      // From here on savePurchase can find the orb and write it out with the level files.
      m_orb = platform::Handle<DrawnObject>(orb);
      // A second later, unless the orb is gone or empty, it swoops to a free meta cell.
      const platform::Handle<DrawnObject> handle = m_orb;
      // The delayed call captures a handle and a copy of the name, because neither the orb nor the
      // definition reference is sure to last the second. A scene change cancels it.
      GlobalsSceneUtils::WaitThenDo(1.0f, [handle, name = definition.PrefabName] {
        DrawnObject* dropped = handle.Get();
        if (!dropped) return;
        if (dropped->CustomLootBundle().HasLoot() && !dropped->CustomLootBundle().HasInstanceLoot()) return;
        ObjectPlacement::SwoopDropToFreeMetaCell(*dropped);
        platform::EngineLog::Log("FlyByShops: the set offer's orb landed on the board: " + name);
      }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
      NamedSound::Play("SFX_ShortCelebration_1");
      return true;
    };
    s.canAffordGems = [](std::int32_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
    s.chargeGems = [](std::int32_t gems, const MatchObjectDefinition& definition) {
      CurrencySource source;
      source.definition = definition.PrefabName;
      return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::FLY_BY_SHOP_SET_OFFER, &source).charged;
    };
    // The result of the credit is deliberately dropped; the service has no way to report it.
    s.refundGems = [](std::int32_t gems) { (void)Currencies::Credit(CurrencyID::Premium, gems); };
    s.showNotEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(true); };
    // Saves whichever orb createOrb made last, so it belongs after a successful createOrb and
    // before the next one.
    s.savePurchase = [this, link] { SaveLevelWithPlayerData(link.Get(), m_orb.Get()); };
    // Puts the offer's flying object on the board. Any earlier one is removed first, so an offer
    // never has two; if creation fails, the offer is left with none and the caller gets false.
    s.createParachute = [this](FlyByShopSetOffer& offer, const std::string& prefab, bool flyIn) {
      RemoveParachute(offer);
      DrawnObject* object =
          DrawnObject::Create(m_played.Site(), prefab, ItemSource::Custom(ItemSource::CustomSourceFlyByShopSetOffer));
      if (!object) {
        platform::EngineLog::LogError("FlyByShops: no board object of the set offer's template " + prefab);
        return false;
      }
      auto* parachute = object->gameObject().AddComponent<Component_FlyByShopSetOffer>();
      const auto* record = m_manager.SetAndItemsOfferExperimentData();
      // Without an experiment record the horizontal flag is false.
      parachute->Init(offer, flyIn, record && record->SetOfferMoveHorizontal, m_played);
      m_parachutes[&offer] = platform::Handle<Component_FlyByShopSetOffer>(parachute);
      return true;
    };
    s.removeParachute = [this](FlyByShopSetOffer& offer) { RemoveParachute(offer); };
    // Only starts the departure. The map entry stays until RemoveParachute or a new parachute
    // drops it, and by then its handle may already be empty.
    s.floatParachuteAway = [this](FlyByShopSetOffer& offer) {
      const auto it = m_parachutes.find(&offer);
      if (it != m_parachutes.end() && it->second.Get()) it->second.Get()->FloatOffscreenAndCleanup();
    };
    // Creates the orb on the board that opens an items or IAP offer, replacing the offer's earlier
    // orb. Any feature other than ItemsOffer is treated as the IAP offer, both for the item source
    // and for the component.
    s.createOfferOrb = [this](FlyByShopOrbOffer& offer, const std::string& prefab, const std::optional<FlyByWorldPosition>& at) {
      RemoveOrb(offer);
      const bool items = offer.Feature() == FlyByShopFeature::ItemsOffer;
      DrawnObject* object = DrawnObject::Create(m_played.Site(), prefab,
                                                ItemSource::Custom(items ? ItemSource::CustomSourceFlyByShopItemOffer
                                                                         : ItemSource::CustomSourceFlyByShopIAPOffer));
      if (!object) return false;
      Component_BaseFlyByShopOrb* orb = items ? static_cast<Component_BaseFlyByShopOrb*>(object->gameObject().AddComponent<Component_FlyByShopItemsOffer>())
                                              : object->gameObject().AddComponent<Component_FlyByShopIAPOffer>();
      orb->Init(offer, m_played);
      // Without a saved position the orb stays where its creation and Init have put it.
      if (at) orb->SetRootPosition({at->x, at->y, at->z});
      m_orbs[&offer] = platform::Handle<Component_BaseFlyByShopOrb>(orb);
      return true;
    };
    s.removeOfferOrb = [this](FlyByShopOrbOffer& offer) { RemoveOrb(offer); };
    // Turns the contents of a purchase bubble into one loot orb in the middle of the screen. When
    // there is nothing to hand out, it stops before making an orb or saving.
    s.dropBubble = [link, played = m_played](SaveData_PurchaseBubble& bubble) {
      const std::optional<std::vector<SaveData_DrawnObject>> rewards =
          ShopBasketRewards::HandOut(played.Site(), bubble);
      if (!rewards || rewards->empty()) return;
      DrawnObject* orb = Level::CreateLevelLootOrb(*rewards, "Dialogs/FlyByItemsOffer_OrbLabel", LootOrbSourceID::FlyByShops);
      if (!orb) return;
      orb->CustomLootBundle().IsLevelReward = false;
      const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
      orb->SetRootPosition(centre.x, centre.y);
      // The emptied bubble and the orb holding its objects are saved together.
      SaveLevelWithPlayerData(link.Get(), orb);
    };
    // Works like chargeGems but books the spend under the item offer's own type, which keeps the
    // two offers apart in the economy records.
    s.chargeItemGems = [](std::int32_t gems, const MatchObjectDefinition& definition) {
      CurrencySource source;
      source.definition = definition.PrefabName;
      return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::FLY_BY_SHOP_ITEM_OFFER, &source).charged;
    };
    s.raiseSystemEvent = [link](std::int32_t type, std::optional<std::int32_t> data) {
      GameRoot* root = link.Get();
      if (!root) return;
      // An event without data still needs an argument, so an empty BoxedValue is sent in place of
      // the boxed number.
      root->SystemEventManager().RaiseEvent(static_cast<SystemEventType>(type), data ? BoxedValue::Box(*data) : BoxedValue());
    };
    s.canMakePurchase = [] { return Currencies::CanMakePurchase(); };
    s.billingReady = [] { return Billing::Ready(); };
    s.billingTransactionInProgress = [] { return Billing::TransactionInProgress(); };
    s.tryMakePurchase = [](const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) { (void)Billing::TryMakePurchase(pack); };
    s.confirmSubscription = [](const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) {
      // The hook is optional; if none is installed, the request is dropped without a message.
      if (const auto& confirm = DailyPassHooks::Installed().confirmPurchase) confirm(pack);
    };
    s.dailyPassRunning = [] { return DailyPassHooks::Running(); };
    // The offers name their fields; the event puts them in its own order and reads the level itself.
    s.funnel = [](const std::map<std::string, std::string>& fields) {
      // A field the offer didn't name is sent as an empty string.
      const auto text = [&](const char* key) {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
      };
      // A missing field and text that isn't a number both give -1, which keeps them apart from a
      // real 0: "90" gives 90 and an empty string gives -1.
      const auto seconds = [&](const char* key) {
        const auto found = fields.find(key);
        if (found == fields.end()) return -1;
        try {
          return static_cast<int>(std::stoll(found->second));
        } catch (const std::exception&) {
          return -1;
        }
      };
      QVAnalyticsHelper::SendFlyByShopsFunnelEvent(text("type"), text("step"), text("content"), text("item_id"),
                                                   text("price"), text("offer_id"), seconds("time_left"),
                                                   seconds("cooldown_timer"));
    };
    s.recordException = [](const std::string& name, const std::string& message,
                           const std::map<std::string, std::string>& keys) {
      ErrorReporting::RecordException(name, message, keys);
    };
    s.engineError = [](const std::string& line) { platform::EngineLog::LogError(line); };
    s.engineLog = [](const std::string& line) { platform::EngineLog::Log(line); };
    return s;
  }

  // Cleans up the orb if it still exists and drops the entry either way. The iterator is used
  // again after Cleanup, so Cleanup must not remove this entry itself. Calling it for an offer
  // without an orb does nothing.
  void RemoveOrb(FlyByShopOrbOffer& offer) {
    const auto it = m_orbs.find(&offer);
    if (it == m_orbs.end()) return;
    if (Component_BaseFlyByShopOrb* orb = it->second.Get()) orb->Cleanup();
    m_orbs.erase(it);
  }

  // The counterpart of RemoveOrb for set offers, with the same rule about Cleanup.
  void RemoveParachute(FlyByShopSetOffer& offer) {
    const auto it = m_parachutes.find(&offer);
    if (it == m_parachutes.end()) return;
    if (Component_FlyByShopSetOffer* parachute = it->second.Get()) parachute->Cleanup();
    m_parachutes.erase(it);
  }

  GameRootLink m_link;
  // The board the root's context plays: where the offers' objects are made and what the set
  // offers read.
  PlayedBoard m_played;
  GameSetOfferBoard m_board;
  // Both maps use the offer's address as the key, so an offer must keep its address while it has
  // an entry.
  std::map<const FlyByShopSetOffer*, platform::Handle<Component_FlyByShopSetOffer>> m_parachutes;
  std::map<const FlyByShopOrbOffer*, platform::Handle<Component_BaseFlyByShopOrb>> m_orbs;
  // The orb of the latest set-offer purchase; empty before the first one and after a failed
  // createOrb.
  platform::Handle<DrawnObject> m_orb;
  // Declared last on purpose: it is built after everything its services read, and destroyed first,
  // while the board and the maps those services point to still exist.
  FlyByShopsManager m_manager;
};

// The fly-by record of the player data goes to and comes from the root's manager.
class FlyByShopsPlayerDataHook final : public IPlayerDataHook {
 public:
  // Keeps the link and not the manager, because the installed hook is shared and may outlive the
  // manager. Saving and loading then simply do nothing.
  explicit FlyByShopsPlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (FlyByShopsManager* manager = FlyByShopsFeature::Of(m_link.Get())) manager->OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (FlyByShopsManager* manager = FlyByShopsFeature::Of(m_link.Get())) manager->OnLoad(record);
  }

 private:
  GameRootLink m_link;
};

}  // namespace

// Gives null when there is no root or the root has no fly-by shops. The cast is unchecked, so the
// root's fly-by shops must be the object made by the factory in Install.
FlyByShopsManager* FlyByShopsFeature::Of(GameRoot* root) {
  auto* shops = root ? static_cast<GameFlyByShops*>(root->FlyByShops()) : nullptr;
  return shops ? &shops->Manager() : nullptr;
}

// Covers the three dialogs that EnqueueOfferDialog can show; a new offer dialog has to be
// registered here as well.
void FlyByShopsFeature::RegisterTemplates(platform::Engine& engine) {
  Component_UGUI_ModalFlyBySetOffer::RegisterTemplate(engine);
  Component_UGUI_ModalFlyByItemOffers::RegisterTemplate(engine);
  Component_UGUI_ModalFlyByIAPOffer::RegisterTemplate(engine);
}

// Stores the factory in the context's feature hooks. Nothing is built until the factory is called,
// and each call also points the player-data, shop and billing hooks at the root it was given.
void FlyByShopsFeature::Install(GameContext& context) {
  FlyByShopsHooks& hooks = context.Features().flyByShops;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IFlyByShopsManager> {
    auto shops = std::make_unique<GameFlyByShops>(root);
    PlayerDataHooks::Install(PlayerDataPart::FlyByShops, std::make_shared<FlyByShopsPlayerDataHook>(root.Link()));
    // The gem-pack catalogue hands its packs to the IAP offer and falls back to it for ids it does
    // not know, both only while the IAP offer is enabled.
    ShopHooks& packs = root.Context().Shop();
    packs.registerFlyByShopsPack = [link = root.Link()](const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) {
      // Each of these hooks finds the manager again when called. The factory passes ownership to
      // its caller, so a captured pointer could outlive the object.
      FlyByShopsManager* manager = FlyByShopsFeature::Of(link.Get());
      if (manager && manager->IsIAPOfferEnabled()) manager->TryRegisterPremiumCurrencyPackDefinition(pack);
    };
    packs.flyByShopsPack = [link = root.Link()](const std::string& id) -> std::shared_ptr<PremiumCurrencyPackDefinition> {
      FlyByShopsManager* manager = FlyByShopsFeature::Of(link.Get());
      // Stays null when the manager is gone, the offer is disabled or the id is unknown, and the
      // catalogue receives that null.
      std::shared_ptr<PremiumCurrencyPackDefinition> pack;
      if (manager && manager->IsIAPOfferEnabled()) manager->TryGetPremiumCurrencyPackDefinition(id, pack);
      return pack;
    };
    Billing::GrantHooks().mysticOfferPurchased = [link = root.Link()](const Billing::Pack& pack) {
      // Unlike the two pack hooks, this one doesn't ask whether the IAP offer is enabled, so a
      // completed purchase still reaches the manager after the offer has been switched off. The
      // cast removes const because the manager takes a mutable pack.
      if (FlyByShopsManager* manager = FlyByShopsFeature::Of(link.Get()))
        manager->MysticOfferPurchaseSuccess(std::const_pointer_cast<PremiumCurrencyPackDefinition>(pack));
    };
    return shops;
  };
}

}  // namespace ashvale
