#include "ui/widgets/Component_UGUI_SnappyScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The engine's float comparison that tolerates rounding.
bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}

}  // namespace

void Component_UGUI_SnappyScrollView::Start() {
  _scrollRect = gameObject().GetComponent<platform::ScrollRect>();
  if (platform::ScrollRect* rect = _scrollRect.Get()) rect->inertia = false;
  const int pages = std::max(1, numberOfPages);
  // A single page has nowhere to go: it stays at 0.
  _stepSize = pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f;
  _pageScrollPositions.assign(static_cast<std::size_t>(pages), 0.0f);
  for (int i = 0; i < pages; ++i) _pageScrollPositions[static_cast<std::size_t>(i)] = static_cast<float>(i) * _stepSize;
}

void Component_UGUI_SnappyScrollView::SetPage(int index) {
  if (index < 0 || index >= numberOfPages || index >= static_cast<int>(_pageScrollPositions.size())) return;
  _curPage = index;
  _targetScrollPosition = _pageScrollPositions[static_cast<std::size_t>(index)];
  _doLerp = true;
}

void Component_UGUI_SnappyScrollView::OnBeginDrag(platform::PointerEventData& /*eventData*/) {
  _doLerp = false;
  if (const platform::ScrollRect* rect = _scrollRect.Get()) _startDragPosition = rect->horizontalNormalizedPosition();
}

void Component_UGUI_SnappyScrollView::OnEndDrag(platform::PointerEventData& /*eventData*/) {
  const platform::ScrollRect* rect = _scrollRect.Get();
  if (rect == nullptr || _pageScrollPositions.empty()) return;
  const float moved = rect->horizontalNormalizedPosition() - _startDragPosition;
  const int last = static_cast<int>(_pageScrollPositions.size()) - 1;
  int page = _curPage;
  // A drag across several pages still moves one page.
  if (std::abs(moved) > _stepSize / 4.0f)
    page = moved > 0.0f ? std::min(_curPage + 1, last) : std::max(_curPage - 1, 0);
  _curPage = page;
  _targetScrollPosition = _pageScrollPositions[static_cast<std::size_t>(page)];
  _doLerp = true;
  OnPageChanged.Invoke(page);
}

void Component_UGUI_SnappyScrollView::Update() {
  platform::ScrollRect* rect = _scrollRect.Get();
  if (!_doLerp || rect == nullptr) return;
  const float t = std::clamp(rect->elasticity * 10.0f * engine().clock().deltaTime(), 0.0f, 1.0f);
  const float position = rect->horizontalNormalizedPosition();
  const float next = position + (_targetScrollPosition - position) * t;
  rect->SetHorizontalNormalizedPosition(next);
  const float now = rect->horizontalNormalizedPosition();
  // The scroll rect ignores moves below a hundredth of a unit; a glide that no longer moves the
  // content is as close as it gets.
  if (Approximately(now, _targetScrollPosition) || now == position) _doLerp = false;
}

}  // namespace ashvale
