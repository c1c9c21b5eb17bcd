/*
 * Turns the text properties of a map tile into typed fields, and derives from them the template
 * name that a level depends on. ApplyProperty is called once per property; GetPrefabDependencyName
 * reads the result afterwards.
 */
#include "board/TiledTile.h"

#include <algorithm>
#include <cctype>

#include "core/SheetTextUtils.h"

namespace ashvale {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because tolower is undefined for negative values other than EOF,
           // which a plain char can hold.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void TiledTile::ApplyProperty(std::string_view name, std::string_view value) {
  if (name == "prefab") {
    PrefabName = std::string(value);
    m_hasPrefab = true;
  } else if (name == "Fog" || name == "RelicFog" || name == "KeyObject") {
    // The three names share one field, so the last one applied wins.
    FogGroup = ParseFogGroupID(value);
  } else if (name == "zone") {
    ZoneIndex = SheetTextUtils::ParseInt32(value).value_or(0);
  } else if (name == "decor") {
    IsDecor = EqualsIgnoreCase(value, "true");
  } else if (name == "IsFiller") {
    IsFiller = true;
  } else if (name == "cameraStart") {
    IsStartingCameraLocation = true;
  }
  // "order", "event" and any other name: nothing.
}

std::optional<std::string> TiledTile::GetPrefabDependencyName(std::string_view levelName) const {
  if (!m_hasPrefab) return std::nullopt;
  if (!IsDecor || levelName.empty()) return PrefabName;
  std::string level(levelName);
  constexpr std::string_view kHousePrefix = "Level_House_";
  // For level "Level_House_Attic" and template "Lamp" the result is "HouseDecor_Attic_Lamp". The
  // search resumes at the cut, so every later occurrence goes too.
  for (auto at = level.find(kHousePrefix); at != std::string::npos; at = level.find(kHousePrefix, at))
    level.erase(at, kHousePrefix.size());
  return "HouseDecor_" + level + "_" + PrefabName;
}

}  // namespace ashvale
