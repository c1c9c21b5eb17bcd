/*
 * Makes loot orbs, fills them and shows one of their contents at a time inside the orb. The Create
 * forms go through CreateOrbObject, which puts the object on its site, then fill it and send the
 * creation event. The contents live in the drawn object's custom loot bundle rather than in the
 * component, so counting, listing and pricing all read that bundle. Awake prepares the inner
 * sprite, Start fills an orb that is still empty and may begin the cycling routine, and OnDestroy
 * gives back the cycling slot.
 */
#include "board/LootOrb.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectPlacement.h"
#include "board/ObjectTween.h"
#include "board/TapServices.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SceneAttachment.h"
#include "economy/Currencies.h"
#include "economy/LootTable.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Calls back with the sprite renderer of a copy of the named template (none when there is no such
// template or it draws no sprite). The copy is built under an inactive holder, so none of its
// components wakes (a board object's would set itself up on the board), and is gone afterwards.
void WithTemplateSpriteRenderer(platform::Engine& engine, std::string_view templateName,
                                const std::function<void(const platform::SpriteRenderer*)>& use) {
  // The callback runs in this case too, with null, so a caller can still do the part of its work
  // that needs no sprite.
  if (templateName.empty()) {
    use(nullptr);
    return;
  }
  platform::GameObject* holder = engine.CreateGameObject("LootOrbSpriteSource");
  // Has to come before the copy is made: a copy placed under an active holder would wake at once.
  holder->SetActive(false);
  platform::GameObject* copy = PrefabDB::Instantiate(templateName, &holder->transform());
  // The holder is inactive, so a search that passed over inactive objects would find nothing.
  const platform::SpriteRenderer* renderer =
      copy != nullptr ? copy->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes)
                      : nullptr;
  // The renderer is destroyed together with the holder on the next line, so the callback has to
  // take what it needs and must not keep the pointer.
  use(renderer);
  engine.DestroyImmediate(holder);
}

}  // namespace

std::shared_ptr<const MatchObjectDefinition> LootOrb::OrbDefinition(const BoardContext& context) {
  // A definition in the context's own set wins and is looked up at each call. The built-in one is
  // made once, at first use, and shared from then on, which is why it is handed out as const.
  if (auto fromSheet = context.Definitions()[std::string(k_orbTemplateName)]) return fromSheet;
  static const std::shared_ptr<const MatchObjectDefinition> builtIn = [] {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = std::string(k_orbTemplateName);
    definition->WidthInTiles = 1;
    definition->HeightInTiles = 1;
    definition->RequiresCellPlacement = true;
    definition->Draggable = true;
    definition->Selectable = true;
    definition->Categories = std::vector<CategoryID>{CategoryID::LootOrbs};
    return definition;
  }();
  return builtIn;
}

void LootOrb::Awake() {
  // CreateOrbObject assigns m_object only after it has added the component, so Awake may run
  // before that and finds the drawn object beside it by itself.
  if (!m_object.Get()) m_object = platform::Handle<DrawnObject>(gameObject().GetComponent<DrawnObject>());
  // An orb added to an object already on a board lists itself there; else its object lists it when it
  // is made on or adopted by one.
  if (DrawnObject* object = m_object.Get(); object && object->HasSite()) ListIn(object->Registries());
  platform::SpriteRenderer* treasure = nullptr;
  if (platform::Transform* child = transform().Find(k_treasureChildName))
    treasure = child->gameObject().GetComponent<platform::SpriteRenderer>();
  // True both when the child is missing and when it is there without a sprite renderer; either way
  // a new child of that name is made.
  if (treasure == nullptr) {
    platform::GameObject* child = engine().CreateGameObject(std::string(k_treasureChildName), &transform());
    treasure = child->AddComponent<platform::SpriteRenderer>();
  }
  m_treasureRenderer = treasure;
  // Taken before SetTreasureSprite first moves the child. Each later placement starts again from
  // this offset, so shifts do not add up from one item to the next.
  m_originalPositionOfInnerSprite = treasure->transform().localPosition();
  // An orb appearing on dead land stays alive: it has to be opened.
  if (DrawnObject* object = m_object.Get()) object->MakeImmuneToDeathOnCreation = true;
}

