#include "features/flybyshops/PurchaseBubbleView.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabDB.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweening.h"
#include "save/records/SaveData_Purchase.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

PurchaseBubbleView::~PurchaseBubbleView() { Unsubscribe(); }

void PurchaseBubbleView::OnDestroy() {
  Unsubscribe();
  if (_basketTween) platform::Tweening::Cancel(*_basketTween);
  _basketTween.reset();
}

void PurchaseBubbleView::Unsubscribe() {
  if (_saveData && m_listener != 0) _saveData->RemoveItemAddedListener(m_listener);
  m_listener = 0;
}

void PurchaseBubbleView::Init(std::shared_ptr<SaveData_PurchaseBubble> saveData, std::optional<std::string> tooltipText) {
  Unsubscribe();
  _saveData = std::move(saveData);
  _tooltipText = tooltipText ? std::move(*tooltipText) : ScriptLocalization::Get("Dialogs/GenericPurchaseBubbleDescription");
  Render();
  if (!_saveData) return;
  const platform::Handle<PurchaseBubbleView> self(this);
  m_listener = _saveData->AddItemAddedListener([self](const std::string&) {
    if (PurchaseBubbleView* view = self.Get()) view->OnItemAdded();
  });
}

void PurchaseBubbleView::Render() {
  if (platform::TextLabel* tooltip = BubbleTooltipText.Get()) tooltip->SetText(_tooltipText);
  RenderBubbleItems();
}

void PurchaseBubbleView::RenderBubbleItems() {
  _items.clear();
  if (_saveData)
    for (const auto& item : _saveData->Items())
      if (item && item->ItemId) _items.push_back(*item->ItemId);
  const std::size_t n = _items.size();
  bool chosen = false;
  for (std::size_t c = 0; c < ItemContainers.size(); ++c) {
    const PurchaseBubbleItems& layout = ItemContainers[c];
    platform::GameObject* container = layout.Container.Get();
    const bool last = c + 1 == ItemContainers.size();
    if (chosen || n == 0 || !(last || layout.ItemIcons.size() == n)) {
      if (container) container->SetActive(false);
      continue;
    }
    chosen = true;
    if (container) container->SetActive(true);
    const std::size_t icons = layout.ItemIcons.size();
    if (icons == 0) continue;
    // The newest items, each in the icon of its position modulo the icon count.
    for (std::size_t j = n > icons ? n - icons : 0; j < n; ++j) {
      const platform::Handle<platform::Image> icon = layout.ItemIcons[j % icons];
      platform::Image* image = icon.Get();
      if (!image) continue;
      const std::string& prefab = _items[j];
      const SpritePtr sprite = PrefabDB::GetSpriteFromPrefabAsync(prefab, [icon](SpritePtr loaded) {
        if (platform::Image* target = icon.Get(); target && loaded) target->SetSprite(std::move(loaded));
      });
      // Without its picture yet the icon names the template's sprite.
      if (sprite) {
        image->SetSprite(sprite);
      } else {
        image->SetSprite(prefab);
      }
    }
  }
}

void PurchaseBubbleView::OnItemAdded() {
  RenderBubbleItems();
  platform::GameObject* root = BubbleTweenRoot.Get();
  if (!root) return;
  // A second item restarts the bounce instead of stacking another.
  if (_basketTween) platform::Tweening::Cancel(*_basketTween);
  _basketTween = platform::Tweening::Scale(*root, platform::Vector3::One() * 1.2f, 0.5f, platform::Ease::Punch);
}

void PurchaseBubbleView::OnBubbledTapped() {
  if (platform::GameObject* tooltip = BubbleTooltipContainer.Get()) tooltip->SetActive(true);
}

void PurchaseBubbleView::OnBubbleTooltipDismissed() {
  if (platform::GameObject* tooltip = BubbleTooltipContainer.Get()) tooltip->SetActive(false);
}

}  // namespace ashvale
