/*
 * Builds and runs a book screen that draws from its controller's view data. The template builder
 * lays out the widgets, Awake gives the scroll views their element templates, and the first
 * showing makes the controller, which hands its data over through SetData. From then on the data's
 * events drive the refresh methods, each redrawing one part from the current state. The data is
 * held by a plain pointer the screen does not own, so the listeners come off before the data is
 * replaced or the controller destroyed.
 */
#include "features/dragonbook/ModalDragonBook_UGUI.h"

#include <utility>

#include "core/TextFormat.h"
#include "features/dragonbook/DragonBookController_UGUI.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/dragonbook/ModalDragonBook_UGUI_Elements.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/scroll/QVGridLayoutGroup.h"

namespace ashvale {
namespace {

using Handler = EventHandlerList<>::Handler;

}  // namespace

ModalDragonBook_UGUI::ModalDragonBook_UGUI(Widgets widgets, PlayedBoard board)
    : m_widgets(std::move(widgets)), m_board(std::move(board)) {}

ModalDragonBook_UGUI::~ModalDragonBook_UGUI() = default;

void ModalDragonBook_UGUI::RegisterTemplate(platform::Engine& engine, PlayedBoard board) {
  ModalDragonBook_UGUI_Tab::RegisterTemplate(engine);
  ModalDragonBook_UGUI_Item::RegisterTemplate(engine);
  engine.RegisterTemplate(PREFAB_NAME, [&engine, board = std::move(board)](platform::GameObject& root) {
    // An engine-UI screen on the dialogs' canvas (the popup queue parents it under the engine-UI
    // dialog root): the tabs in a row along the top, the cards in a grid of three columns below them.
    root.AddComponent<platform::RectTransform>()->Stretch();
    const auto child = [&](const char* name) { return engine.CreateGameObject(name, &root.transform()); };
    // Anchors are fractions of the root, and the sides are drawn in by 40: under a root 1000 wide
    // an area anchored from 0 to 1 runs from 40 to 960.
    const auto area = [&](const char* name, platform::Vector2 anchorMin, platform::Vector2 anchorMax) {
      platform::GameObject* object = child(name);
      auto* rect = object->AddComponent<platform::RectTransform>();
      rect->SetAnchors(anchorMin, anchorMax);
      rect->SetOffsets({40.0f, 0.0f}, {-40.0f, 0.0f});
      return object;
    };
    // A scroll view's content: grown by its layout to what its elements need, from the start edge.
    const auto contentOf = [&](platform::GameObject& view, bool alongX) {
      platform::GameObject* holder = engine.CreateGameObject("Content", &view.transform());
      auto* rect = holder->AddComponent<platform::RectTransform>();
      // Along x the content is pinned to the left edge at full height, otherwise to the top edge
      // at full width. The pivot lies on that same edge, so growth goes right or down and the
      // first element stays in place.
      rect->SetAnchors(alongX ? platform::Vector2{0.0f, 0.0f} : platform::Vector2{0.0f, 1.0f},
                       {alongX ? 0.0f : 1.0f, 1.0f});
      rect->SetPivot(alongX ? platform::Vector2{0.0f, 0.5f} : platform::Vector2{0.5f, 1.0f});
      rect->SetSizeDelta({0.0f, 0.0f});
      auto* fitter = holder->AddComponent<platform::ContentSizeFitter>();
      (alongX ? fitter->horizontalFit : fitter->verticalFit) = platform::ContentSizeFitter::FitMode::PreferredSize;
      return rect;
    };
    Widgets w;
    w.stripSprite = child("stripSprite")->AddComponent<platform::SpriteRenderer>();
    // In a root 1000 high the tabs take 800 to 900 and the cards 150 to 780, which leaves a gap of
    // 20 between them.
    platform::GameObject* tabs = area("tabQVScrollView", {0.0f, 0.8f}, {1.0f, 0.9f});
    platform::RectTransform* tabContent = contentOf(*tabs, true);
    auto* row = tabContent->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
    row->spacing = 10.0f;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    // The strip takes the pointer anywhere on it (a clear image) to drag its tabs; it keeps one tab
    // beyond each edge.
    tabs->AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* tabView = tabs->AddComponent<QVScrollView>();
    tabView->content = tabContent;
    tabView->BufferElements = 1;
    tabView->horizontal = true;
    tabView->vertical = false;
    tabView->BufferAxis = QVScrollView::Axis::Horizontal;
    w.tabQVScrollView = tabView;
    platform::GameObject* cards = area("itemQVScrollView", {0.0f, 0.15f}, {1.0f, 0.78f});
    platform::RectTransform* cardContent = contentOf(*cards, false);
    auto* grid = cardContent->gameObject().AddComponent<QVGridLayoutGroup>();
    grid->SetConstraint(QVGridLayoutGroup::Constraint::FixedColumnCount);
    // Three cells of 300 with two gaps of 20 make 940 across. RefreshItems reads this count back
    // to place the cards, so the number of columns is set only here.
    grid->SetConstraintCount(3);
    grid->SetCellSize({300.0f, 360.0f});
    grid->SetSpacing({20.0f, 20.0f});
    auto* cardView = cards->AddComponent<QVScrollView>();
    cardView->content = cardContent;
    cardView->_useGridLayoutGroup = true;
    cardView->_gridLayoutGroup = grid;
    w.itemQVScrollView = cardView;
    w.discoveriesLabel = child("discoveriesLabel")->AddComponent<platform::TextLabel>();
    w.dragonPowerLabel = child("dragonPowerLabel")->AddComponent<platform::TextLabel>();
    root.AddComponent<ModalDragonBook_UGUI>(std::move(w), board);
  });
}

std::shared_ptr<ModalDialogDefinition> ModalDragonBook_UGUI::GetDialogDefinition() {
  std::shared_ptr<ModalDialogDefinition> definition = ModalDialogDefinition::Create(PREFAB_NAME);
  definition->SetPersist(true).SetExternalTapClose(false);
  return definition;
}

void ModalDragonBook_UGUI::Awake() {
  UGUI_ModalDialog::Awake();
  // Premium and Event share the gold strip; a rarity without an entry, such as NONE, gets its
  // sprite name from DragonBookRules in OnActiveTabChanged.
  stripSpriteRarity = {{RarityID::Common, "DragonBookTabBronzeEdge"},
                       {RarityID::Rare, "DragonBookTabSilverEdge"},
                       {RarityID::Premium, "DragonBookTabGoldEdge"},
                       {RarityID::Event, "DragonBookTabGoldEdge"}};
  if (QVScrollView* tabs = m_widgets.tabQVScrollView.Get()) tabs->Initialize(ModalDragonBook_UGUI_Tab::kTemplateName);
  if (QVScrollView* items = m_widgets.itemQVScrollView.Get())
    items->Initialize(ModalDragonBook_UGUI_Item::kTemplateName);
}

void ModalDragonBook_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // The dialog persists, so this can run again on the same object: the controller and its data are
  // then kept, and only Show is repeated. If the callback runs inside the controller's
  // constructor, _controller is still null, so SetData must not use it.
  if (!_controller) _controller = std::make_unique<DragonBookController_UGUI>(
        m_board, this, [this](ModalDragonBook_UGUIData* data) { SetData(data); });
  _controller->Show();
}

