// Creation of board objects: by template name, on a free cell (or into a loot orb when the board is
// full), as a replacement of another object, as icons, and as placeholders while their art loads.

#include "board/ObjectCreation.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "board/DrawnObjectManager.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/ObjectAnim.h"
#include "board/ObjectPlacement.h"
#include "board/PlacementServices.h"
#include "board/data/GenericDragonTemplate.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// The drawn object of a new scene object: on it or among its children.
DrawnObject* FindDrawnObject(platform::GameObject& object) {
  // A drawn object on the root wins over one further down. Inactive children are searched too, so
  // a template whose drawing starts switched off is still recognised.
  if (DrawnObject* own = object.GetComponent<DrawnObject>()) return own;
  return object.GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Create

DrawnObject* ObjectCreation::Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                    std::string_view particleTemplate, float particleZPush) {
  // The result is a real object, a placeholder, or null for an empty name, an unknown definition
  // or a template that cannot be used. The object has no place on the board yet: the caller sets
  // its position and occupies the cells.
  if (prefabName.empty()) return nullptr;
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(site, prefabName);
  if (!definition) return nullptr;

  const BoardContext& context = site.Context();
  const bool creature = definition->IsAMonsterDef();
  // Creatures are built from a base template chosen by their definition, other objects from the
  // template that bears the definition's own name.
  const std::string templateName = creature ? GenericDragonBasePrefabName(*definition) : definition->PrefabName;
  // Only objects that are not creatures can end as placeholders here. A creature goes straight on
  // to its base template without a check of its bundle.
  if (!creature && !DrawnObject::CanCreateObjectPrefab(context, templateName)) {
    DrawnObject* placeholder = context.Registries().Manager().PlaceholderManager().CreatePlaceholderObject(
        site, definition->PrefabName, definition->WidthInTiles, definition->HeightInTiles, definition);
    // The placeholder manager is not given the source, so it is written afterwards. This path
    // returns early, so a requested particle effect is not attached to a placeholder.
    if (placeholder) placeholder->OverwriteSource(source);
    return placeholder;
  }

  platform::GameObject* instance = Globals::CreateFromPrefab(templateName);
  if (!instance) return nullptr;
  DrawnObject* object = FindDrawnObject(*instance);
  if (!object) {
    platform::EngineLog::LogWarning("The template '" + templateName + "' makes no drawn object.");
    // The instance is already in the scene at this point. It has to be destroyed, or it would stay
    // there with nobody holding it.
    instance->engine().Destroy(instance);
    return nullptr;
  }
  site.Adopt(*object);
  object->m_definition = definition;
  object->m_originalDefinition = definition;
  // The placing methods ask RequiresCellPlacement right after Create returns, so the flag has to
  // be taken from the definition before that.
  object->_requiresCellPlacement = definition->RequiresCellPlacement;
  object->_source = source;
  if (!particleTemplate.empty()) object->AttachParticles(particleTemplate, particleZPush);
  return object;
}

bool ObjectCreation::CanCreateObjectPrefab(const BoardContext& context, std::string_view prefabName) {
  if (prefabName.empty()) return false;
  const PlacementServices& services = context.Placement();
  const std::optional<std::string> bundle = services.GetBundleNameForAsset(prefabName);
  // An asset that belongs to no bundle needs no loading and can be created at once. One that does
  // belong to a bundle can be created only after that bundle is loaded; until then Create makes a
  // placeholder.
  if (!bundle) return true;
  return services.IsBundleLoaded(*bundle);
}

void ObjectCreation::AttachParticles(DrawnObject& self, std::string_view particleTemplate, float particleZPush) {
  if (particleTemplate.empty()) return;
  platform::GameObject* root = self.m_root.Get();
  // With the root missing or inactive in the scene, the effect is left out without a report.
  if (!root || !root->activeInHierarchy()) return;
  const platform::Vector3 at{self.X(), self.Y(), self.GetProperZDepth() + particleZPush};
  // The effect is made at its final world position and only then parented to the root, so that
  // from then on it follows the object.
  if (platform::GameObject* particles = BoardPrefabs::CreateFromPrefabAt(particleTemplate, at))
    particles->transform().SetParent(&root->transform());
}

