// Creation of board objects: by template name, on a free cell (or into a loot orb when the board is
// full), as a replacement of another object, as icons, and as placeholders while their art loads.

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
  // A component on the object itself wins over one in a child. Inactive children are searched too,
  // and null means that there is none.
  if (DrawnObject* own = object.GetComponent<DrawnObject>()) return own;
  return object.GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Create

DrawnObject* DrawnObject::Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                 std::string_view particleTemplate, float particleZPush) {
  // Null comes back for an empty name, an unknown definition or a template that yields no drawn
  // object. A created object has no cell and no chosen position yet; that is left to the caller.
  if (prefabName.empty()) return nullptr;
  const DefinitionPtr_t definition = GetDefinition(site, prefabName);
  if (!definition) return nullptr;

  const BoardContext& context = site.Context();
  const bool creature = definition->IsAMonsterDef();
  // Creatures are built from a base template worked out from the definition, so templateName can
  // differ from the requested name; other objects use their own PrefabName.
  const std::string templateName = creature ? GenericDragonBasePrefabName(*definition) : definition->PrefabName;
  // An object whose bundle is not loaded yet is stood in for by a placeholder with the same width
  // and height, so it can still be placed. Creatures skip this check.
  if (!creature && !CanCreateObjectPrefab(context, templateName)) {
    DrawnObject* placeholder = context.Registries().Manager().PlaceholderManager().CreatePlaceholderObject(
        site, definition->PrefabName, definition->WidthInTiles, definition->HeightInTiles, definition);
    // The placeholder call takes no source, so the source is written afterwards; otherwise the
    // caller's source would be lost.
    if (placeholder) placeholder->OverwriteSource(source);
    return placeholder;
  }

  platform::GameObject* instance = Globals::CreateFromPrefab(templateName);
  if (!instance) return nullptr;
  DrawnObject* object = FindDrawnObject(*instance);
  if (!object) {
    platform::EngineLog::LogWarning("The template '" + templateName + "' makes no drawn object.");
    // The instance already exists at this point and nobody else holds it, so it has to be
    // destroyed before returning null.
    instance->engine().Destroy(instance);
    return nullptr;
  }
  site.Adopt(*object);
  object->m_definition = definition;
  // Both definitions start out equal here. They can differ for a placeholder, where
  // SetAsPlaceholder receives them separately.
  object->m_originalDefinition = definition;
  object->_requiresCellPlacement = definition->RequiresCellPlacement;
  object->_source = source;
  // Particles appear at the object's current position. A caller that moves the object afterwards
  // passes an empty template here and attaches them later, as CreateInFreeCell does.
  if (!particleTemplate.empty()) object->AttachParticles(particleTemplate, particleZPush);
  return object;
}

// An asset that belongs to no bundle counts as available. False means an empty name, or a bundle
// that is known but not loaded.
bool DrawnObject::CanCreateObjectPrefab(const BoardContext& context, std::string_view prefabName) {
  if (prefabName.empty()) return false;
  const PlacementServices& services = context.Placement();
  const std::optional<std::string> bundle = services.GetBundleNameForAsset(prefabName);
  if (!bundle) return true;
  return services.IsBundleLoaded(*bundle);
}

void DrawnObject::AttachParticles(std::string_view particleTemplate, float particleZPush) {
  if (particleTemplate.empty()) return;
  platform::GameObject* root = m_root.Get();
  // A missing or inactive root gets no particles, and the request is dropped, not kept for later.
  if (!root || !root->activeInHierarchy()) return;
  // The push is added to the proper depth: depth -2 with a push of -0.5 places the particles at z
  // -2.5. They are created there and then hung under the root.
  const platform::Vector3 at{X(), Y(), GetProperZDepth() + particleZPush};
  if (platform::GameObject* particles = BoardPrefabs::CreateFromPrefabAt(particleTemplate, at))
    particles->transform().SetParent(&root->transform());
}