void LootOrb::Start() {
  // Comes first, because the item shown and the count tested below depend on the contents.
  FillWithDefaultContents();
  ShowItemAt(m_lootSpriteIndex);
  // Needed although filling refreshes the value itself: an orb that already had contents returns
  // from the filling early.
  RefreshDynamicSellValue();
  // A single item has nothing to cycle through and takes no slot. The test is made once, here, so
  // an orb beyond the limit does not begin to cycle when another one is destroyed.
  if (Count() >= 2 && _updatedOrbCount < MaxUpdatedOrbCount) {
    ++_updatedOrbCount;
    // Remembers that this orb took a slot, so that OnDestroy gives back only what was taken.
    m_cycling = true;
    m_cycleRoutine = SceneAttachment::AttachRoutine(RotateContentVisuals(platform::Handle<LootOrb>(this)));
  }
  // The component has no per-frame work (it is made without ticks); the cycling runs as a routine.
}

void LootOrb::ListIn(BoardRegistries& registries) {
  auto& orbs = registries.lootOrbs;
  // Both Awake and the object's adoption may list the orb, so a second call has to find it and add
  // nothing.
  if (std::find(orbs.begin(), orbs.end(), this) == orbs.end()) orbs.emplace_back(this);
}

void LootOrb::OnDestroy() {
  // The lists drop the handles of destroyed orbs themselves; the orb's own list lets go at once.
  if (DrawnObject* object = m_object.Get()) {
    // The sweep also removes handles whose orbs are already gone.
    std::erase_if(object->Registries().lootOrbs,
                  [this](const platform::Handle<LootOrb>& orb) { return !orb || orb.Get() == this; });
  }
  // An orb that never took a slot stops here; lowering the count for it would let more orbs cycle
  // than the limit allows.
  if (!m_cycling) return;
  m_cycling = false;
  --_updatedOrbCount;
  if (m_cycleRoutine) SceneAttachment::KillRoutine(m_cycleRoutine);
}

std::vector<LootOrb*> LootOrb::ActiveOrbs(BoardRegistries& registries) {
  return ActiveInCreationOrder(registries.lootOrbs);
}

void LootOrb::FillWithDefaultContents() {
  DrawnObject* object = Object();
  // Only an empty orb is filled, so contents it was given earlier are not mixed with a default
  // roll.
  if (object == nullptr || Count() > 0) return;
  const MatchObjectDefinition* definition = object->Definition();
  const OnTapBehaviorDefinition* tap = definition != nullptr ? definition->TapBehavior.get() : nullptr;
  const std::optional<std::string> tableName = tap != nullptr ? tap->CreateOnTap() : std::nullopt;
  // The orb stays empty when the definition, its tap behavior or the table name is missing.
  if (!tableName || tableName->empty()) return;
  // Drawn once, before the loop, so the number of rolls is settled; without a range there is one
  // roll.
  const int count = tap->CreationCount_Range ? tap->CreationCount_Range->Random() : 1;
  const ItemSource source = ItemSource::FromLoot(object->GetItemId());
  BoardServices& services = object->Context().Services();
  for (int i = 0; i < count; ++i) {
    // An empty roll is not repeated: with a count of 4 and one empty roll the orb holds 3 items.
    const std::optional<std::string> name = services.DropPrefabFromLootTable(*tableName);
    if (name && !name->empty()) object->CustomLootBundle().AddLoot(*name, source);
  }
  RefreshDynamicSellValue();
}

// The handle is passed by value so that it lives in the routine's own frame. A raw pointer could
// dangle across a wait, while the handle turns null when the orb is destroyed and ends the loop.
platform::Routine LootOrb::RotateContentVisuals(platform::Handle<LootOrb> orb) {
  // A random first wait keeps orbs that start together from changing in step. With a random value
  // of 0.25 the first change comes after 1.25 delays, and later ones one delay apart.
  co_await platform::WaitForSeconds{static_cast<double>(platform::Random::Value() * IconUpdateDelay)};
  while (orb.Get() != nullptr) {
    co_await platform::WaitForSeconds{static_cast<double>(IconUpdateDelay)};
    // Asked again because the orb may have been destroyed during the wait.
    LootOrb* current = orb.Get();
    if (current == nullptr) break;
    current->RefreshLootSprite();
  }
}

// ---------------------------------------------------------------------------------------------
// Looks

std::size_t LootOrb::OrbSpriteIndexFor(int itemLevelSum) {
  for (std::size_t i = 0; i < k_itemLevelMaxesForLootOrbSprites.size(); ++i) {
    if (k_itemLevelMaxesForLootOrbSprites[i] >= itemLevelSum) return i;
  }
  return k_itemLevelMaxesForLootOrbSprites.size() - 1;
}

