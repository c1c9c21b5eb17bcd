#pragma once

#include <vector>

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIEvents.h"

namespace ashvale {

// Turns the scroll rect on its object into a horizontal pager of numberOfPages pages: after every
// drag it glides to the next page in the drag's direction when the drag went further than a quarter
// of a page, else back to the current page.
class Component_UGUI_SnappyScrollView final : public platform::Component,
                                              public platform::IBeginDragHandler,
                                              public platform::IEndDragHandler {
 public:
  Component_UGUI_SnappyScrollView() : platform::Component(platform::Ticks::Update) {}

  // Raised with the page at the end of every drag, also when the page stayed.
  EventHandlerList<int> OnPageChanged;
  int numberOfPages = 2;

  // Glides to the page; an index outside the pages is ignored. Raises no OnPageChanged.
  void SetPage(int index);
  int CurrentPage() const { return _curPage; }
  bool Gliding() const { return _doLerp; }

  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Handle<platform::ScrollRect> _scrollRect;
  std::vector<float> _pageScrollPositions;
  float _stepSize = 0.0f;
  bool _doLerp = false;
  float _targetScrollPosition = 0.0f;
  int _curPage = 0;
  float _startDragPosition = 0.0f;
};

}  // namespace ashvale