// ---------------------------------------------------------------------------------------------
// On a free cell

DrawnObject* DrawnObject::CreateInFreeCell(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                           std::string_view particleTemplate, ShakeCamera shakeCamera,
                                           AllowLootOrb allowLootOrb,
                                           std::optional<platform::Vector3> searchCenterOverride, float particleZPush,
                                           ForceLootOrb forceLootOrb) {
  // The place is looked for before anything is created, so a full board can be answered with a
  // loot orb or null without an object to clean up.
  const BoardContext& context = site.Context();
  const auto definition = context.Definitions()[std::string(prefabName)];
  if (!definition) return nullptr;
  const platform::Vector3 centre3 =
      searchCenterOverride ? *searchCenterOverride : Globals::GetScreenCenter_WorldSpace();
  const platform::Vector2 centre{centre3.x, centre3.y};

  const Board* board = site.GetBoard();
  // Stays empty in three cases: no board, no rectangle around the centre, or no free place near
  // it.
  std::optional<MetaCell> target;
  if (board) {
    const std::optional<MetaCell> around = board->GetMetaCell_CenteredOn(
        centre.x, centre.y, definition->WidthInTiles, definition->HeightInTiles, ErrorIfOverNullCell::No);
    if (around) {
      target = board->GetEmptyMetaCellNear(*around, AllowCenterOverlap::Yes, -1, definition->WidthInTiles,
                                           definition->HeightInTiles, CellProximitySearchTypeID::PreferCloser,
                                           CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::Yes);
    }
  }
  // A missing target counts as full just for objects that need cells. Even with a target found,
  // BoardTooFullFor can still turn the object away; the board pointer is set there, as a target
  // can come from nowhere else.
  bool full = !target && definition->RequiresCellPlacement;
  if (target && definition->RequiresCellPlacement) full = board->BoardTooFullFor(*definition);

  if (full || forceLootOrb == ForceLootOrb::Yes) {
    // AllowLootOrb::No outranks ForceLootOrb::Yes: that combination returns null and creates
    // nothing.
    if (allowLootOrb == AllowLootOrb::No) return nullptr;
    // The orb receives the requested name and source. The caller gets the orb's drawn object back,
    // not the requested one, and this path attaches no particles and skips the camera shake and
    // the chest event.
    LootOrb* orb = LootOrb::Create(site, prefabName, source, LootOrb::LootOrbSource::Player);
    DrawnObject* orbObject = orb ? orb->Object() : nullptr;
    if (!orbObject) return nullptr;
    // The orb starts at the search centre and swoops to a free cell from there.
    orbObject->SetRootPosition(centre);
    ObjectAnim::PlayNewObjectAppear(*orbObject);
    ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
    return orbObject;
  }

  // The particle template is held back, because the object has not been moved to its place yet.
  DrawnObject* object = Create(site, prefabName, source, {}, k_defaultParticleZPush);
  if (!object) return nullptr;
  if (object->RequiresCellPlacement()) {
    object->OccupyMetaCell(*target);
    object->SetRootPosition(target->Center());
  } else if (board) {
    // An object that needs no cells ignores the target and goes to the centre of a random living
    // cell without occupying it. Without a board or such a cell it stays where it was created.
    if (const Cell* cell = board->GetRandomLivingCell(PreferEmpty::Yes)) object->SetRootPosition(cell->Center());
  }

  ObjectAnim::PlayNewObjectAppear(*object);
  // Comes after SetRootPosition because AttachParticles reads the object's X and Y at the moment
  // of the call.
  object->AttachParticles(particleTemplate, particleZPush);
  PlacementServices& services = context.Placement();
  if (shakeCamera == ShakeCamera::Yes) services.ShakeCameraVerticalImpact();
  if (services.IsGemLockedChest(*object)) services.SendChestAnalyticsEvent("get", *object);
  return object;
}

// ---------------------------------------------------------------------------------------------
// Replacing

