/*
 * Declares the scrolling list together with the state that its movement, element, scrollbar and
 * layout code share. Callers initialise the view with a template name or a delegate, then hand it
 * items, and the cursor behind it keeps the data list apart from the handles of the elements now
 * on show. Input handlers, scripts and scrollbars all act on one content rectangle, and the two
 * bars reach it through the same normalised-position call that scripts use. Elements read the
 * viewport corners cached here to judge their own visibility. Accessors that rest on the cursor
 * cope with its absence, so they may be called before there is any data.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/EventHandlerList.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/CanvasUpdateRegistry.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIEvents.h"
#include "ui/scroll/Cursor.h"
#include "ui/scroll/IQVScrollViewDelegate.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollPosition.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"
#include "ui/scroll/QVScrollViewSortMethod.h"
#include "ui/widgets/RectTransformExtensions.h"

namespace ashvale {

// The recycling scrolling list of the engine-UI screens. The player drags, flicks or wheels a
// content rectangle inside a viewport, with inertia, an elastic or clamped limit, or a Snap settle
// on one element, and optional scrollbars. A data list of any length stands behind the content,
// which holds element objects only for the window of items near the viewport: elements come from
// templates, are bound to items, and are parked in a pool when their item leaves the window. After
// every frame's updates the view moves, then a bounds check grows or shrinks the window by one
// element (or one grid line) at each end, so BufferElements elements stay beyond each edge.
class QVScrollView final : public platform::LayoutGroup,
                           public platform::ICanvasElement,
                           public platform::IInitializePotentialDragHandler,
                           public platform::IBeginDragHandler,
                           public platform::IDragHandler,
                           public platform::IEndDragHandler,
                           public platform::IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2, Snap = 3 };
  enum class Axis { Vertical = 0, Horizontal = 1 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
  using SortMethod = QVScrollViewSortMethod;
  using Item = std::shared_ptr<QVScrollViewElementData>;
  template <class T>
  using Cursor = ashvale::Cursor<T>;
  using ElementCreated = std::function<void(QVScrollViewElement&)>;
  // A named choice instead of a bare bool, so a call to LoadScrollPosition shows at the call site
  // which behaviour is being asked for.
  enum class SetPosition { No, Yes };

  static constexpr int SWIPE_LIMIT = 30;

  QVScrollView();
  ~QVScrollView() override;

  // --- Settings (set in the screen template) ---
  float BoundaryExceededThreshold = 0.15f;
  int BufferElements = 4;
  // Nothing in this header ties this to horizontal and vertical below, so a change of direction
  // has to consider all three. QVScrollViewElement measures visibility by horizontal and does not
  // look at BufferAxis.
  Axis BufferAxis = Axis::Vertical;
  platform::Handle<platform::RectTransform> content;
  // When this is true, elements measure their visibility along x, even if vertical is true as
  // well. Since vertical starts as true, setting only this one leaves both axes switched on.
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  // Gives the assigned viewport only and is null when none is assigned. viewRect() is a separate
  // lookup, so the two are not interchangeable.
  platform::RectTransform* viewport() const { return m_Viewport.Get(); }
  void SetViewport(platform::RectTransform* value);
  // Raised with the normalised position when the position or the bounds change.
  platform::SerialEvent<platform::Vector2>& onValueChanged() { return m_OnValueChanged; }
  // Grid mode: the content is laid out by this grid.
  bool _useGridLayoutGroup = false;
  platform::Handle<QVGridLayoutGroup> _gridLayoutGroup;
  bool _autoLockScrolling = false;
  bool _autoCenterContent = false;

  platform::Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.Get(); }
  void SetHorizontalScrollbar(platform::Scrollbar* value);
  platform::Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.Get(); }
  void SetVerticalScrollbar(platform::Scrollbar* value);
  ScrollbarVisibility horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
  void SetHorizontalScrollbarVisibility(ScrollbarVisibility value);
  ScrollbarVisibility verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
  void SetVerticalScrollbarVisibility(ScrollbarVisibility value);
  void SetHorizontalScrollbarSpacing(float value);
  void SetVerticalScrollbarSpacing(float value);

  // --- Events ---
  EventHandlerList<> OnStartBoundaryExceeded;
  EventHandlerList<> OnEndBoundaryExceeded;
  // The item arrives as a reference to a shared_ptr. A handler that needs it after the call has to
  // copy the pointer, which then shares ownership of the data.
  EventHandlerList<const Item&> OnSnapped;
  EventHandlerList<> OnLateUpdate;

  // --- Movement ---
  platform::RectTransform* viewRect() const;
  platform::RectTransform* rectTransform() const;
  platform::Vector2 velocity() const { return m_Velocity; }
  // Stores the value as given, with no clamp and no look at inertia or at the movement type. The
  // content does not move during this call.
  void SetVelocity(const platform::Vector2& value) { m_Velocity = value; }
  bool Dragging() const { return m_Dragging; }
  bool Snapping() const { return m_Snapping; }
  void StopMovement();
  void SetContentAnchoredPosition(platform::Vector2 position);
  platform::Vector2 normalizedPosition();
  void SetNormalizedPositionBoth(const platform::Vector2& value);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // The axis is 0 for horizontal and 1 for vertical, as the two wrappers above pass it.
  // SetVerticalNormalizedPosition(0.5f) therefore becomes SetNormalizedPosition(0.5f, 1) and
  // leaves the horizontal axis out of the request.
  void SetNormalizedPosition(float value, int axis);
  bool IsAtStart(float threshold);
  bool IsAtEnd(float threshold);
  QVScrollViewElement* GetClosestVisibleElement() const;
  platform::Vector2 CalculateOffsetFromViewportStart(QVScrollViewElement& element) const;
  // Returns the cached array without measuring anything, in the order lower left, upper left,
  // upper right, lower right. The corners are all zero until they are first filled in. The result
  // is a reference, so a later refresh changes what the caller sees; copy the array to compare it
  // over time.
  const std::array<platform::Vector3, 4>& ViewportWorldCorners() const { return _viewportWorldCorners; }
  bool IsActive() const;
  bool hScrollingNeeded() const;
  bool vScrollingNeeded() const;
  void CheckAutoLockingAndCentering();
  void EnsureLayoutHasRebuilt();

  void OnInitializePotentialDrag(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;
  void OnScroll(platform::PointerEventData& eventData) override;

  // --- Elements and data ---
  void Initialize(std::string elementTemplate, ElementCreated elementCreated = {});
  // The delegate comes in by reference and the matching member is a plain pointer, so ownership
  // stays with the caller. The delegate has to live for as long as the view may still ask it for
  // something.
  void Initialize(IQVScrollViewDelegate& scrollViewDelegate, ElementCreated elementCreated = {});
  bool IsInitialized() const { return m_IsInitialized; }
  void AddElement(const Item& item);
  void AddElementAtStart(const Item& item);
  // Both parameters have the same type, so the compiler cannot catch a swap: the anchor comes
  // first, then the new item. InsertElementAfter follows the same order.
  void InsertElement(const Item& anchor, const Item& item);
  void InsertElementAfter(const Item& anchor, const Item& item);
  void UpdateElement(const Item& item);
  void RemoveElement(const Item& item);
  void RemoveElements(const std::vector<Item>& items);
  bool HasElement(const Item& item);
  void Sort(const std::function<bool(const Item&, const Item&)>& comparer, SortMethod method);
  void Clear();
  void GoToElement(const Item& item, float duration);
  void JumpToStart();
  void JumpToEnd();
  void LerpToStart(float duration);
  void LerpToEnd(float duration);
  void Refresh();
  std::optional<QVScrollPosition> SaveScrollPosition();
  // Takes the optional in the form SaveScrollPosition returns it, so a saved result can be handed
  // back without unpacking it, even when it is empty.
  bool LoadScrollPosition(const std::optional<QVScrollPosition>& position, SetPosition setPosition);
  // The vector is a snapshot of plain pointers. Once the window moves, an element in it may be
  // parked or bound to another item, so use the result at once and keep the item rather than the
  // element.
  std::vector<QVScrollViewElement*> GetVisibleElements() const;
  // Answers 0 both when there is no cursor and when the cursor has no items. Use Data() to tell
  // these apart: it is null in the first case and points to an empty list in the second.
  int ElementDataCount() const { return _cursor ? _cursor->Count() : 0; }
  Item ElementDataAt(int index) const;
  // Points at the cursor's own list, not at a copy. The pointer is good only while that cursor
  // exists, so fetch it again after anything that may replace the cursor.
  const std::list<Item>* Data() const { return _cursor ? &_cursor->Elements() : nullptr; }
  bool UsingGrid() const { return _useGridLayoutGroup; }
  QVGridLayoutGroup* GridLayout() const { return _gridLayoutGroup.Get(); }
  platform::HorizontalOrVerticalLayoutGroup* GetHorizOrVerticalLayoutGroup() const {
    return _horizOrVertLayoutGroup.Get();
  }
  float contentSpacing();
  // Counts the stored handles as they stand, without testing whether each one still refers to an
  // object.
  std::size_t PooledCount() const { return _pooledElements.size(); }
  bool IsCursorDirty() const { return _isCursorDirty; }

  // Shares its name with the canvas callback below, and only the argument separates them: a call
  // without one comes here, while a call with a CanvasUpdate goes to the override.
  void Rebuild();
  void Redraw();
  void DrawCursorState();

  // --- Canvas update and layout ---
  void Rebuild(platform::CanvasUpdate executing) override;
  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  // Whether what its layout reads of its own state changed since the layout schedule last asked.
  bool TakeSettingsChange() override;
  void SetDirty();
  void SetDirtyCaching();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // A centre and a size in the viewport's local space.
  struct Box {
    platform::Vector2 center;
    platform::Vector2 size;
    // Both corners come from the centre and half the size. A centre of (10, 0) with a size of (4,
    // 6) gives a min of (8, -3) and a max of (12, 3). A negative size would swap the two corners,
    // so sizes have to be zero or more.
    platform::Vector2 min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    platform::Vector2 max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }
    bool operator==(const Box& other) const;
  };

  // The per-frame check of which ends of the window need an element more or one fewer.
  class ScrollBounds {
   public:
    // As a nested class it may read the view's private members through this reference. The view
    // owns the checker through _bounds, so the reference stays good for the checker's whole life.
    explicit ScrollBounds(QVScrollView& scrollView) : _scrollView(scrollView) {}
    void CalculateNeededBounds();
    bool ContentExceedsViewport() const;
    // The four flags are independent, and nothing in the type stops two from being set together,
    // such as an addition at one end and a removal at the other. They are plain members, so each
    // holds its last answer until it is written again.
    bool AddToStart = false;
    bool AddToEnd = false;
    bool RemoveFromStart = false;
    bool RemoveFromEnd = false;

   private:
    QVScrollView& _scrollView;
  };

  // Movement.
  void UpdateBounds();
  Box GetBounds() const;
  platform::Vector2 CalculateOffset(const platform::Vector2& delta) const;
  // Static, so it has no access to the view's elasticity or bounds; whatever the result depends on
  // in a particular view has to come in through the two arguments.
  static float RubberDelta(float overStretching, float viewSize);
  void UpdatePrevData();
  void CheckBoundaries(const platform::Vector2& offset);
  void RefreshViewportCorners();
  // The conversion can fail to give a point, hence the optional: test it before use.
  // WorldToViewLocal below has no such case and returns a plain vector.
  std::optional<platform::Vector2> ScreenToViewLocal(const platform::Vector2& screen) const;
  platform::Vector2 WorldToViewLocal(const platform::Vector3& world) const;
  void FrameStep();

  // Scrollbars and layout.
  void UpdateScrollbars(const platform::Vector2& offset);
  void UpdateScrollbarVisibility();
  void UpdateCachedData();
  void UpdateScrollbarLayout();
  void AttachScrollbarListeners(bool attach);
  // The bar's value is taken as the normalised position unchanged: 0.25 from the horizontal bar
  // ends as SetNormalizedPosition(0.25f, 0).
  void OnHorizontalScrollbarValue(float value) { SetHorizontalNormalizedPosition(value); }
  void OnVerticalScrollbarValue(float value) { SetVerticalNormalizedPosition(value); }

  // Elements.
  void CommonInitialize(ElementCreated elementCreated);
  std::unique_ptr<Cursor<Item>> MakeCursor();
  void InitializePool();
  QVScrollViewElement* GetNewElement(const Item& item);
  QVScrollViewElement* CreateNewElement(const Item& item);
  std::string TemplateFor(const Item& item) const;
  void ReturnElementToPool(QVScrollViewElement& element);
  void ReturnAllElementsToPool();
  static void ActivateElement(QVScrollViewElement& element);
  void AddElementToEnd(const Item& item);
  void AddElementToStart(const Item& item, bool withOffset);
  void RemoveStartElement(bool withOffset);
  void RemoveEndElement();
  platform::Vector2 GetOffset(QVScrollViewElement& element);
  void AddElementAtPosition(const Item& anchor, const Item& item);
  void AddElementAfterPosition(const Item& anchor, const Item& item);
  void UpdateCursor();
  void HandleLateUpdate();
  void SetStartPosition();
  void SetEndPosition();
  // The iterator belongs to a std::list, so it survives the insertion and removal of other entries
  // and becomes invalid only when its own entry is erased.
  std::list<platform::Handle<QVScrollViewElement>>::iterator FindVisible(const Item& item);
  void StopLerp();
  // The element is passed as a handle by value because the routine runs on over several frames,
  // during which a reference held by the caller could go out of scope.
  platform::Routine LerpToElement(platform::Handle<QVScrollViewElement> element, float duration);
  platform::Routine LerpNormalizedPosition(float target, float duration);
  bool RequireInitialized(const char* message) const;

  platform::Handle<platform::RectTransform> m_Viewport;
  platform::SerialEvent<platform::Vector2> m_OnValueChanged;
  float m_ContentSpacing = -1.0f;

  std::array<platform::Vector3, 4> _viewportWorldCorners{};
  platform::Vector2 m_PointerStartLocalCursor;
  platform::Vector2 m_ContentStartPosition;
  Box m_ContentBounds;
  Box m_ViewBounds;
  platform::Vector2 m_Velocity;
  bool m_Dragging = false;
  bool m_Snapping = false;
  platform::Handle<QVScrollViewElement> m_SnapTarget;
  int m_SwipeCounter = 0;
  bool m_SwipeTimer = true;
  platform::Vector2 m_PrevPosition;
  Box m_PrevContentBounds;
  Box m_PrevViewBounds;

  platform::Handle<platform::Scrollbar> m_HorizontalScrollbar;
  platform::Handle<platform::Scrollbar> m_VerticalScrollbar;
  ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float m_HorizontalScrollbarSpacing = 0.0f;
  float m_VerticalScrollbarSpacing = 0.0f;
  bool m_HasRebuiltLayout = false;
  bool m_HSliderExpand = false;
  bool m_VSliderExpand = false;
  float m_HSliderHeight = 0.0f;
  float m_VSliderWidth = 0.0f;
  platform::Handle<platform::RectTransform> m_HorizontalScrollbarRect;
  platform::Handle<platform::RectTransform> m_VerticalScrollbarRect;
  bool m_listenersAttached = false;

  // What the layout pass reads of the view's own state (the rects it reads note their own changes).
  struct LayoutInputs {
    // The pointers serve as identities only: they can be compared but not followed. Swapping in a
    // different rect shows up here, while a change inside the same rect does not.
    const void* content = nullptr;
    const void* view = nullptr;
    const void* horizontalBar = nullptr;
    const void* verticalBar = nullptr;
    const void* horizontalBarRect = nullptr;
    const void* verticalBarRect = nullptr;
    bool hSliderExpand = false;
    bool vSliderExpand = false;
    bool hScrollingNeeded = false;
    bool vScrollingNeeded = false;
    float hSliderHeight = 0.0f;
    float vSliderWidth = 0.0f;
    float horizontalSpacing = 0.0f;
    float verticalSpacing = 0.0f;
    // Compares every member, floats exactly, so a slider width going from 20 to 20.5 counts as a
    // change. A field added to the struct joins the comparison without further work.
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs CurrentLayoutInputs() const;
  // Empty until a first snapshot is stored. An empty optional is unequal to every LayoutInputs
  // value, which keeps "not looked yet" distinct from "seen, with all defaults".
  std::optional<LayoutInputs> m_seenLayoutInputs;
  // The viewport's horizontal layout pass, which tries the full size before giving room to a
  // scrollbar; and the rect fields of the viewport's and the content's trees before and after it.
  void LayOutViewport(platform::RectTransform& view);
  void CollectLaidOutRects(std::vector<float>& fields) const;
  // Flat lists of floats with nothing to say which rect a number came from, so the two can be
  // compared only if both were collected by walking the trees in the same order.
  std::vector<float> m_rectsBefore;
  std::vector<float> m_rectsAfter;

  std::string _elementPrefab;
  IQVScrollViewDelegate* _iggScrollViewDelegate = nullptr;
  // The runtime class each template's elements have, learned when one is first made.
  std::map<std::string, std::type_index> m_templateClasses;
  std::vector<platform::Handle<QVScrollViewElement>> _pooledElements;
  // A list lets handles join or leave at either end of the window without moving the others.
  std::list<platform::Handle<QVScrollViewElement>> _visibleElements;
  platform::Handle<platform::GameObject> _poolRoot;
  std::unique_ptr<Cursor<Item>> _cursor;
  std::unique_ptr<ScrollBounds> _bounds;
  platform::RoutineHandle _lerpCoroutine;
  bool _boundaryEventFired = false;
  bool _isCursorDirty = false;
  bool _isPositionDirty = false;
  bool _isRebuilding = false;
  bool _queuedRedraw = false;
  bool _queuedLerpToStart = false;
  bool _queuedLerpToEnd = false;
  // Empty when the caller gave no callback, as both Initialize overloads allow. Calling an empty
  // std::function throws std::bad_function_call, so test it first.
  ElementCreated _elementCreated;
  int _elementsAtStart = 0;
  int _elementsAtEnd = 0;
  platform::Handle<platform::HorizontalOrVerticalLayoutGroup> _horizOrVertLayoutGroup;
  RectTransformAnchorState _originalAnchorState;
  bool m_IsInitialized = false;
};

}  // namespace ashvale