void LootOrb::RefreshLootSprite() {
  const int count = static_cast<int>(Count());
  // Also keeps the remainder below from dividing by zero when the orb is empty.
  if (count < 2) return;
  // Three items run 0, 1, 2, 0. The remainder also brings the index back into range when contents
  // have left: index 4 with 2 items remaining becomes 5 % 2 = 1.
  m_lootSpriteIndex = (m_lootSpriteIndex + 1) % count;
  ShowItemAt(m_lootSpriteIndex);
  // The orb's outer sprite is set once, at the first change of item, while the treasure inside
  // changes every time.
  if (!m_orbSpriteRefreshed) {
    RefreshOrbSprite();
    m_orbSpriteRefreshed = true;
  }
}

void LootOrb::RefreshOrbSprite() {
  DrawnObject* object = Object();
  if (object == nullptr) return;
  // An orb without loot counts as sum 0 and takes the first look whose limit is not below that.
  const int sum = object->HasCustomLoot() ? object->CustomLootBundle().GetItemLevelSumOfLoot() : 0;
  const std::size_t index = OrbSpriteIndexFor(sum);
  // Set before the renderer is looked for, so the sound applies even to an orb that draws no
  // sprite of its own.
  if (index >= 2) object->OnTapAudioOverride = std::string(k_highLevelTapSound);
  // The limits and the look names are separate lists; the index is held to the last name in case
  // there are fewer names than limits.
  const std::string& look = PrefabDB::kPrefabNames_LootOrbs[std::min(index, PrefabDB::kPrefabNames_LootOrbs.size() - 1)];
  platform::SpriteRenderer* own = gameObject().GetComponent<platform::SpriteRenderer>();
  if (own == nullptr) return;
  WithTemplateSpriteRenderer(engine(), look, [own](const platform::SpriteRenderer* source) {
    // Without a source the orb keeps the sprite it has.
    if (source != nullptr) own->SetSprite(source->sprite());
  });
}

// A missing or empty bundle ends as an empty name, for which the callback gets null: the sprite
// shown before stays and is only sized and placed again.
void LootOrb::ShowItemAt(int index) {
  const LootBundle* bundle = Object() != nullptr ? Object()->CustomLootBundleIfMade() : nullptr;
  const std::optional<std::string> name = bundle != nullptr ? bundle->GetPrefabAtIndex(index) : std::nullopt;
  WithTemplateSpriteRenderer(engine(), name.value_or(std::string()),
                             [this](const platform::SpriteRenderer* source) { SetTreasureSprite(source); });
}

platform::SpriteRenderer* LootOrb::TreasureRenderer() const {
  return m_treasureRenderer.Get();
}

void LootOrb::SetTreasureSprite(const platform::SpriteRenderer* source) {
  DrawnObject* object = Object();
  platform::SpriteRenderer* treasure = TreasureRenderer();
  if (object == nullptr || treasure == nullptr) return;
  platform::Transform& treasureTransform = treasure->transform();
  // Detached and reset to scale one first, so that neither the orb's scale nor the previous item's
  // size enters the measuring below.
  treasureTransform.SetParent(nullptr);
  treasureTransform.SetLocalScale(platform::Vector3::One());
  if (source != nullptr) {
    treasure->SetSprite(source->sprite());
    treasure->SetLocalBounds(source->localBounds());
    // Dead land has no tint materials of its own in this build: a dead orb shows the item's own look.
    treasure->SetSharedMaterial(source->sharedMaterial());
    treasure->SetColor(source->color());
  }
  const platform::Vector3 restingScale = object->RestingScale();
  const auto* collider = object->gameObject().GetComponent<platform::BoxCollider2D>();
  const float width = collider != nullptr ? collider->size().x : 1.0f;
  // The target size follows the orb's collider: a width of 1.0 and a resting scale of 0.8 give
  // 0.8. Without a box collider the width counts as 1.
  Globals::SetLocalScaleToXOnLargestSide(treasure->gameObject(), width * restingScale.x);
  const platform::Vector3 orbPosition = object->gameObject().transform().position();
  // The stored local offset is turned into a world point by hand, as the sprite has no parent now:
  // an orb at x 10 with offset 0.1 and scale 0.8 gives 10.08. The z here is provisional and is
  // replaced after the sprite is attached again.
  const platform::Vector3 point{orbPosition.x + m_originalPositionOfInnerSprite.x * restingScale.x,
                                orbPosition.y + m_originalPositionOfInnerSprite.y * restingScale.y,
                                m_originalPositionOfInnerSprite.z};
  treasureTransform.SetPosition(point);
  // Read only after the sprite was scaled and moved to the point, since the bounds depend on both.
  const platform::Vector3 centre = treasure->bounds().center;
  // Centres the picture and not its pivot. If the point is at x 10 and the bounds' centre at 10.2,
  // the sprite moves to 9.8 and its centre lands on 10.
  treasureTransform.SetPosition(point + (point - centre));
  treasureTransform.SetParent(&object->gameObject().transform());
  platform::Vector3 local = treasureTransform.localPosition();
  // Written in the orb's own space after attaching, so every item lies at the same depth relative
  // to the orb, whatever z the world placement gave.
  local.z = 0.01f;
  treasureTransform.SetLocalPosition(local);
  ObjectTween::PunchScale(treasure->gameObject(), k_treasureCycleTweenName, 1.0f, k_lootCycleScalePunch,
                          k_lootCycleScalePunch);
}

