/*
 * Builds two derived texts of a cached definition item on request: the tooltip, which is kept once
 * it is filled, and the packing tags, which are collected afresh.
 */
#include "core/DefinitionBrowserCaches.h"

#include <algorithm>
#include <utility>

namespace ashvale {

const std::string& CachedDefinitionItemData::GetTooltip() {
  // A filled tooltip is returned even if issues has changed since; clear _tooltip to have it
  // rebuilt. Issues of 10 (2 + 8) give "MissingSprite | SpriteDuplication".
  if (!_tooltip.empty()) return _tooltip;
  static constexpr std::pair<DefinitionIssue, const char*> kNames[] = {
      {DefinitionIssue::MissingPrefab, "MissingPrefab"}, {DefinitionIssue::MissingSprite, "MissingSprite"},
      {DefinitionIssue::MissingAtlas, "MissingAtlas"},   {DefinitionIssue::SpriteDuplication, "SpriteDuplication"},
      {DefinitionIssue::SpriteName, "SpriteName"},
  };
  std::string tooltip;
  for (const auto& [flag, name] : kNames) {
    if (!HasIssue(flag)) continue;
    if (!tooltip.empty()) tooltip += " | ";
    tooltip += name;
  }
  _tooltip = std::move(tooltip);
  return _tooltip;
}

// The reference points at a member that the next call clears and refills.
const std::vector<std::string>& CachedDefinitionItemData::PackingTags() {
  _packingTags.clear();
  for (const CachedDefinitionSpriteData& entry : sprites) {
    if (entry.sprite.empty() || entry.packingTag.empty()) continue;
    if (std::find(_packingTags.begin(), _packingTags.end(), entry.packingTag) == _packingTags.end()) {
      _packingTags.push_back(entry.packingTag);
    }
  }
  return _packingTags;
}

}  // namespace ashvale
