// The dragon registry and caps, a dragon's life cycle (initialisation, birth, destruction), its
// asynchronously loaded visual, and the creature part of its save record.

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DrawnObjectPlaceholderManager.h"
#include "board/PlacementServices.h"
#include "board/data/CategoryID.h"
#include "board/data/GenericDragonTemplate.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/EnumUtils.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "game/creatures/DragonIntent.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterAnim.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterHomeManager.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterWorkTargets.h"
#include "game/creatures/Shouts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr std::string_view kSilhouetteChildName = "Silhouette";
constexpr double kVisualLoadDelaySeconds = 0.1;
constexpr double kGreetingDelaySeconds = 2.0;

bool InAHomeArea(const DrawnObject& object) {
  return object.Context().Game().InAHomeArea();
}

// Drops dead handles along with the given dragon, so each removal also tidies the list. Removing a
// dragon that is not listed is harmless.
template <typename List>
void EraseHandle(List& list, const Monster& monster) {
  std::erase_if(list, [&monster](const platform::Handle<Monster>& handle) {
    return handle.Get() == nullptr || handle.Get() == &monster;
  });
}

template <typename List>
bool HoldsHandle(const List& list, const Monster& monster) {
  return std::any_of(list.begin(), list.end(),
                     [&monster](const platform::Handle<Monster>& handle) { return handle.Get() == &monster; });
}