void ModalDragonBook_UGUI::SetData(ModalDragonBook_UGUIData* data) {
  // The old listeners come off first, because RemoveListeners works on the current pointer and
  // could not reach the old data once that is replaced. Only the statistics are drawn here; the
  // strip, tabs and cards wait for their events.
  RemoveListeners();
  _modalDragonBookUGUIData = data;
  AddListeners();
  RefreshStats();
}

void ModalDragonBook_UGUI::AddListeners() {
  if (_modalDragonBookUGUIData == nullptr) return;
  _modalDragonBookUGUIData->ActiveTabChanged.Add(Handler::Bind<&ModalDragonBook_UGUI::OnActiveTabChanged>(this));
  _modalDragonBookUGUIData->TabsChanged.Add(Handler::Bind<&ModalDragonBook_UGUI::RefreshTabs>(this));
  _modalDragonBookUGUIData->ItemsChanged.Add(Handler::Bind<&ModalDragonBook_UGUI::RefreshItems>(this));
  _modalDragonBookUGUIData->StatsChanged.Add(Handler::Bind<&ModalDragonBook_UGUI::RefreshStats>(this));
}

// Handlers are built anew, so each must match its partner in AddListeners in event, method and
// object.
void ModalDragonBook_UGUI::RemoveListeners() {
  if (_modalDragonBookUGUIData == nullptr) return;
  _modalDragonBookUGUIData->ActiveTabChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI::OnActiveTabChanged>(this));
  _modalDragonBookUGUIData->TabsChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI::RefreshTabs>(this));
  _modalDragonBookUGUIData->ItemsChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI::RefreshItems>(this));
  _modalDragonBookUGUIData->StatsChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI::RefreshStats>(this));
}

