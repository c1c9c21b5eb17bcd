// The recycling side of the scroll view: the element pool, the window's elements at both ends, the
// per-frame cursor update with its bounds check, rebuilding, redrawing, jumps, lerps and saved
// positions.

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

using platform::Vector2;
using platform::Vector3;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.QVScrollView");
  return logger;
}

constexpr const char* kPoolRootName = "PoolRoot";

// Does nothing while a layout rebuild is running, so as not to start another from within it. The
// caller then measures sizes that have not been refreshed.
void ForceCanvasUpdate(platform::Engine& engine) {
  if (!platform::CanvasUpdateRegistry::IsRebuildingLayout(engine)) platform::Canvas::ForceUpdateCanvases(engine);
}

}  // namespace

// The data operations call this first and return without any effect when it yields false.
bool QVScrollView::RequireInitialized(const char* message) const {
  if (m_IsInitialized) return true;
  Log().Error(message);
  return false;
}

// All wiring between a cursor and this view is made here, because Clear swaps in a new cursor that
// needs the same handlers. A shifted cursor rebuilds at once, while a sort in place just queues a
// redraw that UpdateCursor carries out later.
std::unique_ptr<QVScrollView::Cursor<QVScrollView::Item>> QVScrollView::MakeCursor() {
  auto cursor = std::make_unique<Cursor<Item>>();
  using Added = EventHandlerList<const Item&>::Handler;
  cursor->OnForceAddElementAtEnd.Add(Added([this](const Item& item) { AddElementToEnd(item); }));
  cursor->OnForceAddElementAtStart.Add(Added([this](const Item& item) { AddElementToStart(item, true); }));
  cursor->OnShiftCursorPosition.Add(EventHandlerList<>::Handler([this] { Rebuild(); }));
  cursor->OnSortInPlace.Add(EventHandlerList<>::Handler([this] { _queuedRedraw = true; }));
  return cursor;
}

void QVScrollView::Initialize(std::string elementTemplate, ElementCreated elementCreated) {
  if (m_IsInitialized) {
    Log().Warn("Trying to initialize while already initialized");
    return;
  }
  _elementPrefab = std::move(elementTemplate);
  CommonInitialize(std::move(elementCreated));
}

void QVScrollView::Initialize(IQVScrollViewDelegate& scrollViewDelegate, ElementCreated elementCreated) {
  if (m_IsInitialized) {
    Log().Warn("Trying to initialize while already initialized");
    return;
  }
  // Only the address is kept, so the delegate has to live as long as the view may still ask it for
  // templates.
  _iggScrollViewDelegate = &scrollViewDelegate;
  CommonInitialize(std::move(elementCreated));
}

void QVScrollView::CommonInitialize(ElementCreated elementCreated) {
  // Both lists are emptied before InitializePool, which may fill the pool with elements the
  // template already contains.
  _visibleElements.clear();
  _pooledElements.clear();
  InitializePool();
  _cursor = MakeCursor();
  _bounds = std::make_unique<ScrollBounds>(*this);
  // Scrolling just sets a flag; however often the value changes within a frame, HandleLateUpdate
  // answers with one cursor update.
  m_OnValueChanged.AddListener(platform::SerialEvent<Vector2>::Listener([this](Vector2) { _isPositionDirty = true; }));
  OnLateUpdate.Add(EventHandlerList<>::Handler([this] { HandleLateUpdate(); }));
  _elementCreated = std::move(elementCreated);
  if (platform::RectTransform* rect = content.Get()) {
    // In grid mode this handle stays unset, since GetOffset then takes cell size and spacing from
    // the grid.
    if (!_useGridLayoutGroup)
      _horizOrVertLayoutGroup = rect->gameObject().GetComponent<platform::HorizontalOrVerticalLayoutGroup>();
    _originalAnchorState = RectTransformExtensions::SaveAnchorState(*rect);
  }
  m_IsInitialized = true;
}

void QVScrollView::InitializePool() {
  platform::GameObject* root = nullptr;
  for (platform::Transform* child : transform().children())
    if (child->gameObject().Name() == kPoolRootName) root = &child->gameObject();
  if (root == nullptr) {
    root = engine().CreateGameObject(kPoolRootName, &transform());
    root->transform().SetLocalScale(Vector3::One());
    _poolRoot = root;
    return;
  }
  _poolRoot = root;
  // A template may ship elements made in advance.
  const std::vector<platform::Transform*> children = root->transform().children();
  // These elements do not pass through CreateNewElement, so _elementCreated is not called for them
  // and no template name is linked to their class here.
  for (platform::Transform* child : children) {
    if (auto* element = child->gameObject().GetComponent<QVScrollViewElement>()) {
      child->gameObject().SetActive(false);
      _pooledElements.emplace_back(element);
    }
  }
}

// With a delegate, a null item yields an empty name, which CreateNewElement refuses with a logged
// error.
std::string QVScrollView::TemplateFor(const Item& item) const {
  if (_iggScrollViewDelegate != nullptr)
    return item ? _iggScrollViewDelegate->GetScrollViewElement(*item) : std::string{};
  return _elementPrefab;
}

