#include "features/daily/DragonShrineFeature.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "assets/images/ImageDownloader.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/FXPool.h"
#include "board/FXPoolObject.h"
#include "board/LootBundle.h"
#include "board/DeathReasonID.h"
#include "board/ObjectPlacement.h"
#include "board/Tween.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/CurrencyID.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/daily/DragonShrineManager.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "game/CameraManager.h"
#include "game/DragonShrineHooks.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/QVCinematicController.h"
#include "game/effects/FloatingText.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/experiments/KvStoreManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "game/widgets/LootInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

std::function<platform::GameObject*()>& SparkTrailTarget() {
  static std::function<platform::GameObject*()> target;
  return target;
}

std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (!name.empty()) MatchObjectDefinition::Definitions.TryGetValue(name, definition);
  return definition;
}

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Where the shrine's spark and chest start their glide to a free cell: in the view, a sixth of the
// screen below its middle. Made at the board's origin they would take the free cell nearest that
// corner, off the camp's land and out of the camera's reach; the middle itself is where the camera
// rests after a beacon's celebration, and a beacon takes the taps of what lies under it.
platform::Vector3 InView() {
  platform::Vector3 screen = GlobalsSceneUtils::GetScreenCenter_Screenpace();
  const platform::Camera* camera = GlobalsSceneUtils::GetMainCamera();
  if (!camera) return GlobalsSceneUtils::GetScreenCenter_WorldSpace();
  screen.y -= static_cast<float>(camera->pixelHeight()) / 6.0f;
  return camera->ScreenToWorldPoint(screen);
}

// The camera glides to the object and follows it in a short close-up.
void CloseUpOn(DrawnObject& object) {
  CameraManager::SetFollowTarget(&object, true, false);
  if (QVCinematicController::TryStartCinematicZoom({}, 1.0f, 3.5f)) QVCinematicController::EndCinematic(1.5f, true, {});
}

// Whether the camp is quiet for the player: no dialog shows or holds the game, no cinematic runs
// and the camera is not gliding or jumping anywhere (following an object or the player's own drag
// count as quiet).
bool CampQuiet() {
  if (Game::IsSimulationPaused() || PopupManager::AnyDialogShowing() || QVCinematicController::IsInCinematic())
    return false;
  const CameraManager* camera = CameraManager::Instance();
  if (!camera) return true;
  switch (camera->State()) {
    case CameraStateID::GlideToFollowTarget:
    case CameraStateID::JumpToObject:
    case CameraStateID::JumpToPosition:
    case CameraStateID::GlideToPosition:
      return false;
    default:
      return true;
  }
}

