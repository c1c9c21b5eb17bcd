/*
 * Binds the seasonal offers manager to the running game. Install leaves a maker in the context's
 * hooks; run for a root, it builds an adapter that owns the manager, and adds the player-data hook
 * and the shop's questions. Game events and shop calls pass through the adapter into the manager,
 * which reaches back to the game through the service functions it got at construction. The hooks
 * hold a root link and look the manager up at each call, so they find nothing, rather than a stale
 * pointer, when it is gone.
 */
#include "features/seasonal_offers/SeasonalOffersFeature.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleService.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventType.h"
#include "features/seasonal_offers/SeasonalOfferDialogs.h"
#include "features/seasonal_offers/SeasonalOffersManager.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopV2Manager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Kind = SeasonalOffersManager::ItemKind;

// Drops the offer id: the shops get the window and the discount alone.
SeasonalOffer ShopForm(const SeasonalOffersExperimentData::SeasonalOffer& offer) {
  return SeasonalOffer{offer.StartTime, offer.EndTime, offer.DiscountPercent};
}

// The root's manager behind the game's view of it, with its listeners.
class GameSeasonalOffers final : public ISeasonalOffersManager {
 public:
  explicit GameSeasonalOffers(GameRoot& root)
      : m_link(root.Link()), m_board(root.Context().BoardInPlay()), m_manager(Services()) {}
  // The listeners are bound to this object's address, so they must be detached before it goes.
  ~GameSeasonalOffers() override { Unsubscribe(); }

  SeasonalOffersManager& Manager() { return m_manager; }

  // Listeners are attached first, so an event raised while the manager starts can already reach
  // it.
  void Init() override {
    Subscribe();
    m_manager.Init();
  }
  void Update(float deltaTime) override { m_manager.Update(deltaTime); }
  void OnEnterCamp() override { m_manager.OnEnterCamp(); }
  bool Enabled() const override { return m_manager.AreSeasonalOffersEnabled(); }
  // introPending is fixed at the moment of the call, while hasActiveOfferAt asks the manager anew
  // each time. That function captures this, so it must not be called after this object is gone.
  std::optional<SeasonalOffersState> NotificationState() override {
    SeasonalOffersState state;
    state.hasActiveOfferAt = [this](std::int64_t at) { return m_manager.HasActiveOfferAtTime(at); };
    state.introPending = m_manager.ShouldShowIntroPopup() && !m_manager.HaveSeenIntroPopup();
    return state;
  }
  // The argument holds either an item's tags or a single save id. The tag test goes first; a list
  // of one that fails it is then tried as a build item's save id.
  bool IsSeasonalOffer(const std::vector<std::string>& tagsOrSaveId) const override {
    if (SeasonalOffersManager::ContainsSeasonalOffer(&tagsOrSaveId)) return true;
    return tagsOrSaveId.size() == 1 && SeasonalOffersManager::IsSeasonalOffer(Kind::Build, {}, tagsOrSaveId.front());
  }
  // Tags win over save ids: the whole list is asked as tags before its entries are tried one by
  // one as save ids.
  std::optional<SeasonalOffer> ActiveOffer(const std::vector<std::string>& tagsOrSaveId) const override {
    if (const auto* offer = m_manager.GetActiveSeasonalOffer(&tagsOrSaveId)) return ShopForm(*offer);
    for (const std::string& saveId : tagsOrSaveId)
      if (const auto* offer = m_manager.GetActiveSeasonalOffer(saveId)) return ShopForm(*offer);
    return std::nullopt;
  }
  std::vector<std::string> ActiveOfferTags() override { return m_manager.GetActiveOfferTags(); }
  // The shop form carries no id, so a full record is rebuilt from the window and discount for the
  // manager.
  std::int64_t SecondsLeft(const SeasonalOffer& offer) const override {
    const SeasonalOffersExperimentData::SeasonalOffer full{"", offer.StartTime, offer.EndTime, offer.DiscountPercent};
    return m_manager.GetSecondsLeftForSeasonalOffer(&full);
  }
  // Treasure and gem items are asked for by the seasonal tag, build items by a piece of their save
  // id. Other tabs get no badge.
  bool ShouldBadgeTab(ShopV2_Tab_Behavior tab) const override {
    switch (tab) {
      case ShopV2_Tab_Behavior::Treasure: return m_manager.ShouldBadgeItem(Kind::Catalogue, {SeasonalOffersManager::kSeasonalOfferTag}, "");
      case ShopV2_Tab_Behavior::Gems: return m_manager.ShouldBadgeItem(Kind::GemPack, {SeasonalOffersManager::kSeasonalOfferTag}, "");
      case ShopV2_Tab_Behavior::Build: return m_manager.ShouldBadgeItem(Kind::Build, {}, SeasonalOffersManager::kSaveIDSeasonalSubstring);
      default: return false;
    }
  }
  void MarkTabSeen(ShopV2_Tab_Behavior tab) override { m_manager.MarkTabSeen(static_cast<std::int32_t>(tab)); }