// ---------------------------------------------------------------------------------------------
// Sources and analytics

LootOrb::LootOrbSource LootOrb::GetLootOrbSource(FeatureBeaconType type) {
  // There is no default case, so compilers that check enum switches can point out an enumerator
  // that was added but not handled. A number outside the enum falls through to the log below,
  // whereas None is an expected value and gives Unknown without a log.
  switch (type) {
    case FeatureBeaconType::None:
      return LootOrbSource::Unknown;
    case FeatureBeaconType::GrindingEvent:
      return LootOrbSource::GrindingEventBeacon;
    case FeatureBeaconType::Season:
      return LootOrbSource::SeasonBeacon;
    case FeatureBeaconType::CampEvent:
      return LootOrbSource::CampEventBeacon;
    case FeatureBeaconType::DragonHouse:
      return LootOrbSource::DragonHouseBeacon;
    case FeatureBeaconType::DragonMissions:
      return LootOrbSource::DragonMissionsBeacon;
    case FeatureBeaconType::CloudIsle:
      return LootOrbSource::CloudIsle;
    case FeatureBeaconType::Arcadia:
      return LootOrbSource::Arcadia;
    case FeatureBeaconType::TreasureTower:
      return LootOrbSource::TreasureTower;
  }
  platform::EngineLog::LogError("[LootOrb] No orb source for the beacon type " +
                                std::to_string(static_cast<std::int32_t>(type)));
  return LootOrbSource::Unknown;
}

std::string_view LootOrb::LootOrbSourceLabel(LootOrbSource source) {
  // Labels are spelled out by hand and do not follow the enumerator names: FriendGift gives
  // friend. Renaming an enumerator therefore leaves its label unchanged. The views point at
  // literals, so they stay valid after the call.
  switch (source) {
    case LootOrbSource::Unknown: return "Unknown";
    case LootOrbSource::Player: return "player";
    case LootOrbSource::LevelReward: return "level";
    case LootOrbSource::DailyLoginBonus: return "daily_login_bonus";
    case LootOrbSource::OnTapInteraction: return "on_tap_interaction";
    case LootOrbSource::EventReward: return "event_reward";
    case LootOrbSource::EventOffer: return "event_offer";
    case LootOrbSource::SeasonBeacon: return "season_beacon";
    case LootOrbSource::CampEventBeacon: return "camp_beacon";
    case LootOrbSource::GrindingEventBeacon: return "grinding_beacon";
    case LootOrbSource::DragonHouseBeacon: return "dragon_house_beacon";
    case LootOrbSource::DragonMissionsBeacon: return "dragon_missions_beacon";
    case LootOrbSource::FriendGift: return "friend";
    case LootOrbSource::VictoryChest: return "victory_chest";
    case LootOrbSource::RoyalPass: return "royal_pass";
    case LootOrbSource::IAP: return "iap";
    case LootOrbSource::Debug: return "debug";
    case LootOrbSource::CRM: return "crm";
    case LootOrbSource::Shop: return "shop";
    case LootOrbSource::FlyByShops: return "FlyByShops";
    case LootOrbSource::StarQuest: return "StarQuest";
    case LootOrbSource::BunnyMayhem: return "BunnyMayhem";
    case LootOrbSource::DragonMission: return "dragonmissions";
    case LootOrbSource::DenChest: return "DenChest";
    case LootOrbSource::CloudIsle: return "cloud_isle";
    case LootOrbSource::Arcadia: return "Arcadia";
    case LootOrbSource::TreasureTower: return "treasure_tower";
    case LootOrbSource::StarQuestMigration: return "StarQuestMigration";
    case LootOrbSource::LevelUpReward: return "LevelUpReward";
    case LootOrbSource::FertileFieldsFogChestReward: return "FertileFieldsFogChestReward";
    case LootOrbSource::FertileFieldsSplit: return "FertileFieldsSplit";
    case LootOrbSource::FertileFieldsRewards: return "FertileFieldsRewards";
    case LootOrbSource::ArcadiaPortal: return "ArcadiaPortal";
  }
  return "Unknown";
}