// The promo's first spark lands in the view, on a cell a tap reaches, and the camera closes up on
// it; its tip follows, asking the player to tap it.
void DropFirstSpark(const PlayedBoard& board) {
  DrawnObject* spark =
      DrawnObject::Create(board.Site(), DragonShrineManager::kFirstSparkTemplate, ItemSource::Untracked);
  if (!spark) {
    platform::EngineLog::LogError(std::string("Dragon Shrine: no template ") + DragonShrineManager::kFirstSparkTemplate);
    return;
  }
  platform::EngineLog::Log("Dragon Shrine: the first spark drops into the view");
  spark->SetRootPosition(InView());
  DrawnObject* landed = ObjectPlacement::MoveDropToFreeMetaCell_OrShoveIntoOrb(
      *spark, CreatedThisFrame::Yes, ObjectPlacementMoveTypeID::Swoop, ReachableByTap::Yes);
  if (landed) CloseUpOn(*landed);
  GlobalsSceneUtils::WaitThenDo(1.5f, [] { (void)TomeTipManager::ShowGameTip(std::string_view("Shrine_FTUE")); },
                                GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

// The dragon power that unlocks the shrine may unlock other camp features with it (the dens, the
// beacons), whose celebrations take the camera one after the other, a moment apart: a spark dropped
// at once would be left out of the view they end on. The spark waits until the camp has been quiet
// for a while, so it lands in the view the player is left with; a camp that never quiets (a dialog
// left open) has it dropped after the longest wait all the same. A wait that its camp does not
// outlive (a scene change, another level loaded, the end of the start) ends without the spark,
// which the shrine still owes: the next camp load drops it.
constexpr float kQuietPollSeconds = 0.1f;
constexpr double kQuietSecondsBeforeTheSpark = 2.0;
constexpr double kLongestWaitForTheSpark = 60.0;

double GameTime() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().time() : 0.0;
}

// What the first spark's wait shares with the level loads: whether a wait runs (a scene change ends
// it without a word, so every level load clears this), and the count of level loads, by which a wait
// finds that its camp was loaded anew.
struct FirstSparkWait {
  bool waiting = false;
  std::uint64_t levelLoads = 0;
};

// Polled on the game's clock from `since`; `quietSince` is when the camp last became quiet. `load`
// is the level load the wait began in; the spark drops on the board given.
void DropFirstSparkOnceTheCampIsQuiet(const std::shared_ptr<FirstSparkWait>& wait, const PlayedBoard& board,
                                      std::uint64_t load, double since, std::optional<double> quietSince) {
  // The camp is left or loaded anew: the wait ends, and the spark stays owed.
  if (wait->levelLoads != load || Game::GameState() != GameStateID::InLevel || !Game::InHomeCampArea()) return;
  const double now = GameTime();
  if (!CampQuiet())
    quietSince.reset();
  else if (!quietSince)
    quietSince = now;
  if ((quietSince && now - *quietSince >= kQuietSecondsBeforeTheSpark) || now - since >= kLongestWaitForTheSpark) {
    wait->waiting = false;
    DropFirstSpark(board);
    return;
  }
  GlobalsSceneUtils::WaitThenDo(
      kQuietPollSeconds,
      [wait, board, load, since, quietSince] {
        DropFirstSparkOnceTheCampIsQuiet(wait, board, load, since, quietSince);
      },
      GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

// The first spark drops once the camp is quiet; a wait already running is not doubled.
void StartFirstSparkWait(const std::shared_ptr<FirstSparkWait>& wait, const PlayedBoard& board) {
  if (wait->waiting) return;
  wait->waiting = true;
  DropFirstSparkOnceTheCampIsQuiet(wait, board, wait->levelLoads, GameTime(), std::nullopt);
}

// Whether the promo's first spark lies in the current level for the player to collect: on the board
// (a spark of no loot container), or possibly carried by a loot orb (or another object's loot) that
// has not dropped it yet; sparks the board's loot dropped do not count.
bool FirstSparkInTheLevel(const PlayedBoard& board) {
  if (!GameBoardContext::Get()) return false;
  for (const platform::Handle<DrawnObject>& handle : board.Registries().GetAllDrawnObjects()) {
    const DrawnObject* object = handle.Get();
    if (!object || object->IsDying()) continue;
    if (object->PrefabName() == DragonShrineManager::kFirstSparkTemplate &&
        object->Source().Type == ItemSource::SourceType::Untracked)
      return true;
    if (const LootBundle* carried = object->CustomLootBundleIfMade()) {
      for (const std::string& name : carried->PeekAllPrefabIds())
        if (name == DragonShrineManager::kFirstSparkTemplate) return true;
    }
  }
  return false;
}

// The root's manager behind the game's view of it, with what the board side keeps: the chest placed
// last (or its orb) and the promo art's downloader. It hears of every level load, so that the home
// camp can hand out a first spark still owed.
class GameDragonShrine final : public IDragonShrineManager {
 public:
  explicit GameDragonShrine(GameRoot& root)
      : m_link(root.Link()), m_board(root.Context().BoardInPlay()), m_manager(Services()) {
    root.SystemEventManager().Subscribe(SystemEventType::LevelLoaded,
                                        Listener::Bind<&GameDragonShrine::HandleLevelLoaded>(this));
  }
  ~GameDragonShrine() override {
    if (GameRoot* root = m_link.Get())
      root->SystemEventManager().Unsubscribe(SystemEventType::LevelLoaded,
                                             Listener::Bind<&GameDragonShrine::HandleLevelLoaded>(this));
  }
  GameDragonShrine(const GameDragonShrine&) = delete;
  GameDragonShrine& operator=(const GameDragonShrine&) = delete;

  DragonShrineManager& Manager() { return m_manager; }
  void SparkTapped(DrawnObject& spark) { CollectSpark(spark); }
  void Init() override { m_manager.Init(); }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  using Listener = Events::SystemEventListener;

  // A new level: a first spark's wait of the level before ends; the home camp drops a first spark
  // still owed.
  void HandleLevelLoaded(Events::SystemEvent) {
    ++m_firstSparkWait->levelLoads;
    m_firstSparkWait->waiting = false;
    if (Game::InHomeCampArea()) m_manager.OnCampLoaded(FirstSparkInTheLevel(m_board));
  }

  DragonShrineServices Services() {
    DragonShrineServices s;
    const GameRootLink link = m_link;
    s.kvData = []() -> std::optional<nlohmann::ordered_json> {
      KvStoreManager::Json values;
      if (!KvStoreManager::TryGetExperimentData(KvStoreManager::ExperimentType::DragonShrine, values)) return std::nullopt;
      return values;
    };
    s.now = [] { return DateTimeUtils::GetCurrentEpochSeconds(); };
    s.preference = [](std::string_view key) {
      IPersistencyService* preferences = Preferences();
      return preferences && preferences->GetBool(key, false);
    };
    s.setPreference = [](std::string_view key, bool value) {
      if (IPersistencyService* preferences = Preferences()) {
        preferences->SetBool(key, value, PreferenceFlush::Later);
        preferences->PersistData();
      }
    };
    // The player file alone, and only once the player data has loaded: before that a save would
    // write a record the saved one never reached.
    s.savePlayerData = [link] {
      GameRoot* root = link.Get();
      if (!root || QVSaveLoad::SAVE_DISABLED() || !QVSaveLoad::HasSaveAccessor(SaveData_PlayerData::ID)) return;
      auto record = std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, Preferences()));
      QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
    };
    s.campDragonPower = [link, board = m_board]() -> std::int32_t {
      GameRoot* root = link.Get();
      if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
      return DrawnObject::GetCampDragonPower(board.Context());
    };
    s.raiseEvent = [link](SystemEventType type) {
      if (GameRoot* root = link.Get()) root->SystemEventManager().RaiseEvent(type);
    };
    s.showTip = [](std::string_view tip) { (void)TomeTipManager::ShowGameTip(tip); };
    s.funnel = [](const std::map<std::string, std::string>& fields) {
      const auto text = [&fields](const char* key) {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
      };
      const auto number = [&text](const char* key) {
        const std::string value = text(key);
        std::int32_t parsed = 0;
        std::from_chars(value.data(), value.data() + value.size(), parsed);
        return parsed;
      };
      QVAnalyticsHelper::DragonShrineFunnel funnel;
      funnel.type = text("type");
      funnel.shrineLevel = number("shrine_level");
      if (const auto level = fields.find("level"); level != fields.end()) funnel.levelId = level->second;
      funnel.loopIndex = number("loop_index");
      funnel.wishesCollected = number("wishes_collected");
      funnel.totalWishes = number("total_wishes");
      funnel.timer = text("timer");
      funnel.currentRewardList = text("current_reward_list");
      funnel.reachedRewardTier = number("reached_reward_tier");
      funnel.purchasedRewardList = text("purchased_rewards");
      QVAnalyticsHelper::SendDragonShrineFunnelEvent(funnel);
    };
    s.recordException = [](const std::string& name, const std::string& message) {
      ErrorReporting::RecordException(name, message);
    };
    s.currentLevelId = [link]() -> std::optional<std::string> {
      GameRoot* root = link.Get();
      if (!root || !root->CurrentLevel()) return std::nullopt;
      return GamePlace(root).CurrentLevelId();
    };
    s.randomBelow = [](float bound) { return Globals::Random(bound); };
    s.randomRange = [](std::int32_t low, std::int32_t high) { return Globals::RandomInt(low, high); };
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.parseEggContent = [](const ExcelTextDataObject& sheet) { return QVEggBankManager::ParseEggContent(&sheet); };
    s.buyChest = [this](const DragonShrineChestContents& contents, std::int32_t price) { return BuyChest(contents, price); };
    s.saveBoughtChest = [this] {
      GameRoot* root = m_link.Get();
      std::vector<const DrawnObject*> made;
      if (const DrawnObject* landed = m_lastChest.Get()) made.push_back(landed);
      const std::string reason = "the dragon shrine's chest";
      const auto& save = root ? root->Context().Features().dragonShrine.saveBoughtChest : nullptr;
      if (save)
        save(*root, reason, made);
      else
        GameCustomCallServices::SaveNow(root, reason, made);
      TestKillPoint::Reach(DragonShrineFeature::kSavedKillPoint);
    };
    s.showChestDialog = [](const std::string& chestTemplate, std::function<void()> onHide) {
      auto definition = DefinitionOf(chestTemplate);
      if (!definition) return;
      PopupManager::Show(std::make_shared<Modal_EventRewardDefinition>(std::move(definition), 1, std::move(onHide)),
                         PopupAdditionMode::STACK);
    };
    s.celebrateChest = [this] { CelebrateChest(); };
    s.fetchImage = [this](const std::string& url, std::function<void(std::shared_ptr<platform::Texture2D>)> onImage) {
      IPersistencyService* preferences = Preferences();
      if (!preferences) return;
      if (!m_imageDownloader) m_imageDownloader = std::make_unique<ImageDownloader>(*preferences);
      m_imageDownloader->GetImage(url, std::move(onImage), nullptr);
    };
    s.queuePromo = [](std::function<void()> onConfirm) {
      auto definition = ModalDialogDefinition::Create(DragonShrineFeature::kPromoTemplate);
      definition->SetCallbacks(std::move(onConfirm), nullptr);
      PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    };
    s.wishEvent = [](const std::map<std::string, std::string>& fields) {
      AnalyticsEventData data;
      QVAnalyticsHelper::addCommonFields(data);
      for (const auto& [key, value] : fields) data.Insert(key, value);
      QVAnalyticsHelper::SendEvent("dragon_shrine_wish", data);
    };
    s.dropFirstSpark = [wait = m_firstSparkWait, board = m_board] { StartFirstSparkWait(wait, board); };
    return s;
  }

  // The chest and its loot are made first: one that cannot be made charges nothing; a refused
  // charge takes the chest away again.
  bool BuyChest(const DragonShrineChestContents& contents, std::int32_t price) {
    const BoardSite site = m_board.Site();
    if (!DefinitionOf(contents.chestTemplate)) {
      platform::EngineLog::LogError("Dragon Shrine: no template " + contents.chestTemplate);
      return false;
    }
    DrawnObject* chest = DrawnObject::Create(site, contents.chestTemplate, ItemSource::Untracked);
    if (!chest) {
      platform::EngineLog::LogError("Dragon Shrine: the chest could not be made; nothing is charged");
      return false;
    }
    LootBundle& loot = chest->CustomLootBundle();
    loot.Clear();
    const ItemSource source = ItemSource::Custom(ItemSource::CustomSourceDragonShrine);
    const auto add = [&](const std::string& name) -> std::optional<SaveData_DrawnObject> {
      const auto definition = DefinitionOf(name);
      if (!definition) {
        platform::EngineLog::LogError("Dragon Shrine: the reward template " + name + " is unknown; it is left out");
        return std::nullopt;
      }
      return DrawnObject::Create_SaveData(site, definition, source);
    };
    for (const auto& [name, amount] : contents.rewards)
      for (std::int32_t i = 0; i < amount; ++i)
        if (auto record = add(name)) loot.AddLoot(*record);
    if (contents.bonus) {
      if (auto record = add(contents.bonus->templateName)) {
        record->m_exists_customLootBundle = true;
        SaveData_LootBundle inner;
        inner.m_lootPrefabNames = contents.bonus->loot;
        inner.m_instanceLoot = SaveData_LootBundle::InstanceList{};
        record->m_customLootData = std::move(inner);
        loot.AddLoot(*record);
      }
    }
    if (!Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::DRAGON_SHRINE, nullptr).charged) {
      platform::EngineLog::LogError("Dragon Shrine: the charge of " + std::to_string(price) +
                                    " gems was refused; the chest is taken back");
      chest->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
      return false;
    }
    TestKillPoint::Reach(DragonShrineFeature::kChargedKillPoint);
    chest->SetRootPosition(InView());
    DrawnObject* landed = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*chest, CreatedThisFrame::Yes);
    m_lastChest = platform::Handle<DrawnObject>(landed);
    return true;
  }

  // A spark's tap behaviour ran: the player's tap while its automatic tap still waits counts
  // twice. The spark goes at once; its wishes, the plus text and the HUD's punch follow.
  void CollectSpark(DrawnObject& spark) {
    const MatchObjectDefinition* definition = spark.Definition();
    DragonShrineSparkCollected collected;
    collected.strength = definition ? definition->GetStrength() : 0.0f;
    collected.tapped = spark.HasActiveTimers();
    collected.templateName = spark.PrefabName();
    collected.chainName = definition ? definition->ChainName() : std::string();
    collected.instanceId = std::to_string(spark.gameObject().InstanceId());
    const ItemSource& source = spark.Source();
    collected.itemSourceId = source.Id.value_or(std::string());
    collected.itemSourceText = ToString(source.Type) + (source.Id ? " " + *source.Id : std::string());
    collected.promoSpark = source.Type == ItemSource::SourceType::Untracked;
    const platform::Vector3 at = spark.DrawnCenter();
    const int itemLevel = definition ? definition->ItemLevel : 0;
    spark.DestroyDrawnObject(DeathReasonID::Tapped);
    const std::int32_t amount = m_manager.CollectSpark(collected);
    if (!m_manager.DragonShrineFeatureEnabled()) return;
    const std::string burst = definition ? definition->DieVFXPrefabName : std::string();
    if (!burst.empty()) (void)GlobalsSceneUtils::CreateFromPrefabAt(burst, at);
    // While the chest timer runs the spark only bursts: no trail, no punch, no text.
    if (m_manager.IsWaitingForChestToExpire()) return;
    // The trail flies to the HUD button, which punches when it lands (at once without a trail or a
    // button); a spark that tapped itself sends none.
    if (collected.tapped) SendTrail(at);
    FloatingText::CreateCurrencyFloatingText("+" + std::to_string(amount), CurrencyID::Dust, at, itemLevel);
  }

  void SendTrail(const platform::Vector3& from) {
    const GameRootLink link = m_link;
    const auto landed = [link] {
      if (GameRoot* root = link.Get()) root->SystemEventManager().RaiseEvent(SystemEventType::DragonShrineHudTweenFinished);
    };
    if (!PrefabDB::PrefabExists(DragonShrineFeature::kSparkTrailTemplate)) {
      landed();
      return;
    }
    FXPool::RequestAsync(DragonShrineFeature::kSparkTrailTemplate, from, [landed](FXPoolObject* trail) {
      const auto& target = SparkTrailTarget();
      platform::GameObject* hud = target ? target() : nullptr;
      if (!trail || !hud) {
        landed();
        return;
      }
      trail->Init(*hud, true, [landed](std::int64_t, FXPoolObject&) {
        platform::EngineLog::Log("Dragon Shrine: a spark's trail reached the HUD button");
        landed();
      });
    });
  }

  void CelebrateChest() {
    if (!m_lastChest.Get()) return;
    const platform::Handle<DrawnObject> chest = m_lastChest;
    GlobalsSceneUtils::WaitThenDo(0.1f, [chest] {
      DrawnObject* shown = chest.Get();
      if (!shown) return;
      CloseUpOn(*shown);
      Tween::ShakeCamera_VerticalImpact();
      GlobalsSceneUtils::WaitThenDo(1.0f, [chest] {
        DrawnObject* still = chest.Get();
        if (!still || !still->Verify()) return;
        FloatingText::CreateCelebrationText(still->DrawnCenter());
        GlobalsSceneUtils::PlayFireworks(2);
      }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
    }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  }

  GameRootLink m_link;
  // The board the root's context plays: the camp the sparks and chests go on.
  PlayedBoard m_board;
  std::shared_ptr<FirstSparkWait> m_firstSparkWait = std::make_shared<FirstSparkWait>();
  platform::Handle<DrawnObject> m_lastChest;
  std::unique_ptr<ImageDownloader> m_imageDownloader;
  DragonShrineManager m_manager;
};

// The shrine's record of the player data goes to and comes from the root's manager.
class DragonShrinePlayerDataHook final : public IPlayerDataHook {
 public:
  explicit DragonShrinePlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (DragonShrineManager* manager = DragonShrineFeature::Of(m_link.Get())) record.DragonShrineSaveData = manager->OnSave();
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (DragonShrineManager* manager = DragonShrineFeature::Of(m_link.Get())) manager->OnLoad(record.DragonShrineSaveData);
  }

 private:
  GameRootLink m_link;
};

}  // namespace