DrawnObject* DrawnObject::DestroyAndReplaceWith(const DefinitionPtr_t& definitionToCreate,
                                                WasConstructed wasConstructed, const ItemSource& source,
                                                PlayAppearEffects playSound) {
  if (!definitionToCreate) return nullptr;
  // Copied before the old object is destroyed; it is the fallback position for the replacement in
  // both branches below.
  const platform::Vector2 position = Position2D();
  DrawnObject* created = Create(Site(), definitionToCreate->PrefabName, source, {}, k_defaultParticleZPush);
  // Nothing could be made: the old object stays, so nothing is lost.
  if (!created) return nullptr;
  created->m_justBuilt = wasConstructed == WasConstructed::Yes;

  // One longer side is enough: a 1 by 3 replacement for a 2 by 2 object counts as larger, though
  // it covers 3 tiles instead of 4.
  const bool larger =
      definitionToCreate->WidthInTiles > WidthInTiles() || definitionToCreate->HeightInTiles > HeightInTiles();
  // Kept apart from created because placing can end in a loot orb; from here on, result is what
  // the caller gets.
  DrawnObject* result = created;
  if (larger) {
    // The replacement does not fit on the old cells: it goes to the nearest free place, or into a
    // loot orb, instead of being lost with the old object.
    DestroyDrawnObject(DeathReasonID::Replaced);
    created->SetRootPosition(position);
    if (created->RequiresCellPlacement()) {
      // This can return something other than created, or null, so its answer replaces result. The
      // branch without cells just moves the object and leaves result alone.
      result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*created, CreatedThisFrame::Yes);
    } else {
      ObjectPlacement::SwoopDropToFreeMetaCell(*created);
    }
    // A null from here on is returned after the old object was destroyed, unlike the earlier ones,
    // which leave it standing.
    if (!result) return nullptr;
  } else {
    std::optional<MetaCell> place;
    if (created->RequiresCellPlacement()) {
      // The cells the old object is heading for come before those it holds, but just when they
      // exist and the footprints match; otherwise m_metaCell is used.
      if (m_targetMetaCell && m_targetMetaCell->HasCell() && created->HasSameMetaCellSizeAs(*this))
        place = m_targetMetaCell;
      if (!place) place = m_metaCell;
      // Another footprint, or no cells of its own: the rectangle of the new size centred there.
      if (!place || !created->HasSameMetaCellSizeAs(*this)) {
        const Board* board = GetBoard();
        // Example: a 2 by 2 object replaced by a 1 by 1 keeps the centre of its old rectangle, and
        // the board picks the 1 by 1 place around that point. Without old cells the saved position
        // is the centre; without a board, place ends up empty.
        const platform::Vector2 centre = place ? place->Center() : position;
        place = board ? board->GetMetaCell_CenteredOn(centre.x, centre.y, definitionToCreate->WidthInTiles,
                                                      definitionToCreate->HeightInTiles, ErrorIfOverNullCell::No)
                      : std::nullopt;
      }
    }
    // The old object goes after its cells have been read and before CanBeOccupiedBy is asked,
    // since until then it is the one standing on them.
    DestroyDrawnObject(DeathReasonID::Replaced);
    if (place && place->CanBeOccupiedBy(*created)) {
      created->SetRootPosition(place->Center());
      created->OccupyMetaCell(*place);
    } else {
      // Also reached by a replacement that needs no cells: place is empty for it, so it takes the
      // old position and result remains created.
      created->SetRootPosition(position);
      // The cells are taken by something else: the nearest free place, or a loot orb.
      if (created->RequiresCellPlacement())
        result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*created, CreatedThisFrame::Yes);
      if (!result) return nullptr;
    }
  }

  // Counts result, which may be the loot orb's object when the replacement found no place.
  if (wasConstructed == WasConstructed::Yes) Context().Placement().RegisterBuildAction(*result, 1);
  if (playSound == PlayAppearEffects::Yes) {
    // The replacement is already in place, so a failing effect is recorded and the object is still
    // returned; letting the exception out would deprive the caller of it.
    try {
      ObjectAnim::PlayNewObjectAppear(*result);
      Context().Placement().PlayMergeParticlesAndSound(*result);
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("DestroyAndReplace",
                                      std::string("A tween, particle, or sound threw an exception: ") + error.what());
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Icons

DrawnObject* DrawnObject::CreateIcon_ForInWorld(const BoardSite& site, std::string_view prefabName,
                                                const std::optional<IconOptionsDescription>& options) {
  // When Create yields nothing, for example for an unknown name, a 1 by 1 placeholder without a
  // definition is tried instead.
  DrawnObject* icon = Create(site, prefabName, ItemSource::Untracked, {}, k_defaultParticleZPush);
  if (!icon)
    icon = site.Context().Registries().Manager().PlaceholderManager().CreatePlaceholderObject(site, prefabName, 1, 1,
                                                                                               nullptr);
  if (!icon) return nullptr;
  IconOptionsDescription iconOptions = options.value_or(IconOptionsDescription{});
  // Set after copying the options, so a different mode in the caller's description has no effect.
  iconOptions.iconMode = IconMode::ForInWorld;
  icon->InitAsIcon(iconOptions);
  return icon;
}

DrawnObject* DrawnObject::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName, platform::GameObject& container,
                                             bool anchorToBottomOfBounds) {
  // Packs the two arguments and a fixed set of display choices into a description; the overload
  // below does the work.
  IconOptionsDescription options;
  options.container = &container;
  options.anchorToBottomOfBounds = anchorToBottomOfBounds;
  options.removeParticleSystems = false;
  options.renderQueueModifier = RenderQueueModifierID::FRONT;
  options.changeSortingLayer = true;
  options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
  return CreateIcon_ForNGUI(site, prefabName, options);
}

DrawnObject* DrawnObject::CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName, const IconOptionsDescription& requested) {
  platform::GameObject* container = requested.container.Get();
  // The container is held through a handle, so it is checked here before its children and layer
  // are used.
  if (!container) return nullptr;
  // One container shows one icon. A live icon with the same PrefabName is returned as it is,
  // without applying the new options; icons with other names met before it are destroyed. Icons
  // already marked as destroyed can still be among the children and are passed over.
  for (DrawnObject* shown : container->GetComponentsInChildren<DrawnObject>(platform::IncludeInactive::Yes)) {
    if (shown->DestroyedProperly()) continue;
    if (shown->Definition() && shown->Definition()->PrefabName == prefabName) return shown;
    shown->DestroyDrawnObject_UI_Icon(IsOnDestroy::No, SkipSuperAnchorCheck::No);
  }
  DrawnObject* icon = nullptr;
  const BoardContext& context = site.Context();
  // The placeholder is chosen by the missing definition, not by a failed Create: if a known name
  // cannot be created, the result is null, unlike in CreateIcon_ForInWorld.
  if (context.Definitions()[std::string(prefabName)]) {
    icon = Create(site, prefabName, ItemSource::Untracked, {}, k_defaultParticleZPush);
  } else {
    icon = context.Registries().Manager().PlaceholderManager().CreatePlaceholderObject(site, prefabName, 1, 1, nullptr);
  }
  if (!icon) return nullptr;

  IconOptionsDescription options = requested;
  options.iconMode = IconMode::ForNGUI;
  // The caller's swap callback is deliberately left out of the options that the icon stores.
  options.onPlaceholderSwapped = nullptr;
  icon->InitAsIcon(options);

  platform::GameObject& root = icon->Root();
  if (options.removeParticleSystems) Globals::RemoveAllParticleSystemsFrom(root);
  // The icon takes over the container's layer, so it belongs to the same layer as the widget that
  // holds it.
  Globals::SetLayerOnAll(root, container->layer());
  if (options.changeSortingLayer) Globals::SetSortingLayerOnAll(root, "Default", options.sortOrderRemapType);

  platform::GameObject* superRoot = Globals::CreateNewRoot();
  if (!superRoot) superRoot = root.engine().CreateGameObject(std::string(k_iconSuperRootName));
  superRoot->SetName(std::string(k_iconSuperRootName));
  // DestroyDrawnObject_UI_Icon finds the anchor through this member and removes it together with
  // the icon below it.
  icon->m_iconSuperRootForAnchor = superRoot;
  // Nothing later in this method makes the root visible again, so a newly made icon is returned in
  // this state.
  Globals::SetVisibility(root, Globals::VisibilityID::Invisible);
  root.transform().SetParent(&superRoot->transform());
  superRoot->transform().SetParent(&container->transform());
  // Local position and scale are relative to the parent, so they are reset after the root has been
  // hung under the anchor.
  root.transform().SetLocalPosition({});
  root.transform().SetLocalScale(platform::Vector3::One());
  // The idle of an icon moves by the root's scale and stays within its own rectangle.
  if (auto* idle = icon->gameObject().GetComponent<Component_BaseAnimTween>()) {
    // The fixer is added just when missing, so an object that brings its own does not get a second
    // one.
    if (!icon->gameObject().GetComponent<Component_LocalPositionFixer>())
      icon->gameObject().AddComponent<Component_LocalPositionFixer>();
    idle->m_pullOverallMovementScaleFactorFromRoot = true;
  }
  return icon;
}