// ---------------------------------------------------------------------------------------------
// On a free cell

std::optional<MetaCell> ObjectCreation::FreeCellFor(const BoardSite& site, const MatchObjectDefinition& definition,
                                                    const platform::Vector3& searchCenter) {
  // Finds the cells for an object of this size near a point. The rectangle centred on the point is
  // the start, and the search goes outward from it. An empty result can mean no board, no
  // rectangle at that point, no free cells nearby, or a board that counts as too full.
  const Board* board = site.GetBoard();
  if (!board) return std::nullopt;
  const std::optional<MetaCell> around = board->GetMetaCell_CenteredOn(
      searchCenter.x, searchCenter.y, definition.WidthInTiles, definition.HeightInTiles, ErrorIfOverNullCell::No);
  if (!around) return std::nullopt;
  // The centre rectangle itself may be chosen, closer places are preferred, and dead cells are
  // left out.
  std::optional<MetaCell> target = board->GetEmptyMetaCellNear(
      *around, AllowCenterOverlap::Yes, -1, definition.WidthInTiles, definition.HeightInTiles,
      CellProximitySearchTypeID::PreferCloser, CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::Yes);
  // Free cells alone are not enough: the board can still refuse the object as too full. An object
  // that needs no cells is not held to this.
  if (target && definition.RequiresCellPlacement && board->BoardTooFullFor(definition)) return std::nullopt;
  return target;
}

DrawnObject* ObjectCreation::CreateInFreeCell(const BoardSite& site, std::string_view prefabName,
                                              const ItemSource& source, std::string_view particleTemplate,
                                              DrawnObject::ShakeCamera shakeCamera,
                                              DrawnObject::AllowLootOrb allowLootOrb,
                                              std::optional<platform::Vector3> searchCenterOverride,
                                              float particleZPush, DrawnObject::ForceLootOrb forceLootOrb) {
  // Decides on the place first and creates second, so that a refusal leaves nothing behind to be
  // removed. Null means an unknown name, a forbidden loot orb, or a failed creation.
  const BoardContext& context = site.Context();
  const auto definition = context.Definitions()[std::string(prefabName)];
  if (!definition) return nullptr;
  // Without a given point the search starts from the middle of what the screen shows.
  const platform::Vector3 centre3 =
      searchCenterOverride ? *searchCenterOverride : Globals::GetScreenCenter_WorldSpace();
  const platform::Vector2 centre{centre3.x, centre3.y};
  const Board* board = site.GetBoard();
  const std::optional<MetaCell> target = FreeCellFor(site, *definition, centre3);
  // Only an object that needs cells can find the board full. Because FreeCellFor also returns
  // nothing when the site has no board, such an object takes the loot orb path there as well.
  const bool full = definition->RequiresCellPlacement && !target;

  if (full || forceLootOrb == DrawnObject::ForceLootOrb::Yes) {
    // The ban on orbs is stronger than the wish to force one: with ForceLootOrb::Yes and
    // AllowLootOrb::No nothing is created.
    if (allowLootOrb == DrawnObject::AllowLootOrb::No) return nullptr;
    LootOrb* orb = LootOrb::Create(site, prefabName, source, LootOrb::LootOrbSource::Player);
    DrawnObject* orbObject = orb ? orb->Object() : nullptr;
    if (!orbObject) return nullptr;
    // The orb starts at the search centre and then swoops to a free place of its own. The caller
    // receives the orb's object, not the object named by prefabName, which is still inside.
    orbObject->SetRootPosition(centre);
    ObjectAnim::PlayNewObjectAppear(*orbObject);
    ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
    return orbObject;
  }

  // No particle template is passed on here. The effect is attached further down, after the object
  // has its place, because AttachParticles reads the position and depth of that moment.
  DrawnObject* object = DrawnObject::Create(site, prefabName, source, {}, DrawnObject::k_defaultParticleZPush);
  if (!object) return nullptr;
  if (object->RequiresCellPlacement()) {
    // The dereference rests on the test of full above: when the definition needs cells, an empty
    // target has already led to the orb path. Anyone who changes that test has to keep this true.
    object->OccupyMetaCell(*target);
    object->SetRootPosition(target->Center());
  } else if (board) {
    // An object that needs no cells is put on a random living cell, an empty one if possible, and
    // does not occupy it. If the board has no such cell, the object stays where it was created.
    if (const Cell* cell = board->GetRandomLivingCell(PreferEmpty::Yes)) object->SetRootPosition(cell->Center());
  }

  ObjectAnim::PlayNewObjectAppear(*object);
  object->AttachParticles(particleTemplate, particleZPush);
  PlacementServices& services = context.Placement();
  if (shakeCamera == DrawnObject::ShakeCamera::Yes) services.ShakeCameraVerticalImpact();
  if (services.IsGemLockedChest(*object)) services.SendChestAnalyticsEvent("get", *object);
  return object;
}