  // A seasonal row of the tabbed shop was bought: a building by its save id, else a catalogue row.
  void OnItemPurchased(const std::string& saveId) override {
    if (m_manager.GetActiveSeasonalOffer(saveId)) {
      m_manager.OnSeasonalOfferItemEvent("success", Kind::Build, {}, saveId);
      return;
    }
    // The menu is searched so that the event carries the row's tags. The return leaves both loops,
    // so a row listed under several tags is reported once.
    for (const auto& [tag, rows] : ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag())
      for (const auto& row : rows)
        if (row && row->SaveID == saveId && row->Tags) {
          m_manager.OnSeasonalOfferItemEvent("success", Kind::Catalogue, *row->Tags, saveId);
          return;
        }
    // No tagged row matched; the purchase is still reported, without tags.
    m_manager.OnSeasonalOfferItemEvent("success", Kind::Catalogue, {}, saveId);
  }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;
  using ActionListener = GameActionHandler::ActionDelegate;

  void HandleVireqUpdated(Events::SystemEvent) { m_manager.OnVireqUpdated(); }
  // The event may carry the pack as a shared or a raw pointer. With no pack the manager gets
  // nullopt as tags, while a pack without tags gives an empty list, so the two cases stay
  // distinct.
  void HandlePurchase(Events::SystemEvent event) {
    const PremiumCurrencyPackDefinition* pack = nullptr;
    if (const auto* shared = event.Data.As<std::shared_ptr<PremiumCurrencyPackDefinition>>()) pack = shared->get();
    else if (const auto* raw = event.Data.As<const PremiumCurrencyPackDefinition*>()) pack = *raw;
    if (!pack) {
      m_manager.OnIapPurchaseSuccess(std::nullopt, "");
      return;
    }
    m_manager.OnIapPurchaseSuccess(pack->Tags.value_or(std::vector<std::string>{}), pack->SaveID);
  }
  void HandleAction(GameActionTypeID action, DrawnObject*, std::int32_t) {
    m_manager.OnMergeAction(static_cast<std::int32_t>(action));
  }