// Takes a fitting element from the pool or creates one, and returns null if neither works. A
// recycled element still holds its previous item, so the caller has to bind the new one, enter the
// element in _visibleElements and activate it.
QVScrollViewElement* QVScrollView::GetNewElement(const Item& item) {
  QVScrollViewElement* found = nullptr;
  if (_iggScrollViewDelegate != nullptr) {
    const std::string name = TemplateFor(item);
    // The pool does not record template names. An element fits when its class is the one
    // CreateNewElement noted for this name, so a name that has not been instantiated yet skips the
    // search.
    const auto known = m_templateClasses.find(name);
    if (known != m_templateClasses.end()) {
      // Runs from the most recently pooled element to the oldest. The index is tested before it is
      // lowered, so three entries give 2, 1, 0 and the unsigned value is never used after
      // wrapping; erasing shifts only entries already passed.
      for (auto at = _pooledElements.size(); at-- > 0 && found == nullptr;) {
        QVScrollViewElement* candidate = _pooledElements[at].Get();
        if (candidate != nullptr && std::type_index(typeid(*candidate)) != known->second) continue;
        _pooledElements.erase(_pooledElements.begin() + static_cast<std::ptrdiff_t>(at));
        found = candidate;  // a destroyed entry is dropped and the search goes on
      }
    }
  } else if (!_elementPrefab.empty()) {
    // Entries whose element has been destroyed are popped and passed over until a live one turns
    // up or the pool is empty.
    while (found == nullptr && !_pooledElements.empty()) {
      found = _pooledElements.back().Get();
      _pooledElements.pop_back();
    }
  }
  if (found == nullptr) return CreateNewElement(item);
  // Only recycled elements need moving from the pool root into the content; CreateNewElement
  // instantiates directly under it.
  if (platform::RectTransform* holder = content.Get())
    found->transform().SetParent(&holder->transform(), platform::Transform::Keep::LocalPosition);
  return found;
}

QVScrollViewElement* QVScrollView::CreateNewElement(const Item& item) {
  const std::string name = TemplateFor(item);
  platform::RectTransform* holder = content.Get();
  if (name.empty() || holder == nullptr) {
    Log().Error("BxScrollView.CreateNewElement: no element template was provided");
    return nullptr;
  }
  platform::GameObject* object = engine().InstantiateTemplate(name, &holder->transform());
  QVScrollViewElement* element = object != nullptr ? object->GetComponent<QVScrollViewElement>() : nullptr;
  if (element == nullptr) {
    Log().Error("BxScrollView.CreateNewElement: no element template was provided");
    // An instance without the element component is destroyed, as it would otherwise remain among
    // the content's children and be counted by the bounds check.
    if (object != nullptr) engine().Destroy(object);
    return nullptr;
  }
  // The first class seen under a name is kept; emplace leaves an existing entry alone.
  m_templateClasses.emplace(name, std::type_index(typeid(*element)));
  object->transform().SetLocalScale(Vector3::One());
  object->SetActive(false);
  // Runs once for each element created here, before it has an item, and not again when the element
  // is recycled.
  if (_elementCreated) _elementCreated(*element);
  return element;
}

// The hook runs while the object has not yet been deactivated or moved and its item is still
// bound. The entry in _visibleElements is left to the caller, which has to remove it as well.
void QVScrollView::ReturnElementToPool(QVScrollViewElement& element) {
  element.OnDeactivate();
  element.gameObject().SetActive(false);
  if (platform::GameObject* root = _poolRoot.Get())
    element.transform().SetParent(&root->transform(), platform::Transform::Keep::LocalPosition);
  _pooledElements.emplace_back(&element);
}

void QVScrollView::ReturnAllElementsToPool() {
  // Emptying from the back leaves the first element on top of the pool: A, B, C are pooled as C,
  // B, A, and with a single template the next request gets A again.
  while (!_visibleElements.empty()) {
    if (QVScrollViewElement* element = _visibleElements.back().Get()) ReturnElementToPool(*element);
    _visibleElements.pop_back();
  }
}

void QVScrollView::ActivateElement(QVScrollViewElement& element) {
  element.gameObject().SetActive(true);
  element.OnActivate();
}

void QVScrollView::AddElementToEnd(const Item& item) {
  QVScrollViewElement* element = GetNewElement(item);
  if (element == nullptr) {
    Log().Error("BxScrollView.AddElementToEnd: Null element");
    return;
  }
  // The sibling order has to mirror _visibleElements, because the layout places children by
  // sibling order while the removals go by the list.
  element->transform().SetAsLastSibling();
  // The item is bound before activation, so OnActivate already finds its data.
  element->SetData(item);
  _visibleElements.emplace_back(element);
  ActivateElement(*element);
}