// ---------------------------------------------------------------------------------------------
// Replacing

DrawnObject* ObjectCreation::DestroyAndReplaceWith(DrawnObject& self,
                                                   const DrawnObject::DefinitionPtr_t& definitionToCreate,
                                                   DrawnObject::WasConstructed wasConstructed, const ItemSource& source,
                                                   DrawnObject::PlayAppearEffects playSound) {
  // Makes the new object first, then removes the old one, then settles the new one. The returned
  // object may be a loot orb instead of the replacement, so callers should go on with the result.
  // Null after the old object is gone means that no place was found for the new one.
  if (!definitionToCreate) return nullptr;
  // The position is read now because the old object is destroyed before the new one is placed.
  const platform::Vector2 position = self.Position2D();
  DrawnObject* created =
      DrawnObject::Create(self.Site(), definitionToCreate->PrefabName, source, {}, DrawnObject::k_defaultParticleZPush);
  // Nothing could be made: the old object stays, so nothing is lost.
  if (!created) return nullptr;
  created->m_justBuilt = wasConstructed == DrawnObject::WasConstructed::Yes;

  // One longer side is enough. Going from 2x1 to 1x2 counts as larger, since the height grows from
  // 1 to 2, while going from 2x2 to 1x1 does not.
  const bool larger = definitionToCreate->WidthInTiles > self.WidthInTiles() ||
                      definitionToCreate->HeightInTiles > self.HeightInTiles();
  DrawnObject* result = created;
  if (larger) {
    // The replacement does not fit on the old cells: it goes to the nearest free place, or into a
    // loot orb, instead of being lost with the old object.
    self.DestroyDrawnObject(DeathReasonID::Replaced);
    // The search for a place begins where the old object stood, so the position has to be set
    // before the swoop.
    created->SetRootPosition(position);
    if (created->RequiresCellPlacement()) {
      result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*created, CreatedThisFrame::Yes);
    } else {
      // Without a need for cells there is no need for an orb either, so created remains the
      // result.
      ObjectPlacement::SwoopDropToFreeMetaCell(*created);
    }
    if (!result) return nullptr;
  } else {
    std::optional<MetaCell> place;
    if (created->RequiresCellPlacement()) {
      // When the old object has a target cell, the replacement takes that destination rather than
      // the cell being left. This holds only for equal footprints, since the stored rectangle has
      // the old size.
      if (self.m_targetMetaCell && self.m_targetMetaCell->HasCell() && created->HasSameMetaCellSizeAs(self))
        place = self.m_targetMetaCell;
      // Place is a copy of the meta cell, so it stays usable after the old object has been
      // destroyed.
      if (!place) place = self.m_metaCell;
      // Another footprint, or no cells of its own: the rectangle of the new size centred there.
      if (!place || !created->HasSameMetaCellSizeAs(self)) {
        // When a 2x2 object becomes a 1x1 object, the 2x2 rectangle gives only its centre, and a
        // 1x1 rectangle is looked up around that point. With no old cells at all, the old position
        // is used as the centre.
        const Board* board = self.GetBoard();
        const platform::Vector2 centre = place ? place->Center() : position;
        place = board ? board->GetMetaCell_CenteredOn(centre.x, centre.y, definitionToCreate->WidthInTiles,
                                                      definitionToCreate->HeightInTiles, ErrorIfOverNullCell::No)
                      : std::nullopt;
      }
    }
    // The old object has to go before the next test. As long as it holds its cells,
    // CanBeOccupiedBy could turn the replacement away because of the very object it replaces.
    self.DestroyDrawnObject(DeathReasonID::Replaced);
    if (place && place->CanBeOccupiedBy(*created)) {
      created->SetRootPosition(place->Center());
      created->OccupyMetaCell(*place);
    } else {
      // An object that needs no cells always comes this way, as place was left empty for it. It
      // simply takes over the old position.
      created->SetRootPosition(position);
      // The cells are taken by something else: the nearest free place, or a loot orb.
      if (created->RequiresCellPlacement())
        result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*created, CreatedThisFrame::Yes);
      if (!result) return nullptr;
    }
  }

  // The build is counted only now, when the replacement has a place, and for the object that
  // really ended up on the board.
  if (wasConstructed == DrawnObject::WasConstructed::Yes) self.Context().Placement().RegisterBuildAction(*result, 1);
  if (playSound == DrawnObject::PlayAppearEffects::Yes) {
    // The exchange is complete before the effects begin. An exception from them is recorded and
    // goes no further, because otherwise the caller would lose the result although the old object
    // is already gone.
    try {
      ObjectAnim::PlayNewObjectAppear(*result);
      self.Context().Placement().PlayMergeParticlesAndSound(*result);
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("DestroyAndReplace",
                                      std::string("A tween, particle, or sound threw an exception: ") + error.what());
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Icons

DrawnObject* ObjectCreation::CreateIcon_ForInWorld(const BoardSite& site, std::string_view prefabName,
                                                   const std::optional<DrawnObject::IconOptionsDescription>& options) {
  DrawnObject* icon =
      DrawnObject::Create(site, prefabName, ItemSource::Untracked, {}, DrawnObject::k_defaultParticleZPush);
  // Any failure of Create, an unknown name among them, leads to a 1x1 placeholder without a
  // definition, so that the icon still has something to show.
  if (!icon)
    icon = site.Context().Registries().Manager().PlaceholderManager().CreatePlaceholderObject(site, prefabName, 1, 1,
                                                                                              nullptr);
  if (!icon) return nullptr;
  DrawnObject::IconOptionsDescription iconOptions = options.value_or(DrawnObject::IconOptionsDescription{});
  // The mode is set after the caller's options are copied, so a different mode in them has no
  // effect.
  iconOptions.iconMode = DrawnObject::IconMode::ForInWorld;
  icon->InitAsIcon(iconOptions);
  return icon;
}

DrawnObject* ObjectCreation::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                                platform::GameObject& container, bool anchorToBottomOfBounds) {
  // A short form for widgets that bring only a container. It fills in the usual options, with
  // particle systems kept, and hands them to the overload that does the work.
  DrawnObject::IconOptionsDescription options;
  options.container = &container;
  options.anchorToBottomOfBounds = anchorToBottomOfBounds;
  options.removeParticleSystems = false;
  options.renderQueueModifier = RenderQueueModifierID::FRONT;
  options.changeSortingLayer = true;
  options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
  return DrawnObject::CreateIcon_ForNGUI(site, prefabName, options);
}

DrawnObject* ObjectCreation::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                                const DrawnObject::IconOptionsDescription& requested) {
  // The container is held by a handle and may have been destroyed in the meantime; without it
  // there is nothing to attach an icon to.
  platform::GameObject* container = requested.container.Get();
  if (!container) return nullptr;
  // The container is meant to show one icon. If an icon of the same name is found it is returned
  // as it is, and the requested options are not applied to it again. Icons of other names met on
  // the way are destroyed to make room.
  for (DrawnObject* shown : container->GetComponentsInChildren<DrawnObject>(platform::IncludeInactive::Yes)) {
    // A destroyed icon may still hang in the container, so the flag is tested before the icon can
    // be reused or destroyed a second time.
    if (shown->DestroyedProperly()) continue;
    if (shown->Definition() && shown->Definition()->PrefabName == prefabName) return shown;
    shown->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
  }
  DrawnObject* icon = nullptr;
  const BoardContext& context = site.Context();
  // Here the definition decides and not the outcome of Create: a known name whose creation fails
  // gives null, while CreateIcon_ForInWorld would fall back to a placeholder.
  if (context.Definitions()[std::string(prefabName)]) {
    icon = DrawnObject::Create(site, prefabName, ItemSource::Untracked, {}, DrawnObject::k_defaultParticleZPush);
  } else {
    icon = context.Registries().Manager().PlaceholderManager().CreatePlaceholderObject(site, prefabName, 1, 1, nullptr);
  }
  if (!icon) return nullptr;

  DrawnObject::IconOptionsDescription options = requested;
  options.iconMode = DrawnObject::IconMode::ForNGUI;
  // InitAsIcon stores these options in the icon, so the callback has to be cleared before that
  // call if the icon is not to keep it.
  options.onPlaceholderSwapped = nullptr;
  icon->InitAsIcon(options);

  platform::GameObject& root = icon->Root();
  if (options.removeParticleSystems) Globals::RemoveAllParticleSystemsFrom(root);
  // The layer comes from the container and goes to the whole icon, after any particle systems have
  // been removed.
  Globals::SetLayerOnAll(root, container->layer());
  if (options.changeSortingLayer) Globals::SetSortingLayerOnAll(root, "Default", options.sortOrderRemapType);

  // An extra object is put between container and icon. It can be moved and destroyed as a whole,
  // while the icon's own root keeps a neutral transform below it.
  platform::GameObject* superRoot = Globals::CreateNewRoot();
  if (!superRoot) superRoot = root.engine().CreateGameObject(std::string(DrawnObject::k_iconSuperRootName));
  superRoot->SetName(std::string(DrawnObject::k_iconSuperRootName));
  // DestroyDrawnObject_UI_Icon looks for this handle. Without it the icon would be destroyed like
  // an ordinary object and the extra root would stay in the container.
  icon->m_iconSuperRootForAnchor = superRoot;
  // The icon leaves this method invisible; nothing here shows it again.
  Globals::SetVisibility(root, Globals::VisibilityID::Invisible);
  root.transform().SetParent(&superRoot->transform());
  superRoot->transform().SetParent(&container->transform());
  // Position and scale are reset only after both parents are set, because they are local values
  // and have to hold relative to the new parent.
  root.transform().SetLocalPosition({});
  root.transform().SetLocalScale(platform::Vector3::One());
  // The idle of an icon moves by the root's scale and stays within its own rectangle.
  if (auto* idle = icon->gameObject().GetComponent<Component_BaseAnimTween>()) {
    // The fixer is added once; a drawing that already has one keeps it.
    if (!icon->gameObject().GetComponent<Component_LocalPositionFixer>())
      icon->gameObject().AddComponent<Component_LocalPositionFixer>();
    idle->m_pullOverallMovementScaleFactorFromRoot = true;
  }
  return icon;
}