void LootOrb::SendBubbleCreateFunnelEvent(const LootOrb& orb) {
  const DrawnObject* object = orb.Object();
  const LootBundle* bundle = object != nullptr ? object->CustomLootBundleIfMade() : nullptr;
  std::vector<std::string> items;
  if (bundle != nullptr) {
    // Kept objects are listed only when there are no bare names: a bundle with two names and one
    // kept object reports the two names.
    if (bundle->HasPrefabLoot()) {
      items = bundle->PrefabLoot;
    } else {
      for (const auto& record : bundle->InstanceLoot)
        if (record) items.push_back(record->m_prefabName.value_or(std::string()));
    }
  }
  const LootOrbSource source = orb.OrbSource();
  // An orb without a drawn object has no context of its own, so the default one takes the event.
  const BoardContext& context = object != nullptr ? object->Context() : BoardContext::Defaults();
  context.Taps().SendBubbleFunnelEvent(source == LootOrbSource::Player ? "bubble_create" : "bubble_get",
                                                     items, source);
}

LootOrb* LootOrb::CreateCurrencyPickupsOrb(const BoardSite& site, CurrencyID currency, std::int64_t amount, const ItemSource& source,
                                           LootOrbSource orbSource) {
  // Null from here means that nothing was done and the amount is still the caller's to handle.
  // Null from further down means that the amount has already been sent to the wallet, so the
  // caller must not credit it again.
  if (amount <= 0 || (currency != CurrencyID::Emblems && currency != CurrencyID::Stone)) return nullptr;
  const CategoryID category = currency == CurrencyID::Emblems ? CategoryID::Coins : CategoryID::StoneBricks;
  std::map<std::int64_t, std::string> values;
  for (const auto& definition : site.Context().Definitions().Values()) {
    if (!definition || !definition->HasCategory(category)) continue;
    const auto value = static_cast<std::int64_t>(definition->Strength);
    // Keyed by value, and emplace keeps the entry already there, so of two pickups worth the same
    // the first one met is used. A strength of 0.5 is cut to 0 and left out.
    if (value > 0) values.emplace(value, definition->PrefabName);
  }
  const Currencies::CurrencyRewards split = Currencies::GetCurrencyRewards(values, amount);
  // What no pickup stands for goes straight to the wallet instead of being lost.
  CreditKeepingTheRest(site, currency, split.remainder);
  if (split.names.empty()) return nullptr;
  LootOrb* orb = Create(site, split.names.front(), source, orbSource);
  if (orb == nullptr) {
    platform::EngineLog::LogError("No orb could be made for " + std::to_string(amount - split.remainder) + " " +
                                  CurrencyIDName(currency) + " as pickups; they are credited to the wallet.");
    // The remainder was credited above, so only the rest is due: for an amount of 107 with a
    // remainder of 7, this credits 100.
    CreditKeepingTheRest(site, currency, amount - split.remainder);
    return nullptr;
  }
  // Starts at 1 because Create has already put in the first name. Create also sends the creation
  // event, so the pickups added here come after it.
  for (std::size_t i = 1; i < split.names.size(); ++i) orb->AddTreasure(split.names[i], source);
  return orb;
}

void LootOrb::CreditKeepingTheRest(const BoardSite& site, CurrencyID currency, std::int64_t amount) {
  if (amount <= 0) return;
  // Credit answers the part it did not take; zero means that the whole amount went in.
  const Currencies::Amount refused = Currencies::Credit(currency, amount);
  if (refused <= 0) return;
  // Held to the largest int before the cast, which could otherwise turn a very large amount into a
  // negative one.
  const int remainder = static_cast<int>(std::min<Currencies::Amount>(refused, std::numeric_limits<int>::max()));
  ObjectPlacement::HandleCurrencyRemainderCreation(site, currency, remainder);
}