// The extra actions of a hatchling by the camp's dragon power.
std::int32_t HatchlingBonusFor(std::int32_t dragonPower) {
  // A camp power of 0 or 1 gives 8 extra actions, 2 gives 7, 3 to 9 give 6, and 10 or more give 5.
  if (dragonPower <= 1) return 8;
  if (dragonPower == 2) return 7;
  if (dragonPower <= 9) return 6;
  return 5;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The registry

std::vector<platform::Handle<Monster>>& Monster::Monsters() {
  // The registers in this group are function-local statics, created at first use and shared by all
  // boards. Callers get references to the live containers, not copies.
  static std::vector<platform::Handle<Monster>> monsters;
  return monsters;
}

std::vector<platform::Handle<Monster>>& Monster::ActiveMonsters() {
  static std::vector<platform::Handle<Monster>> active;
  return active;
}

// Holds the active dragons that are placeholders, by GUID. They are in ActiveMonsters as well,
// which the count below depends on.
std::map<std::uint64_t, platform::Handle<Monster>>& Monster::PlaceholderActiveMonsters() {
  static std::map<std::uint64_t, platform::Handle<Monster>> placeholders;
  return placeholders;
}

std::vector<platform::Handle<Monster>>& Monster::BestBuilders() {
  static std::vector<platform::Handle<Monster>> builders;
  return builders;
}

// Maps a dragon's GUID to the GUID of the home it slept in. RestoreSleepingOrRelaxing takes an
// entry out when it restores that dragon; the relaxer map below works the same way.
UberDictionary<std::uint64_t, std::uint64_t>& Monster::LoadingSleeperToHomeGuidMap() {
  static UberDictionary<std::uint64_t, std::uint64_t> map("LoadingSleeperToHomeGuidMap", "Monster");
  return map;
}

UberDictionary<std::uint64_t, std::uint64_t>& Monster::LoadingRelaxerToHomeGuidMap() {
  static UberDictionary<std::uint64_t, std::uint64_t> map("LoadingRelaxerToHomeGuidMap", "Monster");
  return map;
}

std::int32_t Monster::NumMonsters() {
  return static_cast<std::int32_t>(
      std::count_if(Monsters().begin(), Monsters().end(), [](const auto& handle) { return handle.Get() != nullptr; }));
}

// Placeholders sit in both containers, so subtracting them leaves the real dragons: 10 active with
// 3 placeholders count as 7. Dead handles are erased from both first, or the difference would be
// off. Because of that erasing, do not call this or the limit checks built on it while iterating
// over ActiveMonsters.
std::int32_t Monster::ActiveValidMonsterCount() {
  std::erase_if(ActiveMonsters(), [](const platform::Handle<Monster>& handle) { return handle.Get() == nullptr; });
  std::erase_if(PlaceholderActiveMonsters(), [](const auto& entry) { return entry.second.Get() == nullptr; });
  return static_cast<std::int32_t>(ActiveMonsters().size()) - static_cast<std::int32_t>(PlaceholderActiveMonsters().size());
}

std::int32_t Monster::MaxActiveMonsters(const MonsterServices& services) {
  return services.CampAutonomyOn() ? k_maxActiveMonstersWithAutonomy
                                                      : k_maxActiveMonstersWithoutAutonomy;
}

bool Monster::IsBoardOverActiveMonsterLimit(const MonsterServices& services) {
  return ActiveValidMonsterCount() > MaxActiveMonsters(services);
}

bool Monster::IsBoardAtOrOverActiveMonsterLimit(const MonsterServices& services) {
  return ActiveValidMonsterCount() >= MaxActiveMonsters(services);
}

// Goes negative when the board is over the cap: 2 dragons too many give -2, which CanExitOnToBoard
// treats like a full board.
std::int32_t Monster::MonsterSlotsLeftBeforeCap(const MonsterServices& services) {
  return MaxActiveMonsters(services) - ActiveValidMonsterCount();
}

bool Monster::CanExitOnToBoard(const MonsterServices& services) {
  return MonsterSlotsLeftBeforeCap(services) > 0;
}

// Placeholders are tested separately because the count leaves them out. The dragon power tells a
// camp whose dragons are all off the board from one that has none.
bool Monster::AllMonstersAlseep(const BoardRegistries& registries) {
  return ActiveValidMonsterCount() <= 0 && PlaceholderActiveMonsters().empty() && registries.TotalDragonPower > 0;
}

std::int32_t Monster::NumConcurrentHarvestersAllowed() {
  return s_baseNumConcurrentHarvesters + s_earnedAdditionalConcurrentHarvesters;
}

std::int32_t Monster::CountNumInState(MonsterStateID state) {
  return static_cast<std::int32_t>(std::count_if(Monsters().begin(), Monsters().end(), [state](const auto& handle) {
    return handle.Get() != nullptr && handle.Get()->MonsterState == state;
  }));
}

void Monster::AddMonster(Monster& monster) {
  if (!HoldsHandle(Monsters(), monster)) Monsters().emplace_back(&monster);
}

void Monster::RemoveMonster(Monster& monster) {
  EraseHandle(Monsters(), monster);
}

// May be called again for a dragon already listed: the list gains no duplicate, but the
// placeholder entry is brought in line with what the dragon is now. A dragon that has stopped
// being a placeholder loses its entry and starts to count toward the cap.
void Monster::AddActiveMonster(Monster& monster) {
  if (!HoldsHandle(ActiveMonsters(), monster)) ActiveMonsters().emplace_back(&monster);
  if (monster.IsPlaceholder())
    PlaceholderActiveMonsters()[monster.GUID()] = platform::Handle<Monster>(&monster);
  else
    PlaceholderActiveMonsters().erase(monster.GUID());
}

void Monster::RemoveActiveMonster(Monster& monster) {
  EraseHandle(ActiveMonsters(), monster);
  PlaceholderActiveMonsters().erase(monster.GUID());
}

bool Monster::IsActive() const {
  return HoldsHandle(ActiveMonsters(), *this);
}

// Taking a dragon off the board also gives up its visual, and with it the asset bundle if
// automatic unloading is on. The dragon stays in Monsters, so it still counts in NumMonsters and
// the capacity totals.
void Monster::SetActiveState(bool active) {
  RootObject().SetActive(active);
  if (active) {
    AddActiveMonster(*this);
  } else {
    UnloadVisual();
    RemoveActiveMonster(*this);
  }
}

void Monster::Monster_SceneChangeCleanup(BoardRegistries& registries) {
  Monsters().clear();
  ActiveMonsters().clear();
  BestBuilders().clear();
  PlaceholderActiveMonsters().clear();
  MonsterWorkTargets::SceneChangeCleanup();
  MonsterHomeManager::SceneChangeCleanup();
  // AllMonstersAlseep reads this total, so a leftover value would make the emptied lists look like
  // a sleeping camp.
  registries.TotalDragonPower = 0;
}

// ---------------------------------------------------------------------------------------------
// Levels

bool Monster::IsHome() const {
  return HasAHome() && m_homeLevelID == Creatures().CurrentLevelID();
}

// Not the opposite of IsHome: a dragon without a home level is neither at home nor away.
bool Monster::AwayFromHome() const {
  return HasAHome() && m_homeLevelID != Creatures().CurrentLevelID();
}

void Monster::InitLevelIDs() {
  m_currentLevelID = Creatures().CurrentLevelID();
  // The first home area a dragon is initialised in becomes its home level; one already set is
  // kept. The services are told afterwards, when both level IDs are settled.
  if (InAHomeArea(*this) && m_homeLevelID.empty()) m_homeLevelID = m_currentLevelID;
  Creatures().UpdateMonsterData(*this);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Monster::Awake() {
  Being::Awake();
  // A prefab without this child leaves the handle empty, which the visual code below checks for
  // before use.
  if (platform::Transform* child = gameObject().transform().Find(kSilhouetteChildName))
    m_silhouette = platform::Handle<platform::GameObject>(&child->gameObject());
}

void Monster::MainInitialization() {
  // The guard makes repeated calls harmless; without it the dragon would enter the best builders
  // list twice.
  if (IsInitialized()) return;
  Being::MainInitialization();
  // Icons and draw-only copies get the base initialisation but stay out of the registers, so a
  // dragon shown in a menu is not counted or sent to work.
  if (MatchState() == MatchStateID::Icon || MatchState() == MatchStateID::DrawOnly) return;
  if (!Context().Services().HasCurrentLevel()) return;
  AddMonster(*this);
  InsertInBestBuildersList();
  InitLevelIDs();
  // Must run before JustBorn, whose hatching bonus is added to the capacity set here.
  InitLocalMonsterDataFromDefinition();
  FindTemporaryHomeObject();
  // A restored dragon without a name also passes through, so that it can be named now. The checks
  // on m_loadedFromMonsterSave inside keep it from greeting or receiving the hatching bonus again.
  if (!m_loadedFromMonsterSave || FirstName.empty()) JustBorn();
  TriggerObjSpawnEvent();
}

void Monster::InitLocalMonsterDataFromDefinition() {
  // A restored dragon already has its saved capacity, and the definition's value would refill it
  // on each load.
  if (m_loadedFromMonsterSave) return;
  const MonsterDefinition* definition = MonsterDef();
  m_workCapacityLeft = m_workCapacityInitial = definition != nullptr ? definition->WorkCapacity : 0;
}

void Monster::FindTemporaryHomeObject() {
  if (!InAHomeArea(*this)) return;
  // A home object that still verifies is kept; otherwise a random monster house is taken. With no
  // houses, or a picked one that fails to verify, the field stays as it was.
  if (const DrawnObject* home = m_beingHomeObject.Get(); home != nullptr && home->Verify()) return;
  const auto* houses = Registries().categoryObjects.Find(CategoryID::MonsterHouse);
  if (houses == nullptr || houses->empty()) return;
  DrawnObject* home = Globals::RandomElement(*houses).Get();
  if (home != nullptr && home->Verify()) m_beingHomeObject = platform::Handle<DrawnObject>(home);
}

void Monster::JustBorn() {
  // A restored dragon that is inside a home stays there: it is not on the board.
  const bool insideAHome = InAHome() && Creatures().Homes().IsInsideAHome(*this);
  if (!insideAHome) AddActiveMonster(*this);
  TryShowGreeting();
  MonsterServices& services = Creatures();
  services.TryStartOrContinueMusic();
  if (FirstName.empty()) {
    const std::int32_t n = Globals::RandomInt(0, k_maxDragonNameIndex);
    // The drawn number completes the localisation key, so 12 looks up the base key followed by 12.
    FirstName = services.LocalisedTerm(std::string(k_dragonNameBaseLocKey) + std::to_string(n));
    // Before the first win the dragon stays nameless, to be named on a later load.
    if (services.NumLevelsWon() == 0) FirstName.clear();
  }
  TryAddExtraActionsOnBeingHatched();
}

void Monster::TryShowGreeting() {
  if (m_loadedFromMonsterSave || !Creatures().InLevelOrHome()) return;
  // In a home area the greeting is certain; elsewhere it is left to chance.
  if (!InAHomeArea(*this) && !Globals::Chance(k_chanceOfDragonGreeting)) return;
  const platform::Handle<Monster> self(this);
  // The dragon may be destroyed during the wait, hence a handle that is looked up again
  // afterwards. It is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, while the captures of a temporary lambda would be gone when it resumes. A dragon picked
  // up in the meantime says nothing.
  StartRoutine([](platform::Handle<Monster> dragon) -> platform::Routine {
    co_await platform::WaitForSeconds{kGreetingDelaySeconds};
    if (Monster* monster = dragon.Get(); monster != nullptr && !monster->Selected())
      monster->Creatures().Shout(*monster, "Hi");
  }(self));
}

void Monster::TryAddExtraActionsOnBeingHatched() {
  // The bonus comes once, with the hatching: a restored dragon's saved capacity already holds it.
  if (m_loadedFromMonsterSave || !InAHomeArea(*this)) return;
  const MonsterDefinition* definition = MonsterDef();
  if (definition == nullptr || definition->ItemLevel != 1) return;
  // Raises both counts to the same value. A hatchling with 5 actions in a camp of power 2 gets 7
  // more, so both become 12.
  m_workCapacityLeft = m_workCapacityInitial = m_workCapacityLeft + HatchlingBonusFor(Registries().TotalDragonPower);
}

void Monster::DestroyDrawnObject(DeathReasonID deathReason) {
  // Work is stopped while the dragon is still registered and its state is intact, before the
  // registers and the base class let go of it.
  if (MonsterState == MonsterStateID::Build) StopBuilding();
  if (MonsterState == MonsterStateID::Harvest) StopHarvesting();
  RemoveMonster(*this);
  RemoveActiveMonster(*this);
  EraseHandle(BestBuilders(), *this);
  // An unsummoned dragon is not gone for good as far as the services are concerned: they are not
  // asked to remove it. Any other reason removes it there too.
  if (deathReason != DeathReasonID::UnSummoned) Creatures().TryRemoveMonster(*this);
  Being::DestroyDrawnObject(deathReason);
}

void Monster::OnDestroy() {
  // Repeats the removals of DestroyDrawnObject for a dragon whose engine object goes away by
  // another route. After a regular destruction they find nothing to erase.
  RemoveMonster(*this);
  RemoveActiveMonster(*this);
  EraseHandle(BestBuilders(), *this);
  Being::OnDestroy();
  UnloadVisual();
}

// ---------------------------------------------------------------------------------------------
// Visual

std::string Monster::GetDragonBasePrefabNameFor(const MatchObjectDefinition* definition) {
  if (definition == nullptr || !definition->IsAMonsterDef()) return {};
  return GenericDragonBasePrefabName(*definition);
}

void Monster::OnEnable() {
  Being::OnEnable();
  TryLoadVisualAsync();
}

// Does nothing while a visual exists, so callers can ask for the silhouette without checking and
// never show both at once.
void Monster::ForceEnableSilhouette() {
  if (m_visual.Get() == nullptr)
    if (platform::GameObject* silhouette = m_silhouette.Get()) silhouette->SetActive(true);
}

void Monster::TryLoadVisualAsync() {
  // The loading flag keeps a second request from starting another load while one is running.
  // LoadVisual has to clear it on every way out, or the dragon would never try again.
  if (m_visual.Get() != nullptr || m_loadingVisual || !gameObject().activeInHierarchy()) return;
  m_loadingVisual = true;
  // The two routines run side by side: the silhouette is hidden for a short while, and appears if
  // the visual has not arrived by then. A quick load thus shows no silhouette flash.
  StartRoutine(HideSilhouetteBriefly());
  StartRoutine(LoadVisual());
}

platform::Routine Monster::HideSilhouetteBriefly() {
  if (m_visual.Get() != nullptr) co_return;
  if (platform::GameObject* silhouette = m_silhouette.Get()) silhouette->SetActive(false);
  co_await platform::WaitForSeconds{k_hideSilhouetteOnVisibleDurationInS};
  if (m_visual.Get() != nullptr) co_return;
  ForceEnableSilhouette();
  // An icon's holder takes the silhouette as what it shows until the visual comes.
  if (IsIcon && IconOptions().onPlaceholderSwapped) IconOptions().onPlaceholderSwapped(*this);
}

platform::Routine Monster::LoadVisual() {
  // The wait applies only while no bundle is known. A dragon that is switched off again within it
  // never asks for its bundle.
  if (!m_visualBundleName && m_visual.Get() == nullptr) co_await platform::WaitForSeconds{kVisualLoadDelaySeconds};
  // Checked again because things may have changed during the wait. An icon goes on loading even
  // when its object is inactive.
  if (m_visual.Get() != nullptr || (!gameObject().activeInHierarchy() && !IsIcon)) {
    m_loadingVisual = false;
    co_return;
  }
  const std::string asset = GetOriginalPrefabName();
  if (asset.empty()) {
    m_loadingVisual = false;
    co_return;
  }
  PlacementServices& placement = Context().Placement();
  if (const std::optional<std::string> bundle = placement.GetBundleNameForAsset(asset)) {
    // The name is stored before the load starts, since ReleaseVisualBundle works from it and does
    // nothing without one.
    m_visualBundleName = *bundle;
    // The load may finish after the dragon is gone, so the callback holds a handle and gives up
    // when it is empty.
    const platform::Handle<Monster> self(this);
    placement.LoadBundleAsync(*bundle, [self](bool succeeded) {
      Monster* monster = self.Get();
      if (monster == nullptr) return;
      monster->m_loadingVisual = false;
      if (succeeded)
        monster->InstantiateVisualAsset();
      else if (MonsterManager::s_AutoDragonBundleVisualUnload())
        monster->ReleaseVisualBundle();
    });
    co_return;
  }
  m_loadingVisual = false;
  // Built in: the engine must know the template (a bundled one was asked for above).
  if (DrawnObject::CanCreateObjectPrefab(Context(), asset) && engine().HasTemplate(asset)) {
    InstantiateVisualAsset();
    co_return;
  }
  ErrorReporting::RecordLog(std::string(k_invalidAssetLog) + asset);
  ErrorReporting::RecordException(std::string(k_invalidAssetException), std::string(k_invalidAssetMessage));
}

void Monster::InstantiateVisualAsset() {
  if (m_visual.Get() != nullptr) return;
  // The original definition wins over the current one, in step with LoadVisual, which asks for the
  // original prefab name.
  const MatchObjectDefinition* definition = OriginalDefinition() != nullptr ? OriginalDefinition() : Definition();
  if (definition == nullptr) return;
  // Hidden before the visual is created and put back below if creation fails, so that the dragon
  // does not vanish.
  if (platform::GameObject* silhouette = m_silhouette.Get()) silhouette->SetActive(false);
  platform::GameObject* visual = GlobalsSceneUtils::CreateFromPrefabNoCache(definition->PrefabName, &transform());
  if (visual == nullptr) {
    ForceEnableSilhouette();
    return;
  }
  m_visual = platform::Handle<platform::GameObject>(visual);
  visual->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Drops the previously set renderer; UnloadVisual sets the silhouette's again when the visual
  // goes.
  SetRenderer(nullptr);
  if (!IsIcon) return;
  // An icon's holder is told the visual replaced the silhouette; without a holder's call the visual
  // is dressed for the icon container itself.
  if (IconOptions().onPlaceholderSwapped) {
    IconOptions().onPlaceholderSwapped(*this);
    return;
  }
  InitVisualAsNGUIIcon(*visual);
}

void Monster::InitVisualAsNGUIIcon(platform::GameObject& visual) {
  const IconOptionsDescription& options = IconOptions();
  GlobalsSceneUtils::SetVisibility(visual, GlobalsSceneUtils::VisibilityID::Invisible);
  if (const platform::GameObject* container = options.container.Get()) {
    GlobalsSceneUtils::SetLayerOnAll(visual, container->layer());
    if (options.changeSortingLayer)
      GlobalsSceneUtils::SetSortingLayerOnAll(visual, "Default", options.sortOrderRemapType);
  }
}

// Objects that are not dragons are filtered out first, so the pick is among dragons alone. Three
// dragons ask for an index from 0 to 2. Null comes back for a missing or empty list and for one
// without dragons.
Monster* Monster::GetRandomMonsterFromList(const std::vector<DrawnObject*>* list) {
  if (list == nullptr || list->empty()) return nullptr;
  std::vector<Monster*> dragons;
  for (DrawnObject* object : *list)
    if (object != nullptr && object->IsAMonster())
      if (Monster* dragon = object->AsMonster()) dragons.push_back(dragon);
  if (dragons.empty()) return nullptr;
  return dragons[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(dragons.size()) - 1))];
}