// The numbers are asked of the data at each call; StatsChanged carries none.
void ModalDragonBook_UGUI::RefreshStats() {
  if (_modalDragonBookUGUIData == nullptr) return;
  if (platform::TextLabel* power = m_widgets.dragonPowerLabel.Get())
    power->SetText(TextFormat::Format(
        "{0}: {1}", {ScriptLocalization::Get("Script/TotalDragonPower"), _modalDragonBookUGUIData->DragonPower()}));
  if (platform::TextLabel* discoveries = m_widgets.discoveriesLabel.Get())
    discoveries->SetText(TextFormat::Format("{0}: {1}", {ScriptLocalization::Get("Script/DragonBook_Discoveries"),
                                                         _modalDragonBookUGUIData->Numberdiscovered()}));
}

void ModalDragonBook_UGUI::OnActiveTabChanged() {
  if (_modalDragonBookUGUIData == nullptr) return;
  const auto found = stripSpriteRarity.find(_modalDragonBookUGUIData->stripRarity);
  if (platform::SpriteRenderer* strip = m_widgets.stripSprite.Get())
    strip->SetSprite(found != stripSpriteRarity.end()
                         ? found->second
                         : DragonBookRules::GetStripSpriteName(_modalDragonBookUGUIData->stripRarity));
}

void ModalDragonBook_UGUI::RefreshTabs() {
  QVScrollView* view = m_widgets.tabQVScrollView.Get();
  if (view == nullptr || _modalDragonBookUGUIData == nullptr) return;
  // The event does not say what changed, so the view is emptied and refilled in list order, and
  // the scroll position goes back to the start.
  view->Clear();
  for (const auto& tab : _modalDragonBookUGUIData->tabs.pointers()) view->AddElement(tab);
  view->JumpToStart();
}

void ModalDragonBook_UGUI::RefreshItems() {
  QVScrollView* view = m_widgets.itemQVScrollView.Get();
  if (view == nullptr || _modalDragonBookUGUIData == nullptr) return;
  view->Clear();
  const QVGridLayoutGroup* grid = view->GridLayout();
  // The count is a divisor below and must be above zero. With 3 columns the card at index 4 lands
  // in row 1, column 1; without a grid the single column puts it in row 4, column 0.
  const int columns = grid != nullptr ? grid->constraintCount() : 1;
  int index = 0;
  for (const auto& item : _modalDragonBookUGUIData->items.pointers()) {
    // Row and column in the grid of fixed columns.
    item->SetRow(index / columns);
    item->SetColumn(index % columns);
    ++index;
    view->AddElement(item);
  }
  view->JumpToStart();
}

// Hiding leaves the controller and the listeners in place for the next showing; OnDestroy is what
// undoes them.
void ModalDragonBook_UGUI::OnClose() {
  Hide();
}

// Listeners go first, while the controller's data can still be reached; there is no controller
// when the dialog was never shown.
void ModalDragonBook_UGUI::OnDestroy() {
  RemoveListeners();
  if (_controller) _controller->Destroy();
  UGUI_ModalDialog::OnDestroy();
}

}  // namespace ashvale