// The offset makes up for the room the new element takes ahead of the others. For a grid line only
// the first element asks for it, since the whole line moves the content once.
void QVScrollView::AddElementToStart(const Item& item, bool withOffset) {
  QVScrollViewElement* element = GetNewElement(item);
  if (element == nullptr) {
    Log().Error("BxScrollView.AddElementToStart: Null element");
    return;
  }
  element->transform().SetAsFirstSibling();
  element->SetData(item);
  _visibleElements.emplace_front(element);
  ActivateElement(*element);
  if (!withOffset) return;
  // An element that fits itself to its contents is laid out now, so that a size override reading
  // its rect gets the size for the new item.
  if (element->gameObject().GetComponent<platform::ContentSizeFitter>())
    if (platform::RectTransform* rect = element->RectTransform())
      platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  // The elements already shown keep their place on the screen; a drag in progress goes on smoothly.
  const Vector2 o = GetOffset(*element);
  // An element 100 high with a spacing of 10 gives an offset of (0, -110), so subtracting it takes
  // the content from y = 500 to y = 610. The two stored positions below move by the same amount,
  // or the shift would look like scrolling.
  if (platform::RectTransform* holder = content.Get()) holder->SetAnchoredPosition(holder->anchoredPosition() - o);
  m_PrevPosition = m_PrevPosition - o;
  m_ContentStartPosition = m_ContentStartPosition - o;
}

void QVScrollView::RemoveStartElement(bool withOffset) {
  if (_visibleElements.empty()) return;
  QVScrollViewElement* element = _visibleElements.front().Get();
  // Measured while the element is still in the content and active. A destroyed element gives a
  // zero offset, so its removal moves nothing.
  const Vector2 o = element != nullptr ? GetOffset(*element) : Vector2{};
  if (element != nullptr) ReturnElementToPool(*element);
  _visibleElements.pop_front();
  if (!withOffset) return;
  if (platform::RectTransform* holder = content.Get()) holder->SetAnchoredPosition(holder->anchoredPosition() + o);
  m_PrevPosition = m_PrevPosition + o;
  m_ContentStartPosition = m_ContentStartPosition + o;
}

void QVScrollView::RemoveEndElement() {
  if (_visibleElements.empty()) return;
  if (QVScrollViewElement* element = _visibleElements.back().Get()) ReturnElementToPool(*element);
  _visibleElements.pop_back();
}

// The room one line takes along the scroll axis, spacing included. The vertical value is negative
// because y grows upwards while the content runs down: a cell of 80 with a spacing of 5 gives (0,
// -85).
Vector2 QVScrollView::GetOffset(QVScrollViewElement& element) {
  const QVGridLayoutGroup* grid = _useGridLayoutGroup ? _gridLayoutGroup.Get() : nullptr;
  if (BufferAxis == Axis::Horizontal) {
    const float w = grid != nullptr ? grid->cellSize().x + grid->spacing().x : element.GetWidth() + contentSpacing();
    return {w, 0.0f};
  }
  const float h = grid != nullptr ? grid->cellSize().y + grid->spacing().y : element.GetHeight() + contentSpacing();
  return {0.0f, -h};
}

float QVScrollView::contentSpacing() {
  // A negative value means the spacing has not been read yet. Once a value of zero or more is
  // stored, later changes to the layout group's spacing are not picked up.
  if (m_ContentSpacing >= 0.0f) return m_ContentSpacing;
  const platform::HorizontalOrVerticalLayoutGroup* group = _horizOrVertLayoutGroup.Get();
  m_ContentSpacing = group != nullptr ? group->spacing : 0.0f;
  return m_ContentSpacing;
}

// Walks the shown elements and matches by Equals, so a different object standing for the same
// entry is found too. A null item or one that is not shown gives end(), which callers must test
// for.
std::list<platform::Handle<QVScrollViewElement>>::iterator QVScrollView::FindVisible(const Item& item) {
  return std::find_if(_visibleElements.begin(), _visibleElements.end(),
                      [&item](const platform::Handle<QVScrollViewElement>& h) {
                        const QVScrollViewElement* element = h.Get();
                        return element != nullptr && element->Data() && item && element->Data()->Equals(*item);
                      });
}

void QVScrollView::AddElementAtPosition(const Item& anchor, const Item& item) {
  QVScrollViewElement* element = GetNewElement(item);
  if (element == nullptr) {
    Log().Error("BxScrollView.AddElementAtPosition: Null element");
    return;
  }
  const auto at = FindVisible(anchor);
  // Taking over the anchor's sibling index puts the new element just before it, as the emplace
  // below does in the list.
  if (at != _visibleElements.end()) element->transform().SetSiblingIndex(at->Get()->transform().GetSiblingIndex());
  element->SetData(item);
  _visibleElements.emplace(at, element);
  ActivateElement(*element);
}