std::int32_t Monster::TryGetCampTotalStars(const MonsterServices& services) {
  return services.CampStarsEarned().value_or(0);
}

void Monster::UnloadVisual() {
  platform::GameObject* visual = m_visual.Get();
  if (visual == nullptr) return;
  // Cleared before the rest because ForceEnableSilhouette shows the silhouette only when no visual
  // is set. The object is destroyed before its bundle is handed over for release.
  m_visual = {};
  engine().Destroy(visual);
  platform::GameObject* silhouette = m_silhouette.Get();
  SetRenderer(silhouette != nullptr ? silhouette->GetComponent<platform::Renderer>() : nullptr);
  if (MonsterManager::s_AutoDragonBundleVisualUnload()) ReleaseVisualBundle();
  ForceEnableSilhouette();
}

void Monster::ReleaseVisualBundle() {
  if (!m_visualBundleName) return;
  // The release is queued with the delay of MonsterManager. The shared services travel with the
  // request, so they live until it is carried out even if the dragon does not. Resetting the name
  // afterwards keeps one load from being released twice.
  MonsterManager::Instance().ReleaseBundle(*m_visualBundleName, MonsterServices::SharedFor(this));
  m_visualBundleName.reset();
}

void Monster::TweenBuildOnUpdateCallback(std::string_view animationName) {
  // The counter flips between 0 and 1, so effects come on every second callback. It advances
  // before the name is checked, so callbacks of other animations shift the rhythm too. Starting
  // from 0, the first call is skipped and the second plays.
  m_tweenBuildVFXThrottle = (m_tweenBuildVFXThrottle + 1) % 2;
  if (m_tweenBuildVFXThrottle != 0 || animationName != "Build_MonsterAnim") return;
  ++m_buildEffectsPlayed;
  if (DrawnObject* target = ActionTarget()) {
    target->ActivateBuildVFX();
    Context().Services().NudgeHue(*target, 1.0f);
  }
}