  // Detaches first, so a second Init does not register the listeners twice. With the root gone
  // nothing is attached and m_subscribed stays false.
  void Subscribe() {
    Unsubscribe();
    GameRoot* root = m_link.Get();
    if (!root) return;
    root->SystemEventManager().Subscribe(SystemEventType::VireqUpdated, Listener::Bind<&GameSeasonalOffers::HandleVireqUpdated>(this));
    root->SystemEventManager().Subscribe(SystemEventType::PurchaseCompleted, Listener::Bind<&GameSeasonalOffers::HandlePurchase>(this));
    GameActionHandler::OnAction.AddListener(ActionListener::Bind<&GameSeasonalOffers::HandleAction>(this));
    m_subscribed = true;
  }
  // Returns at once when nothing is attached, so Subscribe and the destructor can both call it.
  // The action listener goes before the root check because OnAction is static and must be cleared
  // even when the root, which gives access to the other two, is gone.
  void Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    GameActionHandler::OnAction.RemoveListener(ActionListener::Bind<&GameSeasonalOffers::HandleAction>(this));
    GameRoot* root = m_link.Get();
    if (!root) return;
    root->SystemEventManager().Unsubscribe(SystemEventType::VireqUpdated, Listener::Bind<&GameSeasonalOffers::HandleVireqUpdated>(this));
    root->SystemEventManager().Unsubscribe(SystemEventType::PurchaseCompleted, Listener::Bind<&GameSeasonalOffers::HandlePurchase>(this));
  }

  // The functions capture copies of the link and the board, not this, so they do not depend on the
  // adapter's address.
  SeasonalOffersServices Services() {
    const GameRootLink link = m_link;
    const PlayedBoard board = m_board;
    SeasonalOffersServices s;
    s.experimentJson = []() -> std::optional<nlohmann::json> { return QVExperimentState::Data().SeasonalOffersExperimentData; };
    s.nowSynced = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    s.clockKnown = [] { return QVDate::IsSynced(); };
    s.savePlayerFile = [link] { GameCustomCallServices::SaveNow(link.Get(), "the seasonal offers"); };
    s.funnel = [](const std::map<std::string, std::string>& fields) {
      const auto text = [&](const char* key) {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
      };
      std::int64_t timer = 0;
      try {
        // std::stoll throws on overflow and on a text that does not start with a number, such as
        // the empty text of a missing field. Both cases send 0; "90" sends 90.
        timer = std::stoll(text("timer"));
      } catch (const std::exception&) {
        timer = 0;
      }
      QVAnalyticsHelper::SendSeasonalOfferFunnelEvent(text("offer_type"), text("step"), timer);
    };
    s.isInCamp = [link] { return GamePlace(link.Get()).IsInCamp(); };
    // Answers 0 when there is no root, level or board context, before the board is touched.
    s.campDragonPower = [link, board]() -> std::int32_t {
      GameRoot* root = link.Get();
      if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
      return DrawnObject::GetCampDragonPower(board.Context());
    };
    // Without a bundle service a bundle counts as not loaded.
    s.isBundleLoaded = [](const std::string& bundle) {
      return ServiceLocator::Instance().HasService<IAssetBundleService>() &&
             QVServices::GetAssetBundleService().IsAssetBundleLoaded(bundle);
    };
    // done runs at once when there is no bundle service, otherwise when the preload reports back.
    // The preload's result is ignored, so done does not prove that the bundle is loaded.
    s.preloadBundle = [](const std::string& bundle, std::function<void()> done) {
      if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) {
        done();
        return;
      }
      QVAssetBundleServiceUtility::PreLoadAssetBundleAsync(bundle, [done = std::move(done)](bool) { done(); });
    };
    s.isIAPItem = [link](const std::string& tag) {
      GameRoot* root = link.Get();
      return root && root->ShopV2Manager() && root->ShopV2Manager()->IsTagForIAPItem(tag);
    };
    s.isKnownTemplate = [](const std::string& name) {
      std::shared_ptr<MatchObjectDefinition> found;
      return !name.empty() && MatchObjectDefinition::Definitions.TryGetValue(name, found);
    };
    // The reward is made as save data first and then moved into the dialog. An unknown template, a
    // missing board context or a reward that cannot be made ends this with no dialog queued.
    s.queueIntro = [board](const std::string& rewardTemplate) {
      std::shared_ptr<MatchObjectDefinition> definition;
      if (!MatchObjectDefinition::Definitions.TryGetValue(rewardTemplate, definition) || !GameBoardContext::Get()) return;
      std::optional<SaveData_DrawnObject> reward = DrawnObject::Create_SaveData(
          board.Site(), definition, ItemSource::Custom(ItemSource::CustomSourceSeasonalOffer));
      if (!reward) return;
      auto dialog = std::make_shared<Component_UGUI_ModalSeasonalOfferIntro_ModalDefinition>(std::move(*reward));
      dialog->SetObscureScreen(false);
      PopupManager::Show(std::move(dialog), PopupAdditionMode::ENQUEUE);
      platform::EngineLog::Log("SeasonalOffers: the intro dialog is queued with its free " + rewardTemplate);
    };
    // Unlike the intro, this makes no checks: the offer and texts go straight to the dialog.
    s.queuePromo = [](const SeasonalOffersExperimentData::SeasonalOffer& offer, const std::string& image,
                      const std::string& header, const std::string& body) {
      auto dialog = std::make_shared<Component_UGUI_ModalSeasonalOfferPromo_ModalDefinition>(offer, image, header, body);
      dialog->SetObscureScreen(false);
      PopupManager::Show(std::move(dialog), PopupAdditionMode::ENQUEUE);
      platform::EngineLog::Log("SeasonalOffers: the promo dialog is queued for " + offer.OfferId);
    };
    return s;
  }

  // Get() can return null, so code that uses the root through it tests the result first.
  GameRootLink m_link;
  // The board whose dragon power the offers read and where their free rewards are made.
  PlayedBoard m_board;
  // Must stay declared after m_link and m_board: members are built in this order, and Services()
  // copies both while the manager is being constructed.
  SeasonalOffersManager m_manager;
  // True from a completed Subscribe until the next Unsubscribe.
  bool m_subscribed = false;
};