void DragonShrineFeature::SetSparkTrailTarget(std::function<platform::GameObject*()> target) {
  SparkTrailTarget() = std::move(target);
}

DragonShrineManager* DragonShrineFeature::Of(GameRoot* root) {
  auto* shrine = root ? dynamic_cast<GameDragonShrine*>(root->Context().Features().dragonShrine.made.get()) : nullptr;
  return shrine ? &shrine->Manager() : nullptr;
}

void DragonShrineFeature::Install(GameContext& context) {
  DragonShrineHooks& hooks = context.Features().dragonShrine;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IDragonShrineManager> {
    auto shrine = std::make_unique<GameDragonShrine>(root);
    DragonShrineHooks& own = root.Context().Features().dragonShrine;
    const GameRootLink owner = root.Link();
    own.blocksSparksFor = [owner](std::string_view table) {
      const DragonShrineManager* manager = DragonShrineFeature::Of(owner.Get());
      return manager && manager->BlockSpawningSparks(table);
    };
    own.sparkTapped = [owner](DrawnObject& spark) {
      GameRoot* game = owner.Get();
      auto* made = game ? dynamic_cast<GameDragonShrine*>(game->Context().Features().dragonShrine.made.get()) : nullptr;
      if (made) made->SparkTapped(spark);
    };
    // The loot information leaves out the spark tables the shrine keeps from dropping.
    LootInfo::Sources loot = LootInfo::InstalledSources();
    loot.blockedTable = [owner](std::string_view table) {
      const DragonShrineManager* manager = DragonShrineFeature::Of(owner.Get());
      return manager && manager->BlockSpawningSparks(table);
    };
    LootInfo::InstallSources(std::move(loot));
    PlayerDataHooks::Install(PlayerDataPart::DragonShrine, std::make_shared<DragonShrinePlayerDataHook>(root.Link()));
    // The shrine answers its own decision eggs; the season's eggs are the royal pass's.
    const GameRootLink link = root.Link();
    GameCustomCallServices::SetDecisionEggSource(
        DecisionEggKind::DragonShrine, [link](const std::string& eggTemplate) -> QVEggBankExperiment::EggContentMap {
          DragonShrineManager* manager = DragonShrineFeature::Of(link.Get());
          return manager ? manager->GetDragonShrineDecisionEggContent(eggTemplate) : QVEggBankExperiment::EggContentMap{};
        });
    return shrine;
  };
}

}  // namespace ashvale