void Monster::TweenRotateByOnCompleteCallback(std::string_view animationName) {
  // Acts on the other half of the cycle from the build callback: starting from 0, the first call
  // plays and the second is skipped.
  m_tweenRotateThrottle = (m_tweenRotateThrottle + 1) % 2;
  if (m_tweenRotateThrottle != 1 || animationName != MonsterAnim::k_HarvestMonsterAnimName) return;
  ++m_harvestEffectsPlayed;
  if (DrawnObject* target = ActionTarget()) target->ActivateHarvestVFX();
}

// ---------------------------------------------------------------------------------------------
// Save

SaveData_Monster Monster::GetMonsterSaveDataObject() const {
  SaveData_Monster data;
  data.m_homeLevelID = m_homeLevelID;
  data.m_currentLevelID = m_currentLevelID;
  data.m_name = FirstName;
  if (const DrawnObject* carried = CarryObject()) {
    data.m_exists_carryObject = true;
    data.m_carryObject = carried->GetSaveDataObject();
  }
  // The remaining count is saved, but not the initial one, so after loading both start from what
  // was left.
  data.m_workCapacityLeft = m_workCapacityLeft;
  return data;
}

std::optional<QVSyncObject> Monster::GetCreatureSaveData() const {
  return GetMonsterSaveDataObject().Export();
}

