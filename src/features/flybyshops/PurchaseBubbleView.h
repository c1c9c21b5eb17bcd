#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class SaveData_PurchaseBubble;

// The purchase bubble: the objects bought so far in one sale, waiting in their record to be dropped
// onto the board together. Of its layouts the one with as many pictures as items is shown; more
// items than any layout holds use the last one, with the newest items. A new item bounces it.
class PurchaseBubbleView final : public platform::Component {
 public:
  struct PurchaseBubbleItems {
    platform::Handle<platform::GameObject> Container;
    std::vector<platform::Handle<platform::Image>> ItemIcons;
  };

  PurchaseBubbleView() : platform::Component(platform::Ticks::None) {}
  ~PurchaseBubbleView() override;

  // Keeps the record (shared with its offer), draws it and follows its additions. Without a tooltip
  // text the generic bubble description is used.
  void Init(std::shared_ptr<SaveData_PurchaseBubble> saveData, std::optional<std::string> tooltipText = std::nullopt);
  void Render();
  void OnBubbledTapped();
  void OnBubbleTooltipDismissed();

  std::vector<PurchaseBubbleItems> ItemContainers;
  platform::Handle<platform::GameObject> BubbleTweenRoot;
  platform::Handle<platform::GameObject> BubbleTooltipContainer;
  platform::Handle<platform::TextLabel> BubbleTooltipText;

  const std::vector<std::string>& Items() const { return _items; }
  std::optional<int> BounceTween() const { return _basketTween; }

 protected:
  void OnDestroy() override;

 private:
  void RenderBubbleItems();
  void OnItemAdded();
  void Unsubscribe();

  std::shared_ptr<SaveData_PurchaseBubble> _saveData;
  std::string _tooltipText;
  std::vector<std::string> _items;
  std::optional<int> _basketTween;
  std::uint64_t m_listener = 0;
};

}  // namespace ashvale
