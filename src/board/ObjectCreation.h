/*
 * Declares a stateless set of static functions that make board objects and hand back raw
 * DrawnObject pointers. Functions that start from nothing take a BoardSite, while those that
 * change, replace or retire an existing object take that object as self. Callers may pick the
 * place themselves through a MetaCell, or give a search centre and let a free cell be found. The
 * placeholder swap in ObjectDragAndDrop is one user: it replaces an object through
 * DestroyAndReplaceWith, or retires an icon and then builds a new one from the same options.
 */
#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Creation of board objects: by template name, on a free cell (or into a loot orb when the board is
// full), as a replacement of another object, as icons, and as placeholders while their art loads.
// DrawnObject's calls of the same names forward here.
class ObjectCreation {
 public:
  static DrawnObject* Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                             std::string_view particleTemplate, float particleZPush);
  static bool CanCreateObjectPrefab(const BoardContext& context, std::string_view prefabName);
  static void AttachParticles(DrawnObject& self, std::string_view particleTemplate, float particleZPush);
  // The empty meta cell nearest the search centre that the definition fits in; none when there is
  // none or the board is too full for it.
  static std::optional<MetaCell> FreeCellFor(const BoardSite& site, const MatchObjectDefinition& definition,
                                             const platform::Vector3& searchCenter);
  // An empty searchCenterOverride means that the caller has no search centre of its own to impose.
  static DrawnObject* CreateInFreeCell(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                       std::string_view particleTemplate, DrawnObject::ShakeCamera shakeCamera,
                                       DrawnObject::AllowLootOrb allowLootOrb,
                                       std::optional<platform::Vector3> searchCenterOverride, float particleZPush,
                                       DrawnObject::ForceLootOrb forceLootOrb);
  // The placeholder swap tests the returned pointer before it restores a saved record into it, so
  // treat the result as possibly null. After the call, work with the returned object and no longer
  // with self.
  static DrawnObject* DestroyAndReplaceWith(DrawnObject& self, const DrawnObject::DefinitionPtr_t& definitionToCreate,
                                            DrawnObject::WasConstructed wasConstructed, const ItemSource& source,
                                            DrawnObject::PlayAppearEffects playSound);
  static DrawnObject* CreateIcon_ForInWorld(const BoardSite& site, std::string_view prefabName,
                                            const std::optional<DrawnObject::IconOptionsDescription>& options);
  // The container is a reference here, so this form needs an existing widget. The overload below
  // takes its container inside the options, where it can be absent.
  static DrawnObject* CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                         platform::GameObject& container, bool anchorToBottomOfBounds);
  // The placeholder swap passes the old icon's options here after destroying that icon, so it
  // hands in a copy and not a reference into the old object.
  static DrawnObject* CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName,
                                         const DrawnObject::IconOptionsDescription& requested);
  static void InitAsIcon(DrawnObject& self, const DrawnObject::IconOptionsDescription& options);
  // The placeholder swap still reads self.Site() after this call, so self must stay readable once
  // it returns.
  static void DestroyDrawnObject_UI_Icon(DrawnObject& self, DrawnObject::IsOnDestroy isOnDestroy,
                                         DrawnObject::SkipSuperAnchorCheck skipSuperAnchorCheck);
  static void SetAsPlaceholder(DrawnObject& self, std::string_view prefabName,
                               DrawnObject::DefinitionPtr_t placeholderDefinition,
                               DrawnObject::DefinitionPtr_t originalDefinition);
  static DrawnObject* CreateInstance(const BoardSite& site, const MatchObjectDefinition& definition,
                                     const ItemSource& source);
  static DrawnObject* CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                       const MetaCell& target, MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                       const ItemSource& source,
                                       MatchObjectDefinition::FromFreshMapData isFromFreshMapData);
  static DrawnObject* CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition,
                                       const MetaCell& target, const ItemSource& source);
  // The originator point has two coordinates only, so it carries no depth for the start of the
  // swoop.
  static DrawnObject* CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                 const MetaCell& target, MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                                 const platform::Vector2& originatorPoint, const ItemSource& source);
  static DrawnObject* CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition,
                                                 const MetaCell& target, const platform::Vector2& originatorPoint,
                                                 const ItemSource& source);
};

}  // namespace ashvale