void ObjectCreation::InitAsIcon(DrawnObject& self, const DrawnObject::IconOptionsDescription& options) {
  // State, flag and options are all set before MainInitialization, so that the initialization
  // already finds an icon and not a playable object.
  self.SetMatchState(MatchStateID::Icon);
  self.WakeUp(StayAwake::No);
  self.IsIcon = true;
  self.m_iconOptions = options;
  self.MainInitialization();
}

void ObjectCreation::DestroyDrawnObject_UI_Icon(DrawnObject& self, DrawnObject::IsOnDestroy isOnDestroy,
                                                DrawnObject::SkipSuperAnchorCheck skipSuperAnchorCheck) {
  if (DEBUG::PrintObjectDestruction)
    platform::EngineLog::Log("Destroying DrawnObject as Icon: " + self.GetOriginalPrefabName() +
                             " [GUID: " + self.m_guidString + "]");
  // Tweens are stopped first, while the object they act on still exists.
  self.Context().Services().StopTweensOn(self);
  auto& guids = self.Registries().guidMap;
  // The entry is removed only if it still leads to this object. Another object may be registered
  // under the same id, and removing its entry would make it impossible to find.
  if (const platform::Handle<DrawnObject>* entry = guids.Find(self.m_guid); entry && entry->Get() == &self)
    guids.Remove(self.m_guid);
  self.m_destroyedProperly = true;

  if (platform::GameObject* superRoot = self.m_iconSuperRootForAnchor.Get()) {
    // The icon is switched off and taken out of the container at once, so a search of the
    // container no longer meets it, even if the engine removes it later. When the call comes from
    // the engine's own destruction, the parent is left alone.
    superRoot->SetActive(false);
    if (isOnDestroy == DrawnObject::IsOnDestroy::No) superRoot->transform().SetParent(nullptr);
    superRoot->engine().Destroy(superRoot);
    return;
  }
  // The caller has said that a missing extra root is no reason for an ordinary destruction. The
  // object is then only marked as destroyed, with its tweens stopped and its id released.
  if (skipSuperAnchorCheck == DrawnObject::SkipSuperAnchorCheck::Yes) return;
  // Not anchored in a widget: an ordinary destruction, once.
  self.m_destroyedProperly = false;
  self.m_deathReason = DeathReasonID::None;
  // The mark set above has been taken back, because DestroyDrawnObject could otherwise take the
  // object for one already destroyed. This flag is set beforehand so that the ordinary destruction
  // finds it.
  self.m_destroyedImmediately = true;
  self.DestroyDrawnObject(DeathReasonID::None);
}