// MainInitialization comes last, so that it runs with the icon state, the IsIcon flag and the
// options already set.
void DrawnObject::InitAsIcon(const IconOptionsDescription& options) {
  SetMatchState(MatchStateID::Icon);
  WakeUp(StayAwake::No);
  IsIcon = true;
  m_iconOptions = options;
  MainInitialization();
}

void DrawnObject::DestroyDrawnObject_UI_Icon(IsOnDestroy isOnDestroy, SkipSuperAnchorCheck skipSuperAnchorCheck) {
  if (DEBUG::PrintObjectDestruction)
    platform::EngineLog::Log("Destroying DrawnObject as Icon: " + GetOriginalPrefabName() + " [GUID: " + m_guidString +
                             "]");
  Context().Services().StopTweensOn(*this);
  auto& guids = Registries().guidMap;
  // The entry is removed just when it still points to this object; if the guid has since been
  // registered for another one, that entry stays.
  if (const platform::Handle<DrawnObject>* entry = guids.Find(m_guid); entry && entry->Get() == this)
    guids.Remove(m_guid);
  // From here on CreateIcon_ForNGUI no longer treats this object as a shown icon.
  m_destroyedProperly = true;

  if (platform::GameObject* superRoot = m_iconSuperRootForAnchor.Get()) {
    // The anchor is switched off and taken out of the container before it is destroyed, so the
    // widget is rid of it at once. During OnDestroy the parent is left untouched.
    superRoot->SetActive(false);
    if (isOnDestroy == IsOnDestroy::No) superRoot->transform().SetParent(nullptr);
    superRoot->engine().Destroy(superRoot);
    return;
  }
  // With SkipSuperAnchorCheck::Yes and no anchor, the work ends with the bookkeeping above; the
  // ordinary destruction is not started.
  if (skipSuperAnchorCheck == SkipSuperAnchorCheck::Yes) return;
  // Not anchored in a widget: an ordinary destruction, once.
  m_destroyedProperly = false;
  m_deathReason = DeathReasonID::None;
  m_destroyedImmediately = true;
  DestroyDrawnObject(DeathReasonID::None);
}

