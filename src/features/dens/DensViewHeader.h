#pragma once

#include <functional>
#include <memory>

#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// The den header on the members panel and in the den information popup: the den's emblem, name
// and message of the day, and its members' total dragon power, stars and count.
class DensViewHeader final : public platform::Component {
 public:
  using Group = QVNakamaGroupApi::Group;
  using MemberList = QVNakamaGroupApi::MemberList;

  DensViewHeader() : platform::Component(platform::Ticks::None) {}

  platform::Handle<DensEmblemContainer> _emblemContainer;
  platform::Handle<platform::TextLabel> _textName, _textMotD, _textTotalDragonPower, _textTotalStars;
  // May be absent.
  platform::Handle<platform::TextLabel> _textMemberCount;

  // Adds the header's pieces under the parent: the emblem (a tap runs the emblem action) and the labels.
  static DensViewHeader* Build(platform::GameObject& parent, float y);

  void SetEmblemAction(std::function<void()> action) { _onTapEmblemCallback = std::move(action); }
  // Name, message of the day and emblem; none only logs the fault.
  void RefreshGroup(const std::shared_ptr<const Group>& group);
  // The members' totals; none shows "--" with a warning.
  void RefreshMembers(const MemberList* members);
  // Click "Header:Emblem"; the stored action, or else the emblem's sheen.
  void Event_Button_TapEmblem();

 private:
  std::function<void()> _onTapEmblemCallback;
};

}  // namespace ashvale