void Monster::InitCreatureFromSaveData(const QVSyncObject& creatureData) {
  InitMonsterFromSaveData(SaveData_Monster(creatureData));
}

void Monster::InitMonsterFromSaveData(const SaveData_Monster& data) {
  // Tells the later MainInitialization to leave capacity alone and to skip greeting and bonus, so
  // the save data has to be applied before it runs.
  m_loadedFromMonsterSave = true;
  m_homeLevelID = data.m_homeLevelID.value_or(std::string());
  m_currentLevelID = data.m_currentLevelID.value_or(std::string());
  FirstName = data.m_name.value_or(std::string());
  AddActiveMonster(*this);
  if (data.m_exists_carryObject && data.m_carryObject) {
    // A working copy, because the loader takes a pointer to data it may change, while the save
    // record here is const.
    SaveData_DrawnObject carried = *data.m_carryObject;
    if (DrawnObject* object = DrawnObject::LoadFromSave_Entity(Site(), &carried, FromInstanceLoot::No)) {
      if (!IsPlaceholder()) {
        CarryAndDrop(*object);
      } else {
        // A placeholder does not go through the usual carry and drop. It takes the item just long
        // enough to drop it at once, and if that fails the item goes into a loot orb so that it is
        // not lost.
        m_carryObject = platform::Handle<DrawnObject>(object);
        if (!TryForceDropCarriedItem(false)) ForceDropCarriedItemIntoLootOrb();
      }
    }
  } else {
    // A dragon that was carrying something is not put back into a home; the two restorations
    // exclude each other.
    RestoreSleepingOrRelaxing();
  }
  // Both counts take the saved value: 3 actions left at saving give 3 left of an initial 3.
  m_workCapacityLeft = m_workCapacityInitial = data.m_workCapacityLeft;
  LogAdhoc("restored with " + std::to_string(m_workCapacityLeft) + " actions left");
}