// ---------------------------------------------------------------------------------------------
// Placeholders

void ObjectCreation::SetAsPlaceholder(DrawnObject& self, std::string_view prefabName,
                                      DrawnObject::DefinitionPtr_t placeholderDefinition,
                                      DrawnObject::DefinitionPtr_t originalDefinition) {
  // Both parameters are moved into the members, so from here on only the members may be read; the
  // parameters are empty.
  self.m_definition = std::move(placeholderDefinition);
  self.m_originalDefinition = std::move(originalDefinition);
  // Whether the placeholder takes up cells follows the placeholder's definition, not the original
  // one. Without a definition the flag keeps its value.
  if (self.m_definition) self._requiresCellPlacement = self.m_definition->RequiresCellPlacement;
  self.m_isPlaceholder = true;
  // The name of the awaited object wins. The given prefabName is used only when there is no
  // original definition, as with an icon of unknown name.
  self.m_placeholderPrefabName =
      self.m_originalDefinition ? self.m_originalDefinition->PrefabName : std::string(prefabName);
  // The saved name is that of the awaited object too, so a placeholder is not recorded as an
  // object of its own kind.
  self.SavedPrefabName = self.m_placeholderPrefabName;
  if (platform::SpriteRenderer* sprite = self.m_spriteRenderer.Get()) {
    // The sprite is hidden for a short time only: the remaining seconds are set here and counted
    // down elsewhere.
    sprite->SetEnabled(false);
    self.hidePlaceholderSpriteRemaining = DrawnObjectPlaceholderManager::k_hidePlaceholderSpriteSeconds;
  }
}