// ---------------------------------------------------------------------------------------------
// Placeholders

void DrawnObject::SetAsPlaceholder(std::string_view prefabName, DefinitionPtr_t placeholderDefinition,
                                   DefinitionPtr_t originalDefinition) {
  // Both pointers are moved into the members, so the lines below have to read the members; the
  // parameters are empty by then.
  m_definition = std::move(placeholderDefinition);
  m_originalDefinition = std::move(originalDefinition);
  if (m_definition) _requiresCellPlacement = m_definition->RequiresCellPlacement;
  m_isPlaceholder = true;
  m_placeholderPrefabName = m_originalDefinition ? m_originalDefinition->PrefabName : std::string(prefabName);
  SavedPrefabName = m_placeholderPrefabName;
  // The sprite starts hidden, with the remaining time set to the manager's constant. A placeholder
  // without a sprite renderer skips both steps.
  if (platform::SpriteRenderer* sprite = m_spriteRenderer.Get()) {
    sprite->SetEnabled(false);
    hidePlaceholderSpriteRemaining = DrawnObjectPlaceholderManager::k_hidePlaceholderSpriteSeconds;
  }
}

// ---------------------------------------------------------------------------------------------
// Creation through a definition

DrawnObject* DrawnObject::CreateInstance(const BoardSite& site, const MatchObjectDefinition& definition, const ItemSource& source) {
  // Passes just the name on, so Create looks the definition up again and may return a placeholder.
  // The result is not positioned.
  return Create(site, definition.PrefabName, source, {}, k_defaultParticleZPush);
}