void Monster::RestoreSleepingOrRelaxing() {
  if (!InAHomeArea(*this)) return;
  HomeEnterReasonID reason = HomeEnterReasonID::Sleep;
  std::uint64_t homeGuid = 0;
  if (const std::uint64_t* sleeper = LoadingSleeperToHomeGuidMap().Find(GUID())) {
    // The GUID is copied out before the entry is removed, since the pointer refers into the map.
    // The entry is used up even if the home turns out to be missing. A dragon listed in both maps
    // is treated as a sleeper.
    homeGuid = *sleeper;
    LoadingSleeperToHomeGuidMap().Remove(GUID());
  } else if (const std::uint64_t* relaxer = LoadingRelaxerToHomeGuidMap().Find(GUID())) {
    homeGuid = *relaxer;
    reason = HomeEnterReasonID::Relax;
    LoadingRelaxerToHomeGuidMap().Remove(GUID());
  } else {
    return;
  }
  // The home has to be registered before the dragon is restored. If it is not found, the dragon
  // keeps its state and stays on the active list.
  const platform::Handle<DrawnObject>* found = Registries().guidMap.Find(homeGuid);
  DrawnObject* home = found != nullptr ? found->Get() : nullptr;
  if (home == nullptr) return;
  // State, substate and target are set directly to those of a dragon already using its home, so it
  // does not have to travel there again.
  MonsterState = reason == HomeEnterReasonID::Sleep ? MonsterStateID::Sleep : MonsterStateID::Relax;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
  m_actionTarget = platform::Handle<DrawnObject>(home);
  MonsterHomeServices& homes = Creatures().Homes();
  homes.EnterHome(*home, *this, reason, reason == HomeEnterReasonID::Sleep);
  // A placeholder does not stay in a home. It is sent out even when the board is at its dragon
  // limit.
  if (IsPlaceholder()) TryEjectFromHome(true);
}