// ---------------------------------------------------------------------------------------------
// Creation through a definition

DrawnObject* ObjectCreation::CreateInstance(const BoardSite& site, const MatchObjectDefinition& definition,
                                            const ItemSource& source) {
  // Only the name is handed on. Create looks the definition up again for this site, and the object
  // holds that one, not the reference passed in.
  return DrawnObject::Create(site, definition.PrefabName, source, {}, DrawnObject::k_defaultParticleZPush);
}

DrawnObject* ObjectCreation::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                              const MetaCell& target, MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                              const ItemSource& source,
                                              MatchObjectDefinition::FromFreshMapData isFromFreshMapData) {
  // The test applies to objects that need no cells as well, and it comes first, so that a refusal
  // creates nothing.
  if (target.Occupied()) return nullptr;
  DrawnObject* object =
      DrawnObject::Create(site, definition.PrefabName, source, {}, DrawnObject::k_defaultParticleZPush);
  if (!object) return nullptr;
  object->CreatedDuringFreshMapLoad = isFromFreshMapData == MatchObjectDefinition::FromFreshMapData::Yes;
  object->SetRootPosition(target.X(), target.Y());
  if (object->RequiresCellPlacement()) object->OccupyMetaCell(target);
  const Board* board = site.GetBoard();
  // During a level load the appear animation plays only if the board asks for it; a load without a
  // board stays still. Outside a load it plays in any case.
  const bool playAppear =
      isLevelLoad == MatchObjectDefinition::IsLevelLoad::No || (board && board->PlayObjectAppearAnimsOnLoad());
  if (playAppear) ObjectAnim::PlayNewObjectAppear(*object);
  return object;
}