DrawnObject* DrawnObject::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                           MatchObjectDefinition::IsLevelLoad isLevelLoad, const ItemSource& source,
                                           MatchObjectDefinition::FromFreshMapData isFromFreshMapData) {
  // Checked before creating, so an occupied target costs nothing and leaves no stray object.
  if (target.Occupied()) return nullptr;
  DrawnObject* object = Create(site, definition.PrefabName, source, {}, k_defaultParticleZPush);
  if (!object) return nullptr;
  // Set before the object is positioned and takes its cells, so the flag is already right during
  // those calls.
  object->CreatedDuringFreshMapLoad = isFromFreshMapData == MatchObjectDefinition::FromFreshMapData::Yes;
  object->SetRootPosition(target.X(), target.Y());
  // An object that needs no cells is positioned on the target but does not occupy it.
  if (object->RequiresCellPlacement()) object->OccupyMetaCell(target);
  const Board* board = site.GetBoard();
  // Outside a level load the appear animation plays regardless of the board. During a load it
  // plays just when the board asks for it, so a load without a board is silent.
  const bool playAppear =
      isLevelLoad == MatchObjectDefinition::IsLevelLoad::No || (board && board->PlayObjectAppearAnimsOnLoad());
  if (playAppear) ObjectAnim::PlayNewObjectAppear(*object);
  return object;
}

DrawnObject* DrawnObject::CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                           const ItemSource& source) {
  // Stands for ordinary play: with IsLevelLoad::No the appear animation plays, and the object is
  // not marked as part of a fresh map.
  return CreateInMetaCell(site, definition, target, MatchObjectDefinition::IsLevelLoad::No, source,
                          MatchObjectDefinition::FromFreshMapData::No);
}

DrawnObject* DrawnObject::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                                     MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                                     const platform::Vector2& originatorPoint,
                                                     const ItemSource& source) {
  DrawnObject* object =
      CreateInMetaCell(site, definition, target, isLevelLoad, source, MatchObjectDefinition::FromFreshMapData::No);
  // The object already stands on the target, and holds its cells if it needs them, before the
  // swoop begins. A null from an occupied target or a failed creation is passed on without a
  // swoop.
  if (object) ObjectPlacement::SwoopDropToMetaCell(*object, target, originatorPoint);
  return object;
}

DrawnObject* DrawnObject::CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                                     const platform::Vector2& originatorPoint,
                                                     const ItemSource& source) {
  // Same swoop with IsLevelLoad::No, so the appear animation is started as well.
  return CreateInMetaCell_SwoopFrom(site, definition, target, MatchObjectDefinition::IsLevelLoad::No, originatorPoint,
                                    source);
}

}  // namespace ashvale