// Works with whatever the template brings. A missing template gives an empty object, and a missing
// drawn object, definition or orb component is added, so callers get either a complete orb or
// null.
LootOrb* LootOrb::CreateOrbObject(const BoardSite& site, const ItemSource& source, LootOrbSource orbSource) {
  platform::GameObject* object = BoardPrefabs::CreateFromPrefab(k_orbTemplateName);
  if (!object) {
    object = GlobalsSceneUtils::CreateEmptyObject(std::string(k_orbTemplateName));
    if (!object) return nullptr;
  }
  DrawnObject* drawn = object->GetComponent<DrawnObject>();
  if (!drawn) drawn = object->AddComponent<DrawnObject>();
  // The shared orb definition is only a fallback; one that the object already has is kept.
  if (!drawn->Definition()) drawn->SetDefinition(OrbDefinition(site.Context()));
  LootOrb* orb = object->GetComponent<LootOrb>();
  if (!orb) orb = object->AddComponent<LootOrb>();
  orb->m_object = drawn;
  // The object belongs to the site from here on. Callers fill the orb and send its event
  // afterwards, and both read the context through the drawn object.
  site.Adopt(*drawn);
  drawn->OverwriteSource(source);
  // Fills in only an Unknown source, so one that the object already carries wins over the
  // argument.
  if (drawn->LootOrbSource == LootOrbSource::Unknown) drawn->LootOrbSource = orbSource;
  // The orb starts at the origin and has to be placed by whoever asked for it; CreateFromInstance
  // does so itself.
  drawn->SetRootPosition(platform::Vector3{});
  return orb;
}

LootOrb* LootOrb::Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource) {
  return Create(site, std::vector<std::string>{std::string(prefabName)}, source, orbSource);
}

LootOrb* LootOrb::Create(const BoardSite& site, const std::vector<std::string>& prefabNames, const ItemSource& source,
                         LootOrbSource orbSource) {
  // Player is made more exact by the item source: a shop source turns it into Shop and a goal
  // source into StarQuest, while any other orb source passes unchanged. This has to happen before
  // the object is made, as the value is stored there and the event reads it back.
  if (orbSource == LootOrbSource::Player) {
    if (source.Type == ItemSource::SourceType::Shop) orbSource = LootOrbSource::Shop;
    if (source.Type == ItemSource::SourceType::Goal) orbSource = LootOrbSource::StarQuest;
  }
  LootOrb* orb = CreateOrbObject(site, source, orbSource);
  if (!orb) return nullptr;
  for (const std::string& name : prefabNames) orb->AddTreasure(name, source);
  // Sent after the filling, because the event lists what the bundle holds at that moment.
  SendBubbleCreateFunnelEvent(*orb);
  return orb;
}

LootOrb* LootOrb::Create(const BoardSite& site, LootTable& table, int numberOfItems, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames) {
  LootOrb* orb = CreateOrbObject(site, source, orbSource);
  if (!orb) return nullptr;
  if (LootBundle* bundle = orb->Bundle()) {
    const std::vector<std::string> rolled = bundle->AddLoot(table, numberOfItems, source);
    // Appended, so names the caller collected earlier stay in front.
    droppedNames.insert(droppedNames.end(), rolled.begin(), rolled.end());
  }
  orb->RefreshDynamicSellValue();
  SendBubbleCreateFunnelEvent(*orb);
  return orb;
}

LootOrb* LootOrb::Create(const BoardSite& site, LootBundle& bundle, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames) {
  LootOrb* orb = CreateOrbObject(site, source, orbSource);
  if (!orb) return nullptr;
  if (bundle.HasLoot()) {
    const std::vector<std::string> names = orb->AddAllTreasures(bundle, source);
    droppedNames.insert(droppedNames.end(), names.begin(), names.end());
    // Emptied only after the orb holds its own copies, so the loot does not exist twice. When no
    // orb could be made, the method has already returned and the caller's bundle is still full.
    bundle.Clear();
  }
  SendBubbleCreateFunnelEvent(*orb);
  return orb;
}