DrawnObject* ObjectCreation::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                              const MetaCell& target, const ItemSource& source) {
  // The short form stands for creation during play: it is no level load, so the appear animation
  // runs.
  return DrawnObject::CreateInMetaCell(site, definition, target, MatchObjectDefinition::IsLevelLoad::No, source,
                                       MatchObjectDefinition::FromFreshMapData::No);
}

DrawnObject* ObjectCreation::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                        const MetaCell& target,
                                                        MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                                        const platform::Vector2& originatorPoint,
                                                        const ItemSource& source) {
  DrawnObject* object = DrawnObject::CreateInMetaCell(site, definition, target, isLevelLoad, source,
                                                      MatchObjectDefinition::FromFreshMapData::No);
  // The object already stands on the target and, if it needs cells, occupies them before the swoop
  // begins. The place is therefore taken during the flight and cannot be given to another object.
  if (object) ObjectPlacement::SwoopDropToMetaCell(*object, target, originatorPoint);
  return object;
}

DrawnObject* ObjectCreation::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                        const MetaCell& target,
                                                        const platform::Vector2& originatorPoint,
                                                        const ItemSource& source) {
  return DrawnObject::CreateInMetaCell_SwoopFrom(site, definition, target, MatchObjectDefinition::IsLevelLoad::No,
                                                 originatorPoint, source);
}

// DrawnObject's calls, kept under their names.

DrawnObject* DrawnObject::Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                 std::string_view particleTemplate, float particleZPush) {
  return ObjectCreation::Create(site, prefabName, source, particleTemplate, particleZPush);
}

bool DrawnObject::CanCreateObjectPrefab(const BoardContext& context, std::string_view prefabName) {
  return ObjectCreation::CanCreateObjectPrefab(context, prefabName);
}

void DrawnObject::AttachParticles(std::string_view particleTemplate, float particleZPush) {
  ObjectCreation::AttachParticles(*this, particleTemplate, particleZPush);
}

