/*
 * Fills one row of the den chest member list and builds the template such rows are made from.
 * RegisterTemplate lays out the pieces and keeps handles to them in the item, SetInfo writes a
 * member's data through those handles, and a tap hands the rank kept by SetInfo to the callback
 * given with it. The template has to be registered before a row can be instantiated from it.
 */
#include "features/denchest/ui/DensChestMemberItem.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "backend/dens/QVDenUtils.h"
#include "core/TextFormat.h"
#include "features/dens/DensViewHelpers.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Selectable.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Rights = QVNakamaGroupApi::Member::Rights;

void ShowAll(const std::vector<platform::Handle<platform::GameObject>>& objects, bool on) {
  for (const auto& object : objects) Active(object, on);
}

}  // namespace

// Each mark is switched on or off, not only on, so a row filled a second time loses the marks of
// its former member.
void DensChestMemberItem::SetInfo(const Member& member, std::size_t rank, std::int32_t points,
                                  std::function<void(std::size_t)> onSelect) {
  _rank = rank;
  _onSelectCallback = std::move(onSelect);
  const std::optional<std::string> me = QVDenUtils::GetMyUserId();
  // A role other than these two shows neither mark.
  ShowAll(_memberObjects, member.Role == Rights::Member);
  ShowAll(_leaderObjects, member.Role == Rights::SuperAdmin);
  // While the player's id is unknown, no row is marked as the player's own.
  ShowAll(_youObjects, me && *me == member.User.id);
  // The image of the rank, the last one for every rank beyond the images.
  const std::size_t shown = _rankImage.empty() ? 0 : std::min(rank, _rankImage.size() - 1);
  // With four images, rank 2 shows index 2, while ranks 3 and 9 both show index 3.
  for (std::size_t i = 0; i < _rankImage.size(); ++i) Active(_rankImage[i], i == shown);
  // The rank counts from zero, the label from one.
  SetLabel(_rankText, std::to_string(rank + 1));
  if (platform::Image* avatar = _infoProfileImage.Get()) avatar->SetSprite(member.User.avatar_url);
  SetLabel(_infoNameText, member.User.display_name);
  SetLabel(_infoDragonPowerText, TextFormat::Format("{0:n0}", points));
}

// Before SetInfo the callback is empty and a tap does nothing.
void DensChestMemberItem::Event_Select_MemberInfo() {
  if (_onSelectCallback) _onSelectCallback(_rank);
}

void DensChestMemberItem::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 80.0f});
    root.AddComponent<platform::Image>();
    auto* item = root.AddComponent<DensChestMemberItem>();
    root.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&DensChestMemberItem::Event_Select_MemberInfo>(item));
    // The images share one position, so SetInfo has to leave just one of them on.
    for (int i = 0; i < kRankImages; ++i) {
      platform::GameObject& image = Mark(root, ("RankImage" + std::to_string(i + 1)).c_str(), -350.0f, 0.0f, 70.0f,
                                         70.0f, false);
      image.AddComponent<platform::Image>()->SetSprite("DenChest_Rank_" + std::to_string(i + 1));
      item->_rankImage.emplace_back(&image);
    }
    item->_rankText = EngineLabel(root, "Rank", -350.0f, 0.0f);
    item->_infoProfileImage = EngineChild(root, "Avatar", -250.0f, 0.0f, 70.0f, 70.0f).AddComponent<platform::Image>();
    item->_infoNameText = EngineLabel(root, "Name", -60.0f, 0.0f);
    item->_infoDragonPowerText = EngineLabel(root, "Points", 250.0f, 0.0f);
    item->_memberObjects.emplace_back(&Mark(root, "Member", 350.0f, 0.0f, 60.0f, 60.0f, false));
    item->_leaderObjects.emplace_back(&Mark(root, "Leader", 380.0f, 0.0f, 60.0f, 60.0f, false));
    item->_youObjects.emplace_back(&Mark(root, "You", 350.0f, 30.0f, 60.0f, 60.0f, false));
  });
}

}  // namespace ashvale