bool Monster::ShouldSaveToLevelFile() const {
  return Creatures().ShouldSaveMonsterToNormalLevelFile(*this);
}

std::string Monster::GetUniqueName() const {
  const MatchObjectDefinition* definition = Definition();
  if (definition == nullptr) return "Generic Dragon";
  return definition->PrefabName + "-" + std::to_string(GUID());
}

void Monster::LogAdhoc(std::string_view message) const {
  platform::EngineLog::Log("[Monster][" + GetUniqueName() + "] " + std::string(message));
}

void Monster::LogVerbose(std::string_view message) const {
  platform::EngineLog::Log("[Monster][" + GetUniqueName() + "] " + std::string(message));
}

// ---------------------------------------------------------------------------------------------
// The defaults of the game's side

namespace {

// The creature services of the scene's board context; none without them.
const std::shared_ptr<MonsterServices>& SceneCreatureServices() {
  // The creatures' services of the board in the scene (remembered while it lives): the callers have
  // no board at hand yet.
  static platform::Handle<Board> seen;
  // The handle turns false once the remembered board is destroyed, and the next call then searches
  // the scene again. Without an engine or a board the default board context answers.
  if (!seen) {
    const platform::Engine* engine = platform::Engine::Current();
    seen = engine ? engine->FindObjectOfType<Board>() : nullptr;
  }
  const Board* board = seen.Get();
  return (board ? board->Context() : BoardContext::Defaults()).creatures;
}

MonsterServices& Defaults() {
  static MonsterServices defaults;
  return defaults;
}

}  // namespace