bool DrawnObject::HasFreeCellFor(const BoardSite& site, std::string_view prefabName,
                                 const platform::Vector3& searchCenter) {
  const auto definition = site.Context().Definitions()[std::string(prefabName)];
  // An unknown name gives false, and an object that needs no cells gives true even without a
  // board. Otherwise the same search as in CreateInFreeCell decides, so for the same centre and an
  // unchanged board the two agree.
  return definition && (!definition->RequiresCellPlacement || ObjectCreation::FreeCellFor(site, *definition, searchCenter));
}

DrawnObject* DrawnObject::CreateInFreeCell(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                           std::string_view particleTemplate, ShakeCamera shakeCamera,
                                           AllowLootOrb allowLootOrb,
                                           std::optional<platform::Vector3> searchCenterOverride, float particleZPush,
                                           ForceLootOrb forceLootOrb) {
  return ObjectCreation::CreateInFreeCell(site, prefabName, source, particleTemplate, shakeCamera, allowLootOrb,
                                          searchCenterOverride, particleZPush, forceLootOrb);
}

DrawnObject* DrawnObject::DestroyAndReplaceWith(const DefinitionPtr_t& definitionToCreate,
                                                WasConstructed wasConstructed, const ItemSource& source,
                                                PlayAppearEffects playSound) {
  return ObjectCreation::DestroyAndReplaceWith(*this, definitionToCreate, wasConstructed, source, playSound);
}

DrawnObject* DrawnObject::CreateIcon_ForInWorld(const BoardSite& site, std::string_view prefabName,
                                                const std::optional<IconOptionsDescription>& options) {
  return ObjectCreation::CreateIcon_ForInWorld(site, prefabName, options);
}

DrawnObject* DrawnObject::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                             platform::GameObject& container, bool anchorToBottomOfBounds) {
  return ObjectCreation::CreateIcon_ForNGUI(site, prefabName, container, anchorToBottomOfBounds);
}

DrawnObject* DrawnObject::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                             const IconOptionsDescription& requested) {
  return ObjectCreation::CreateIcon_ForNGUI(site, prefabName, requested);
}

void DrawnObject::InitAsIcon(const IconOptionsDescription& options) {
  ObjectCreation::InitAsIcon(*this, options);
}

void DrawnObject::DestroyDrawnObject_UI_Icon(IsOnDestroy isOnDestroy, SkipSuperAnchorCheck skipSuperAnchorCheck) {
  ObjectCreation::DestroyDrawnObject_UI_Icon(*this, isOnDestroy, skipSuperAnchorCheck);
}

void DrawnObject::SetAsPlaceholder(std::string_view prefabName, DefinitionPtr_t placeholderDefinition,
                                   DefinitionPtr_t originalDefinition) {
  ObjectCreation::SetAsPlaceholder(*this, prefabName, placeholderDefinition, originalDefinition);
}

DrawnObject* DrawnObject::CreateInstance(const BoardSite& site, const MatchObjectDefinition& definition,
                                         const ItemSource& source) {
  return ObjectCreation::CreateInstance(site, definition, source);
}

DrawnObject* DrawnObject::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                           const MetaCell& target, MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                           const ItemSource& source,
                                           MatchObjectDefinition::FromFreshMapData isFromFreshMapData) {
  return ObjectCreation::CreateInMetaCell(site, definition, target, isLevelLoad, source, isFromFreshMapData);
}

DrawnObject* DrawnObject::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                           const MetaCell& target, const ItemSource& source) {
  return ObjectCreation::CreateInMetaCell(site, definition, target, source);
}

DrawnObject* DrawnObject::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                     const MetaCell& target,
                                                     MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                                     const platform::Vector2& originatorPoint,
                                                     const ItemSource& source) {
  return ObjectCreation::CreateInMetaCell_SwoopFrom(site, definition, target, isLevelLoad, originatorPoint, source);
}

DrawnObject* DrawnObject::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                     const MetaCell& target, const platform::Vector2& originatorPoint,
                                                     const ItemSource& source) {
  return ObjectCreation::CreateInMetaCell_SwoopFrom(site, definition, target, originatorPoint, source);
}

}  // namespace ashvale