LootOrb* LootOrb::Create(const BoardSite& site, const std::vector<SaveData_DrawnObject>& records, LootOrbSource orbSource) {
  // The orb itself is untracked; each record keeps the item source it was saved with, which
  // Items() reads back.
  LootOrb* orb = CreateOrbObject(site, ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  for (const SaveData_DrawnObject& record : records) orb->AddTreasure(record);
  SendBubbleCreateFunnelEvent(*orb);
  return orb;
}

// The given object is not removed here. The orb holds only a saved record of it, so as long as
// both exist the object is there twice.
LootOrb* LootOrb::CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(object.Site(), ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  const platform::Vector3 position = object.Root().transform().position();
  orb->m_object->SetRootPosition(position.x, position.y, position.z);
  // The object is kept whole, with its state, so opening the orb rebuilds it as it was.
  orb->AddTreasure(object.GetSaveDataObject());
  BoardPrefabs::CreateFromPrefabAt(k_openParticlesTemplateName, position);
  if (sound == OrbSound::Play) object.Context().Services().PlaySoundAt(BoardSoundId::SFX_OpenLootOrb, nullptr, position);
  SendBubbleCreateFunnelEvent(*orb);
  return orb;
}

// ---------------------------------------------------------------------------------------------
// Filling

void LootOrb::AddTreasure(std::string_view prefabName, const ItemSource& source) {
  // Without a drawn object there is no bundle, and the treasure is dropped without a report.
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(prefabName, source);
  RefreshDynamicSellValue();
}

void LootOrb::AddTreasure(const SaveData_DrawnObject& record) {
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(record);
  RefreshDynamicSellValue();
}

std::vector<std::string> LootOrb::AddAllTreasures(const LootBundle& bundle, const ItemSource& source) {
  std::vector<std::string> names;
  // The answer holds only the bundle's template names; its kept objects are copied in but not
  // listed.
  if (LootBundle* own = Bundle()) names = own->AddLoot(bundle, source);
  RefreshDynamicSellValue();
  return names;
}

void LootOrb::AddTreasures(const LootBundle::InstanceList& records) {
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(records);
  RefreshDynamicSellValue();
}

// The drawn object is handed a finished number, so each method that changes the contents has to
// call this afterwards or the old price stays.
void LootOrb::RefreshDynamicSellValue() {
  DrawnObject* object = Object();
  if (object == nullptr || !object->HasCustomLoot()) return;
  object->SetDynamicSellValue(object->CustomLootBundle().GetSellValueOfLoot());
}

// ---------------------------------------------------------------------------------------------
// Contents

LootBundle* LootOrb::Bundle() const {
  DrawnObject* object = Object();
  // Methods that only look, such as Count and Items, use CustomLootBundleIfMade instead and treat
  // null as empty.
  return object != nullptr ? &object->CustomLootBundle() : nullptr;
}

std::vector<LootOrb::Item> LootOrb::Items() const {
  std::vector<Item> items;
  const DrawnObject* object = Object();
  const LootBundle* carried = object != nullptr ? object->CustomLootBundleIfMade() : nullptr;
  if (carried == nullptr) return items;
  const LootBundle& bundle = *carried;
  // A bare name has no history of its own, so it gets the orb's source, id 0 and no record. A kept
  // object brings its own source and id, and its item shares the record with the bundle.
  for (const std::string& name : bundle.PrefabLoot) items.push_back(Item{name, object->Source(), 0, nullptr});
  for (const auto& record : bundle.InstanceLoot) {
    // Skipped here but still counted by Count(), so the two can differ.
    if (!record) continue;
    items.push_back(Item{record->m_prefabName.value_or(std::string()), record->m_itemSource, record->m_guid, record});
  }
  return items;
}

std::size_t LootOrb::Count() const {
  const DrawnObject* object = Object();
  const LootBundle* carried = object != nullptr ? object->CustomLootBundleIfMade() : nullptr;
  // Covers names and kept objects together, the same range of positions that ShowItemAt reads.
  return carried != nullptr ? static_cast<std::size_t>(carried->Count()) : 0;
}

LootOrb::LootOrbSource LootOrb::OrbSource() const {
  const DrawnObject* object = Object();
  return object != nullptr ? object->LootOrbSource : LootOrbSource::Unknown;
}

ItemSource LootOrb::Source() const {
  const DrawnObject* object = Object();
  return object != nullptr ? object->Source() : ItemSource::Untracked;
}

}  // namespace ashvale