void QVScrollView::AddElementAfterPosition(const Item& anchor, const Item& item) {
  QVScrollViewElement* element = GetNewElement(item);
  if (element == nullptr) {
    Log().Error("BxScrollView.AddElementAfterPosition: Null element");
    return;
  }
  auto at = FindVisible(anchor);
  if (at != _visibleElements.end()) {
    element->transform().SetSiblingIndex(at->Get()->transform().GetSiblingIndex() + 1);
    // A list inserts before the given position, so one step past the anchor is needed to land
    // behind it.
    ++at;
  }
  element->SetData(item);
  _visibleElements.emplace(at, element);
  ActivateElement(*element);
}

// --- The data operations ---

void QVScrollView::AddElement(const Item& item) {
  if (!RequireInitialized("Trying to add element before initialization. Call Initialize before adding elements"))
    return;
  // The cursor's answer only marks the window for checking. The element itself comes from
  // UpdateCursor or from the handler that forces an addition at the end.
  if (_cursor->AddToEnd(item)) _isCursorDirty = true;
}

void QVScrollView::AddElementAtStart(const Item& item) {
  if (!RequireInitialized("Trying to add element before initialization. Call Initialize before adding elements"))
    return;
  if (_cursor->AddToBeginning(item)) _isCursorDirty = true;
}

void QVScrollView::InsertElement(const Item& anchor, const Item& item) {
  if (!RequireInitialized("Trying to insert element before initialization. Call Initialize before inserting elements"))
    return;
  if (!_cursor->Insert(anchor, item)) return;
  // An insertion falls between elements, where UpdateCursor does not add since it works at the two
  // ends, so the element is made right away.
  AddElementAtPosition(anchor, item);
  _isCursorDirty = true;
}

void QVScrollView::InsertElementAfter(const Item& anchor, const Item& item) {
  if (!RequireInitialized("Trying to insert element before initialization. Call Initialize before inserting elements"))
    return;
  if (!_cursor->InsertAfter(anchor, item)) return;
  AddElementAfterPosition(anchor, item);
  _isCursorDirty = true;
}

void QVScrollView::UpdateElement(const Item& item) {
  if (!RequireInitialized("Trying to update element before initialization. Call Initialize before updating elements"))
    return;
  if (_cursor->UpdateElement(item)) _isCursorDirty = true;
}

void QVScrollView::RemoveElement(const Item& item) {
  if (!RequireInitialized("Trying to remove an element before initialization")) return;
  if (_cursor->RemoveElement(item)) _isCursorDirty = true;
}

void QVScrollView::RemoveElements(const std::vector<Item>& items) {
  if (!RequireInitialized("Trying to remove elements before initialization")) return;
  if (_cursor->RemoveElements(items)) _isCursorDirty = true;
}

bool QVScrollView::HasElement(const Item& item) {
  if (!RequireInitialized("Trying to check for an element before initialization")) return false;
  return _cursor->HasElement(item);
}

void QVScrollView::Sort(const std::function<bool(const Item&, const Item&)>& comparer, SortMethod method) {
  if (!RequireInitialized("Trying to sort before initialization")) return;
  // Calling an empty std::function throws, so it is refused before it reaches the cursor.
  if (!comparer) {
    Log().Error("Sort comparer is null");
    return;
  }
  _cursor->Sort(comparer, method);
  _isCursorDirty = true;
}

void QVScrollView::Clear() {
  if (!RequireInitialized("Trying to clear before initialization")) return;
  // The items and the queued updates and removals go with the old cursor. The shown elements are
  // pooled separately, as they hold their items themselves.
  _cursor = MakeCursor();
  ReturnAllElementsToPool();
}

// Gives null before initialization and for an index at which the cursor has no element.
QVScrollView::Item QVScrollView::ElementDataAt(int index) const {
  if (!_cursor) return nullptr;
  const Item* item = _cursor->ElementAt(index);
  return item != nullptr ? *item : nullptr;
}

std::vector<QVScrollViewElement*> QVScrollView::GetVisibleElements() const {
  std::vector<QVScrollViewElement*> out;
  for (const auto& handle : _visibleElements)
    if (QVScrollViewElement* element = handle.Get()) out.push_back(element);
  return out;
}

void QVScrollView::Refresh() {
  // Iterates over a copy, so a hook that changes the window does not disturb the loop. The items
  // are not bound again; each element draws the one it has.
  for (QVScrollViewElement* element : GetVisibleElements()) {
    element->OnDeactivate();
    element->Render();
    element->OnActivate();
  }
}

// --- The window's bounds and the cursor update ---