// Always gives a usable object: the object's own board first, then the board in the scene, then
// the shared defaults. Callers need no null check.
MonsterServices& MonsterServices::For(const DrawnObject* object) {
  const std::shared_ptr<MonsterServices>& installed = SharedFor(object);
  return installed ? *installed : Defaults();
}

// The result may be an empty pointer, unlike that of For. It is a reference to the pointer held by
// a board context, so copy it to keep the services alive beyond that context.
const std::shared_ptr<MonsterServices>& MonsterServices::SharedFor(const DrawnObject* object) {
  // A board object's own board context holds the creature services.
  if (object != nullptr)
    if (const std::shared_ptr<MonsterServices>& installed = object->Context().creatures) return installed;
  return SceneCreatureServices();
}

// Does not look at the scene: a context without creature services goes straight to the defaults.
MonsterServices& MonsterServices::Of(const BoardContext& context) {
  return context.creatures ? *context.creatures : Defaults();
}

void MonsterServices::Shout(Monster& monster, std::string_view category) {
  // The category must be spelled as a name of the enum, as in "BattleCry" or "UserDirect". An
  // unknown one is logged and no shout appears.
  const std::optional<ShoutCategoryID> parsed = EnumUtils::Parse<ShoutCategoryID>(category);
  if (!parsed) {
    platform::EngineLog::LogError("[Shout] '" + std::string(category) + "' is not a shout category");
    return;
  }
  Shouts::Shout(*parsed, ShoutPrefabID::FloatingTextPro_ShoutYelloPurple, monster);
}

bool MonsterServices::AnyDragonActive() const { return !Monster::ActiveMonsters().empty(); }

void MonsterServices::SendAttackerTo(DrawnObject& target) { Monster::TrySendAttackerToTarget(target); }

void MonsterServices::SendAllAttackersTo(DrawnObject& target) { Monster::TrySendAllAttackersToTarget(target); }

bool MonsterServices::ShouldSaveMonsterToNormalLevelFile(const Monster& monster) const {
  // Without the owned-dragon register a dragon is kept with the level it is in (one with a home
  // level too), so no dragon is lost.
  return monster.ShouldSave() && !monster.m_currentLevelID.empty();
}

MonsterHomeServices& MonsterServices::Homes() {
  return MonsterHomeManager::Services();
}

// The default ignores which dragon is asked about and hands the same handler to all of them, so it
// must not hold state for a single dragon.
std::shared_ptr<AMonsterSleepBehaviourHandler> MonsterHomeServices::GetSleepBehaviour(Monster& /*monster*/) {
  static const std::shared_ptr<AMonsterSleepBehaviourHandler> none = std::make_shared<AMonsterSleepBehaviourHandler>();
  return none;
}

}  // namespace ashvale
