#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "backend/dens/QVNakamaGroupApi.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// One row of the den chest panel's member list: the rank (its image and number), the member's
// avatar and name, the den chest points, and the marks of the member's rights and of the player's
// own row. A tap reports the row's rank index.
class DensChestMemberItem final : public platform::Component {
 public:
  using Member = QVNakamaGroupApi::Member;

  static constexpr const char* kTemplateName = "Dens-ChestMemberItem";
  // The template's rank images: the first three ranks, then one for every rank beyond.
  static constexpr int kRankImages = 4;

  DensChestMemberItem() : platform::Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::GameObject>> _memberObjects, _leaderObjects, _youObjects;
  std::vector<platform::Handle<platform::GameObject>> _rankImage;
  platform::Handle<platform::TextLabel> _rankText;
  platform::Handle<platform::Image> _infoProfileImage;
  platform::Handle<platform::TextLabel> _infoNameText, _infoDragonPowerText;

  static void RegisterTemplate(platform::Engine& engine);

  void SetInfo(const Member& member, std::size_t rank, std::int32_t points, std::function<void(std::size_t)> onSelect);
  // A tap: the callback with the row's rank index.
  void Event_Select_MemberInfo();

 private:
  std::size_t _rank = 0;
  std::function<void(std::size_t)> _onSelectCallback;
};

}  // namespace ashvale