void QVScrollView::ScrollBounds::CalculateNeededBounds() {
  const platform::RectTransform* view = _scrollView.viewRect();
  const platform::RectTransform* holder = _scrollView.content.Get();
  // These defaults hold when there is no viewport, no content or no child yet: ask for elements at
  // both ends and remove none, which is how an empty window gets its first ones.
  AddToStart = AddToEnd = true;
  RemoveFromStart = RemoveFromEnd = false;
  if (view == nullptr || holder == nullptr) return;
  const bool alongX = _scrollView.BufferAxis == Axis::Horizontal;
  const std::array<Vector3, 4> viewCorners = view->GetWorldCorners();
  // Corner 1 is the top left and corner 3 the bottom right, so start is the left or top edge and
  // end the right or bottom edge.
  const float start = alongX ? viewCorners[1].x : viewCorners[1].y;
  const float end = alongX ? viewCorners[3].x : viewCorners[3].y;
  const std::vector<platform::Transform*>& children = holder->transform().children();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  // The window grows and shrinks by whole lines of a grid, so its buffer is taken up to whole lines:
  // a part line would be added at one end and removed again in the next frame, for ever.
  int b = _scrollView.BufferElements;
  if (const QVGridLayoutGroup* grid = _scrollView._useGridLayoutGroup ? _scrollView._gridLayoutGroup.Get() : nullptr) {
    const int line = alongX ? grid->VerticalElements : grid->HorizontalElements;
    // Rounds up to a multiple of the line: with three elements per line a buffer of 4 becomes (4 +
    // 2) / 3 * 3 = 6, and one of 3 stays 3.
    if (line > 1 && b > 0) b = (b + line - 1) / line * line;
  }
  const auto corners = [&](int index) {
    const platform::RectTransform* rect =
        children[static_cast<std::size_t>(index)]->gameObject().GetComponent<platform::RectTransform>();
    return rect != nullptr ? rect->GetWorldCorners() : std::array<Vector3, 4>{};
  };
  {
    // With a buffer of 2 this looks at child 1: if its top lies below the viewport's top, fewer
    // than two elements are hidden above and more are wanted. The clamp keeps the index valid for
    // a zero buffer or few children.
    const Vector3 topLeft = corners(std::clamp(std::min(n - 1, b - 1), 0, n - 1))[1];
    AddToStart = alongX ? topLeft.x > start : topLeft.y < start;
  }
  {
    const Vector3 bottomRight = corners(std::clamp(std::max(0, n - b + 1), 0, n - 1))[3];
    AddToEnd = alongX ? bottomRight.x < end : bottomRight.y > end;
  }
  // With a buffer of 2, child 2 reaching the top edge means children 0 and 1 lie beyond it, so one
  // can go. Child 2 then becomes child 1 and no longer asks for an addition, so the two tests do
  // not undo each other. With too few children the flag stays false.
  if (b >= 0 && b < n) {
    const Vector3 topLeft = corners(b)[1];
    RemoveFromStart = alongX ? topLeft.x <= start : topLeft.y >= start;
  }
  // The counterpart at the other end: ten children and a buffer of 2 test child 7, behind which
  // children 8 and 9 lie outside.
  if (n - b - 1 >= 0 && n - b - 1 < n) {
    const Vector3 bottomRight = corners(n - b - 1)[3];
    RemoveFromEnd = alongX ? bottomRight.x >= end : bottomRight.y <= end;
  }
}

bool QVScrollView::ScrollBounds::ContentExceedsViewport() const {
  const platform::RectTransform* view = _scrollView.viewRect();
  const platform::RectTransform* holder = _scrollView.content.Get();
  // Without a viewport or content the answer is false, so the loops in Rebuild run on until the
  // cursor has no more items.
  if (view == nullptr || holder == nullptr) return false;
  const std::array<Vector3, 4> v = view->GetWorldCorners();
  const std::array<Vector3, 4> c = holder->GetWorldCorners();
  if (_scrollView.BufferAxis == Axis::Horizontal) return std::abs(c[3].x - c[1].x) > std::abs(v[3].x - v[1].x);
  return std::abs(c[1].y - c[3].y) > std::abs(v[1].y - v[3].y);
}

