/*
 * Builds the den header and fills it in two independent halves: the group record gives the name,
 * message and emblem, and the member list gives the sums and the count. The halves share no data,
 * so they can be refreshed in either order, and a missing input on one side leaves the other's
 * pieces alone. Labels and emblem are looked up through their handles at each use, and an absent
 * one is skipped.
 */
#include "features/dens/DensViewHeader.h"

#include <cstdint>
#include <string>

#include "backend/dens/DensEmblemConfig.h"
#include "core/TextFormat.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

using namespace dens_view;

DensViewHeader* DensViewHeader::Build(platform::GameObject& parent, float y) {
  using namespace template_pieces;
  platform::GameObject& root = EngineChild(parent, "Header", 0.0f, y, 860.0f, 240.0f);
  auto* header = root.AddComponent<DensViewHeader>();
  header->_emblemContainer = DensEmblemTemplates::AddContainer(root, "Emblem", -330.0f, 0.0f, 160.0f, false);
  platform::GameObject& tap =
      EngineButton(root, "EmblemButton", -330.0f, 0.0f, 170.0f, 170.0f, Bound<&DensViewHeader::Event_Button_TapEmblem>(header));
  // With alpha 0 the button's image stays in place as the tap area while the emblem beneath it
  // shows through.
  tap.GetComponent<platform::Image>()->SetColor(platform::Color{1.0f, 1.0f, 1.0f, 0.0f});
  header->_textName = EngineLabel(root, "Name", 0.0f, 80.0f);
  header->_textMotD = EngineLabel(root, "MotD", 0.0f, 20.0f);
  header->_textTotalDragonPower = EngineLabel(root, "TotalDragonPower", -100.0f, -60.0f);
  header->_textTotalStars = EngineLabel(root, "TotalStars", 150.0f, -60.0f);
  header->_textMemberCount = EngineLabel(root, "MemberCount", 300.0f, 80.0f);
  return header;
}

void DensViewHeader::RefreshGroup(const std::shared_ptr<const Group>& group) {
  // A null group returns before any label is touched, so the previous den's texts and emblem stay.
  if (!group) {
    platform::EngineLog::LogError("[DensUI] Tried to refresh DensViewHeader with null group!");
    return;
  }
  const QVNakamaGroupApi::Metadata metadata = group->GetMetadata();
  SetLabel(_textName, group->Name);
  SetLabel(_textMotD, metadata.MotD);
  if (DensEmblemContainer* emblem = _emblemContainer.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(metadata));
}

void DensViewHeader::RefreshMembers(const MemberList* members) {
  if (!members) {
    platform::EngineLog::LogWarning("[DensUI] Tried to refresh DensViewHeader with null members list!");
    for (const auto* label : {&_textTotalDragonPower, &_textTotalStars, &_textMemberCount}) SetLabel(*label, "--");
    return;
  }
  // The sums are 64-bit: 30 members with 100,000,000 power each make 3,000,000,000, more than a
  // 32-bit signed integer holds. An empty list is not a null one and shows zeros.
  std::int64_t power = 0;
  std::int64_t stars = 0;
  for (const auto& member : *members) {
    power += member.User.metadata.dragon_power;
    stars += member.User.metadata.stars;
  }
  SetLabel(_textTotalDragonPower, TextFormat::Format("{0:n0}", power));
  SetLabel(_textTotalStars, TextFormat::Format("{0:n0}", stars));
  // The 30 is only part of the text and limits nothing here; 12 members read "12/30 Members".
  SetLabel(_textMemberCount, TextFormat::Format("{0}/30 Members", members->size()));
}

void DensViewHeader::Event_Button_TapEmblem() {
  Click("Header:Emblem");
  if (_onTapEmblemCallback) {
    _onTapEmblemCallback();
    return;
  }
  if (DensEmblemContainer* emblem = _emblemContainer.Get()) emblem->PlaySheen();
}

}  // namespace ashvale