// The seasonal record of the player data goes to and comes from the root's manager.
class SeasonalOffersPlayerDataHook final : public IPlayerDataHook {
 public:
  // Keeps the link rather than the manager, which is looked up at each save and load; without one
  // the record is left alone.
  explicit SeasonalOffersPlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (SeasonalOffersManager* manager = SeasonalOffersFeature::Of(m_link.Get())) manager->OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (SeasonalOffersManager* manager = SeasonalOffersFeature::Of(m_link.Get())) manager->OnLoad(record);
  }

 private:
  GameRootLink m_link;
};

// The downcast is unchecked. It holds because the maker in Install creates the root's offers as
// this class; another implementation of the interface would break it.
GameSeasonalOffers* OffersOf(GameRoot* root) {
  return root ? static_cast<GameSeasonalOffers*>(root->SeasonalOffers()) : nullptr;
}

}  // namespace

// The pointer aims into the adapter, so it lasts no longer than the root's offers object.
SeasonalOffersManager* SeasonalOffersFeature::Of(GameRoot* root) {
  GameSeasonalOffers* offers = OffersOf(root);
  return offers ? &offers->Manager() : nullptr;
}

// Does nothing while saving is disabled. The level's files are added when there is an orb and a
// level with save data; otherwise the plain save is used.
void SeasonalOffersFeature::SaveWithOrb(GameRoot* root, const DrawnObject* orb) {
  if (!root || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  if (!orb || !level || !data || !data->Saves) {
    GameCustomCallServices::SaveNow(root, "the seasonal intro reward");
    return;
  }
  // The essential objects and the level's files go into one set, so the orb is handed over in the
  // same save. The result is not awaited.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  AddLevelFilesWithNewObjects(set, *level, {orb});
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// The dialog services are installed before the templates are registered. They ask for
// Game::Instance() when called, not now, so they follow the root that is current at that time.
void SeasonalOffersFeature::RegisterTemplates(platform::Engine& engine) {
  InstallSeasonalOfferDialogServices({[] { return Of(Game::Instance()); },
                                      [](const DrawnObject* orb) { SaveWithOrb(Game::Instance(), orb); }});
  Component_UGUI_ModalSeasonalOffer_Intro::RegisterTemplate(engine);
  Component_UGUI_ModalSeasonalOffer_Promo::RegisterTemplate(engine);
}

// Stores the maker; nothing is built until it is run with a root.
void SeasonalOffersFeature::Install(GameContext& context) {
  SeasonalOffersHooks& hooks = context.Features().seasonalOffers;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<ISeasonalOffersManager> {
    auto offers = std::make_unique<GameSeasonalOffers>(root);
    PlayerDataHooks::Install(PlayerDataPart::SeasonalOffers, std::make_shared<SeasonalOffersPlayerDataHook>(root.Link()));
    // The older shop menu's seasonal questions.
    ShopHooks& shop = root.Context().Shop();
    // The shop's functions look the offers up at each call, so they answer false while the root
    // has none and after the root is gone.
    shop.seasonalOffersEnabled = [link = root.Link()] {
      GameSeasonalOffers* live = OffersOf(link.Get());
      return live && live->Enabled();
    };
    shop.isSeasonalOffer = [link = root.Link()](const std::vector<std::string>& tagsOrIds) {
      GameSeasonalOffers* live = OffersOf(link.Get());
      return live && live->IsSeasonalOffer(tagsOrIds);
    };
    return offers;
  };
}

}  // namespace ashvale