void QVScrollView::UpdateCursor() {
  // Cleared before the work, because each step below sets the cursor flag again when it changes
  // something. The update thus repeats frame after frame until a run changes nothing.
  _isCursorDirty = false;
  _isPositionDirty = false;
  _bounds->CalculateNeededBounds();
  Cursor<Item>& cursor = *_cursor;
  int lineStep = 1;
  int atStart = 1;
  int atEnd = 1;
  const QVGridLayoutGroup* grid = _useGridLayoutGroup ? _gridLayoutGroup.Get() : nullptr;
  if (grid != nullptr) {
    const auto cross =
        BufferAxis == Axis::Vertical ? QVGridLayoutGroup::Axis::Vertical : QVGridLayoutGroup::Axis::Horizontal;
    _elementsAtStart = grid->GetNumberOfElementsAtStart(cross);
    _elementsAtEnd = grid->GetNumberOfElementsAtEnd(cross);
    // A line lies across the scroll direction, so a vertical list counts the horizontal elements.
    // Removal uses separate counts for the two ends, where a line may be partly filled.
    lineStep = BufferAxis == Axis::Vertical ? grid->HorizontalElements : grid->VerticalElements;
    atStart = _elementsAtStart;
    atEnd = _elementsAtEnd;
  }
  // A line never holds more elements than there are items, and each loop ends at the first step
  // that cannot be taken.
  const int bound = std::max(1, cursor.Count());
  // Seven columns with three items give a step of 3, and a zero from the grid becomes 1.
  lineStep = std::clamp(lineStep, 1, bound);
  atStart = std::clamp(atStart, 1, bound);
  atEnd = std::clamp(atEnd, 1, bound);

  // The bounds were measured once above and are not taken again between the four blocks. In each
  // loop the count is tested first, so the cursor does not step beyond the line.
  if (_bounds->AddToEnd) {
    for (int i = 0; i < lineStep && cursor.IncrementEnd(); ++i) {
      _isCursorDirty = true;
      AddElementToEnd(*cursor.End);
    }
  }
  if (_bounds->AddToStart) {
    for (int i = 0; i < lineStep && cursor.DecrementStart(); ++i) {
      _isCursorDirty = true;
      AddElementToStart(*cursor.Start, i == 0);
    }
  }
  // The cursor steps back and then the element at the same end is dropped. This pairing keeps the
  // front of _visibleElements on the cursor's Start and the back on its End.
  if (_bounds->RemoveFromEnd) {
    for (int i = 0; i < atEnd && cursor.DecrementEnd(); ++i) {
      _isCursorDirty = true;
      RemoveEndElement();
    }
  }
  if (_bounds->RemoveFromStart) {
    for (int i = 0; i < atStart && cursor.IncrementStart(); ++i) {
      _isCursorDirty = true;
      RemoveStartElement(i == 0);
    }
  }
  // If the window lost its elements but the cursor still has a start, that one item is shown
  // again, and later updates grow the window from it.
  if (cursor.AllVisibleElementsRemoved) {
    cursor.AllVisibleElementsRemoved = false;
    if (!cursor.IsNone(cursor.Start)) {
      _isCursorDirty = true;
      AddElementToEnd(*cursor.Start);
    }
  }
  if (!cursor.UpdatedElements.empty()) {
    _isCursorDirty = true;
    // Copied before the pop, which destroys the queue's entry. One update is handled per run; an
    // item not on screen needs nothing, as it is bound when an element is made for it.
    const Item item = cursor.UpdatedElements.front();
    cursor.UpdatedElements.pop_front();
    if (const auto at = FindVisible(item); at != _visibleElements.end()) at->Get()->SetData(item);
  }
  if (!cursor.RemovedElements.empty()) {
    _isCursorDirty = true;
    const Item item = cursor.RemovedElements.front();
    cursor.RemovedElements.pop_front();
    if (const auto at = FindVisible(item); at != _visibleElements.end()) {
      // The element goes back to the pool before its list node, which holds the handle, is erased.
      if (QVScrollViewElement* element = at->Get()) ReturnElementToPool(*element);
      _visibleElements.erase(at);
    }
  }
  // Redraw pairs elements and items by position, so it waits until both queues are empty; a
  // removal still pending would shift the pairs against each other.
  if (cursor.UpdatedElements.empty() && cursor.RemovedElements.empty() && _queuedRedraw) {
    Redraw();
    _queuedRedraw = false;
  }
}

void QVScrollView::HandleLateUpdate() {
  if (!m_IsInitialized) return;
  if (_isPositionDirty || _isCursorDirty) UpdateCursor();
  // A rebuild counts as finished at the first frame whose cursor update changed nothing. Until
  // then inertia stays off, so the refill does not set the content moving.
  if (!_isCursorDirty && _isRebuilding) {
    _isRebuilding = false;
    inertia = true;
  }
  if (_queuedLerpToStart) {
    // Reset before the call, because LerpToStart sets it again if the object is inactive.
    _queuedLerpToStart = false;
    LerpToStart(1.0f);
  }
  if (_queuedLerpToEnd) {
    _queuedLerpToEnd = false;
    LerpToEnd(1.0f);
  }
}

// A normalized position of 0 is the left edge on the horizontal axis, but the bottom on the
// vertical one, so a vertical list starts at 1.
void QVScrollView::SetStartPosition() {
  if (BufferAxis == Axis::Horizontal) {
    SetNormalizedPosition(0.0f, 0);
  } else {
    SetNormalizedPosition(1.0f, 1);
  }
}

void QVScrollView::SetEndPosition() {
  if (BufferAxis == Axis::Horizontal) {
    SetNormalizedPosition(1.0f, 0);
  } else {
    SetNormalizedPosition(0.0f, 1);
  }
}

void QVScrollView::Rebuild() {
  // Read by HandleLateUpdate, which gives inertia back later. That also covers the early return
  // for a list without items.
  _isRebuilding = true;
  m_Velocity = {};
  inertia = false;
  ReturnAllElementsToPool();
  if (!gameObject().activeInHierarchy())
    Log().Error(
        "Rebuild is running while the scroll view's object is inactive: visibility calculations will be wrong and may "
        "spawn too many or too few elements. Activate the object before calling Clear, Rebuild, JumpToStart, "
        "JumpToEnd, "
        "GoToElement and the like");
  SetStartPosition();
  Cursor<Item>& cursor = *_cursor;
  if (cursor.Count() == 0 || cursor.IsNone(cursor.Start)) return;
  // The first element shows Start and the loop goes on from End, so this relies on the window
  // having been narrowed to a single item before the call.
  AddElementToEnd(*cursor.Start);
  // Fill the viewport at once: the canvases are laid out after each addition so that each test
  // sees the content's new size.
  while (cursor.IncrementEnd()) {
    AddElementToEnd(*cursor.End);
    ForceCanvasUpdate(engine());
    if (_bounds->ContentExceedsViewport()) break;
  }
  // Also runs when the first loop has filled the viewport, and then adds one element ahead. After
  // a jump to the last item the first loop adds nothing and this one fills the view backwards.
  while (cursor.DecrementStart()) {
    AddElementToStart(*cursor.Start, true);
    ForceCanvasUpdate(engine());
    if (_bounds->ContentExceedsViewport()) break;
  }
  _isCursorDirty = true;
}

void QVScrollView::Redraw() {
  inertia = false;
  Cursor<Item>& cursor = *_cursor;
  // Only a delegate can name a different template for an item; with a single template the elements
  // fit as they are and just get new data below.
  if (_iggScrollViewDelegate != nullptr && !cursor.WindowEmpty()) {
    // The old elements leave the list by their nodes after the walk: a pooled one may already be
    // showing another item again by then.
    std::vector<std::list<platform::Handle<QVScrollViewElement>>::iterator> replaced;
    auto node = cursor.Start;
    for (auto at = _visibleElements.begin(); at != _visibleElements.end() && !cursor.IsNone(node); ++at, ++node) {
      QVScrollViewElement* element = at->Get();
      const std::string name = TemplateFor(*node);
      const auto known = m_templateClasses.find(name);
      const bool sameClass = element == nullptr ||
                             (known != m_templateClasses.end() && std::type_index(typeid(*element)) == known->second);
      if (!sameClass) {
        // A new element for the item just after the old one, which goes back to the pool.
        QVScrollViewElement* fresh = GetNewElement(*node);
        // If no replacement can be made, the old element stays in its place and is bound to the
        // item by the second walk.
        if (fresh == nullptr) {
          Log().Error("BxScrollView.AddElementAfterPosition: Null element");
        } else {
          fresh->transform().SetSiblingIndex(element->transform().GetSiblingIndex() + 1);
          fresh->SetData(*node);
          const auto inserted = _visibleElements.emplace(std::next(at), fresh);
          ActivateElement(*fresh);
          // Pooled only now, since its sibling index was needed to place the new element. Its list
          // node stays until the walk is over.
          ReturnElementToPool(*element);
          replaced.push_back(at);
          at = inserted;  // both walks skip past the pair
        }
      }
      if (node == cursor.End) break;
    }
    // List iterators remain valid through insertions and through the erasure of other nodes, so
    // the collected ones can still be used here.
    for (const auto& gone : replaced) _visibleElements.erase(gone);
  }
  // The second walk binds each element to the item at the same position, which carries a new sort
  // order to the screen. It stops at whichever runs out first, the elements or the window.
  auto node = cursor.Start;
  for (auto at = _visibleElements.begin(); at != _visibleElements.end() && !cursor.IsNone(node); ++at) {
    if (QVScrollViewElement* element = at->Get()) element->SetData(*node);
    if (node == cursor.End) break;
    ++node;
  }
  // Newly bound items may have other sizes, so the window's bounds are checked again in the next
  // frame.
  _isCursorDirty = true;
  inertia = true;
}

void QVScrollView::DrawCursorState() {
  m_Velocity = {};
  inertia = false;
  ReturnAllElementsToPool();
  ForceCanvasUpdate(engine());
  Cursor<Item>& cursor = *_cursor;
  // The window is drawn whole, without testing whether the viewport is full; the update in the
  // next frame trims or extends it.
  if (!cursor.WindowEmpty()) {
    for (auto node = cursor.Start;; ++node) {
      AddElementToEnd(*node);
      // End itself is drawn before the loop leaves. The second condition stops at the last item of
      // the list.
      if (node == cursor.End || std::next(node) == cursor.None()) break;
    }
  }
  inertia = true;
  _isCursorDirty = true;
}

void QVScrollView::JumpToStart() {
  if (!m_IsInitialized || _cursor->Count() == 0) return;
  _cursor->ShiftCursorPosition(_cursor->FirstElement());
  _isCursorDirty = true;
  // Set again after the shift, since the content may have grown at either end while the window was
  // refilled.
  SetStartPosition();
  CheckAutoLockingAndCentering();
}

void QVScrollView::JumpToEnd() {
  if (!m_IsInitialized || _cursor->Count() == 0) return;
  _cursor->ShiftCursorPosition(_cursor->LastElement());
  _isCursorDirty = true;
  // Has to follow the shift, because Rebuild, which runs on a shifted cursor, puts the view at its
  // start position.
  SetEndPosition();
  CheckAutoLockingAndCentering();
}

void QVScrollView::StopLerp() {
  if (_lerpCoroutine) StopRoutine(_lerpCoroutine);
  _lerpCoroutine = {};
}

void QVScrollView::GoToElement(const Item& item, float duration) {
  if (!RequireInitialized("Trying to go to an element before initialization")) return;
  StopMovement();
  StopLerp();
  // Animation needs a positive duration, an active object and an element already showing the item.
  // In other cases the cursor is shifted to the item and the window is rebuilt there.
  if (duration > 0.0f && gameObject().activeInHierarchy()) {
    const auto at = FindVisible(item);
    if (at != _visibleElements.end()) {
      _lerpCoroutine = StartRoutine(LerpToElement(*at, duration));
      return;
    }
  }
  if (_cursor->ShiftCursorPosition(item)) _isCursorDirty = true;
}

void QVScrollView::LerpToStart(float duration) {
  StopLerp();
  if (gameObject().activeInHierarchy()) {
    _lerpCoroutine = StartRoutine(LerpNormalizedPosition(BufferAxis == Axis::Horizontal ? 0.0f : 1.0f, duration));
  } else {
    // Routines are started only on an active object, so the request waits for HandleLateUpdate,
    // which plays it with a duration of 1 instead of the one given here.
    _queuedLerpToStart = true;
  }
}

void QVScrollView::LerpToEnd(float duration) {
  StopLerp();
  if (gameObject().activeInHierarchy()) {
    _lerpCoroutine = StartRoutine(LerpNormalizedPosition(BufferAxis == Axis::Horizontal ? 1.0f : 0.0f, duration));
  } else {
    _queuedLerpToEnd = true;
  }
}

platform::Routine QVScrollView::LerpToElement(platform::Handle<QVScrollViewElement> element, float duration) {
  float elapsed = 0.0f;
  platform::RectTransform* holder = content.Get();
  if (holder == nullptr) co_return;
  // Deliberately different from the current position, so the first pass finds a mismatch and
  // computes the target.
  Vector2 last = holder->anchoredPosition() + Vector2{1.0f, 1.0f};
  Vector2 target;
  while (elapsed < duration && !m_Dragging) {
    // Both handles are read again on every pass, because the element or the content may be
    // destroyed while the routine waits for the next frame.
    QVScrollViewElement* shown = element.Get();
    holder = content.Get();
    if (shown == nullptr || holder == nullptr) break;
    const Vector2 anchored = holder->anchoredPosition();
    // Re-aimed whenever something else moved the content since the last step.
    if (!(anchored == last)) target = anchored - CalculateOffsetFromViewportStart(*shown);
    // The fraction applies to the distance still left, not to the whole way: with 100 left and
    // half the duration gone, this step covers 50. The first step has a fraction of 0 and moves
    // nothing.
    SetContentAnchoredPosition(anchored + (target - anchored) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    last = holder->anchoredPosition();
    elapsed += engine().clock().deltaTime();
    co_await platform::NextFrame{};
  }
  _lerpCoroutine = {};
}

platform::Routine QVScrollView::LerpNormalizedPosition(float target, float duration) {
  float elapsed = 0.0f;
  const int axis = BufferAxis == Axis::Horizontal ? 0 : 1;
  while (elapsed < duration && !m_Dragging) {
    // Read afresh on every step, so a content size changed by recycling is taken into account. As
    // above, a drag ends the movement.
    const float p = axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    SetNormalizedPosition(p + (target - p) * std::clamp(elapsed / duration, 0.0f, 1.0f), axis);
    elapsed += engine().clock().deltaTime();
    co_await platform::NextFrame{};
  }
  _lerpCoroutine = {};
}

std::optional<QVScrollPosition> QVScrollView::SaveScrollPosition() {
  if (!m_IsInitialized || _cursor->Count() == 0 || _cursor->WindowEmpty()) return std::nullopt;
  QVScrollPosition position;
  // The position alone is not enough, as it is relative to the elements currently in the window,
  // so the items at both ends are saved with it.
  position.StartElement = *_cursor->Start;
  position.EndElement = *_cursor->End;
  position.Position = BufferAxis == Axis::Horizontal ? horizontalNormalizedPosition() : verticalNormalizedPosition();
  return position;
}

bool QVScrollView::LoadScrollPosition(const std::optional<QVScrollPosition>& position, SetPosition setPosition) {
  if (!m_IsInitialized || !_cursor || _cursor->Count() == 0 || !position) return false;
  if (!position->StartElement || !position->EndElement) return false;
  // If the cursor does not accept the two items, the method returns before anything on the screen
  // is touched.
  if (!_cursor->SetCursorPosition(position->StartElement, position->EndElement)) return false;
  // The saved window has to be drawn before the position is set, because a normalized position
  // refers to the size of the content present.
  DrawCursorState();
  if (setPosition == SetPosition::Yes)
    SetNormalizedPosition(position->Position, BufferAxis == Axis::Horizontal ? 0 : 1);
  return true;
}

}  // namespace ashvale
