/*
 * Builds the breed tab and the dragon card of the book screen as engine templates, then draws each
 * from the data bound to it. RegisterTemplate makes the child objects, collects handles to them in
 * Widgets and moves these into the component. Render casts the bound data into m_data and draws
 * it; OnActivate subscribes to that data's change events, so Render has to come first, and
 * OnDeactivate unsubscribes and unloads the icon. m_listenedTo remembers which data holds the
 * handlers, since m_data may have been replaced by then. Taps go the other way, through callbacks
 * stored in the data.
 */
#include "features/dragonbook/ModalDragonBook_UGUI_Elements.h"

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/dragonbook/DragonBookRules.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using State = ModalDragonBook_UGUI_TabData::State;
using Handler = EventHandlerList<>::Handler;

// A handle whose Get gives null is skipped, so the setters below need no check of their own for a
// missing widget.
void Show(const platform::Handle<platform::GameObject>& object, bool on) {
  if (platform::GameObject* widget = object.Get()) widget->SetActive(on);
}

// Switches the whole game object that carries the component, so whatever else sits on that object
// goes with it.
template <class T>
void ShowComponent(const platform::Handle<T>& component, bool on) {
  if (T* widget = component.Get()) widget->gameObject().SetActive(on);
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

// Creates the named children of one template root. It only borrows the engine and the root, so it
// must not outlive the call that builds the template.
struct Builder {
  platform::Engine& engine;
  platform::GameObject& root;
  platform::Handle<platform::GameObject> Object(const char* name, bool active = true) const {
    platform::GameObject* object = engine.CreateGameObject(name, &root.transform());
    object->SetActive(active);
    return object;
  }
  platform::Handle<platform::TextLabel> Label(const char* name) const {
    return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
  }
  platform::Handle<platform::SpriteRenderer> Sprite(const char* name) const {
    return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::SpriteRenderer>();
  }
  platform::Handle<Component_UGUI_DrawnObjectIcon> Icon() const {
    platform::GameObject* holder = engine.CreateGameObject("Icon", &root.transform());
    // Hidden until a load turns it on: LoadIcon does so for a tab, OnDataChanged for a card.
    holder->SetActive(false);
    holder->AddComponent<platform::RectTransform>();
    return holder->AddComponent<Component_UGUI_DrawnObjectIcon>();
  }
};

// An element's own rect and the layout element its scroll view reads its size from.
void SizeElement(platform::GameObject& root, platform::Vector2 size) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta(size);
  auto* layout = root.AddComponent<platform::LayoutElement>();
  // Minimum and preferred size get the same value, so a layout group has no range between them in
  // which to shrink the element.
  layout->minWidth = layout->preferredWidth = size.x;
  layout->minHeight = layout->preferredHeight = size.y;
}

// Handed to the card's icon as its scale option, so the scale follows the definition passed in and
// not the item data.
float ScaleOfDefinition(const MatchObjectDefinition& definition) {
  return ModalDragonBook_UGUI_Item::GetDragonScaleBasedOnLevel(definition.VisibleLevel);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tab

void ModalDragonBook_UGUI_Tab::RegisterTemplate(platform::Engine& engine) {
  // The lambda keeps a reference to the engine, so the engine has to live as long as this template
  // can be built.
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    const Builder b{engine, root};
    Widgets w;
    w.activeContainer = b.Object("activeContainer");
    w.inactiveContainer = b.Object("inactiveContainer");
    w.undiscoveredContainer = b.Object("undiscoveredContainer");
    w.newBadge = b.Object("newBadge");
    w.eventBadge = b.Object("eventBadge");
    w.dpContainer = b.Object("dpContainer");
    w.mergeIndicator = b.Object("mergeIndicator");
    w.border = b.Sprite("border");
    w.background = b.Sprite("background");
    w.icon = b.Icon();
    w.breedNameActive = b.Label("breedNameActive");
    w.breedNameInactive = b.Label("breedNameInactive");
    w.dpAmount = b.Label("dpAmount");
    w.itemCount = b.Label("itemCount");
    w.button = b.Object("button");
    SizeElement(root, {400.0f, 180.0f});
    // Comes last because w is moved away here: a handle set afterwards would not reach the
    // component.
    root.AddComponent<ModalDragonBook_UGUI_Tab>(std::move(w));
  });
}

// With no data, or data of another type, the cast gives null: the two badges and the merge
// indicator are then hidden, while the other setters leave their widgets as they were.
void ModalDragonBook_UGUI_Tab::Render() {
  m_data = std::dynamic_pointer_cast<ModalDragonBook_UGUI_TabData>(Data());
  SetNewBadge();
  SetEventBadge();
  SetBorder();
  SetBreed();
  SetItemCount();
  SetDragonPower();
  // May already load the icon. The SetIcon call that follows then changes nothing, because
  // LoadIcon returns early for a prefab that is already drawn.
  SetState();
  SetIcon();
  SetIsMergeable();
}

void ModalDragonBook_UGUI_Tab::OnActivate() {
  // Clears the earlier subscription first, so activating twice in a row does not register the
  // handlers twice.
  RemoveAllListeners();
  if (!m_data) return;
  // Render can replace m_data later without touching the subscriptions, so the data that received
  // the handlers is held separately until they are removed.
  m_listenedTo = m_data;
  m_data->StateChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetState>(this));
  m_data->NewBadgeChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetNewBadge>(this));
  m_data->IsEventChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetEventBadge>(this));
  m_data->RarityIDChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetBorder>(this));
  m_data->BreedChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetBreed>(this));
  m_data->ItemCountChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetItemCount>(this));
  m_data->DragonPowerChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetDragonPower>(this));
  m_data->IconNameChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetIcon>(this));
  m_data->IsMergeableChanged.Add(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetIsMergeable>(this));
}

void ModalDragonBook_UGUI_Tab::OnDeactivate() {
  // Goes before the unload: with the handlers gone, a change to the data can no longer load the
  // icon again.
  RemoveAllListeners();
  UnloadIcon();
}

// Mirrors OnActivate entry by entry: a handler added there but not removed here would stay in the
// data with a pointer to this tab. Remove gets a newly bound handler, so the match rests on method
// and object.
void ModalDragonBook_UGUI_Tab::RemoveAllListeners() {
  if (!m_listenedTo) return;
  ModalDragonBook_UGUI_TabData& data = *m_listenedTo;
  data.StateChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetState>(this));
  data.NewBadgeChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetNewBadge>(this));
  data.IsEventChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetEventBadge>(this));
  data.RarityIDChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetBorder>(this));
  data.BreedChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetBreed>(this));
  data.ItemCountChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetItemCount>(this));
  data.DragonPowerChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetDragonPower>(this));
  data.IconNameChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetIcon>(this));
  data.IsMergeableChanged.Remove(Handler::Bind<&ModalDragonBook_UGUI_Tab::SetIsMergeable>(this));
  // Makes a second call return at the top, so destruction after deactivation has nothing left to
  // remove.
  m_listenedTo.reset();
}

// A tap counts only while the button object is on, and SetState turns that off for an undiscovered
// tab.
void ModalDragonBook_UGUI_Tab::OnTap() {
  platform::GameObject* button = m_widgets.button.Get();
  if (!m_data || !m_data->TapCallback || button == nullptr || !button->activeSelf()) return;
  // The data is held: the call may replace the tabs.
  const std::shared_ptr<ModalDragonBook_UGUI_TabData> data = m_data;
  // The local copy also keeps TapCallback itself alive while it runs, because the function is
  // stored in that data.
  data->TapCallback(*data);
}

// These three pass false when no data is bound, so a reused tab shows no badge left from earlier
// data.
void ModalDragonBook_UGUI_Tab::SetNewBadge() { Show(m_widgets.newBadge, m_data && m_data->newBadge); }
void ModalDragonBook_UGUI_Tab::SetEventBadge() { Show(m_widgets.eventBadge, m_data && m_data->eventBadge); }
void ModalDragonBook_UGUI_Tab::SetIsMergeable() { Show(m_widgets.mergeIndicator, m_data && m_data->mergeIndicator); }

// Border and background share one sprite, chosen by rarity alone.
void ModalDragonBook_UGUI_Tab::SetBorder() {
  if (!m_data) return;
  const std::string sprite = DragonBookRules::GetBorderSpriteName(m_data->rarity);
  if (auto* border = m_widgets.border.Get()) border->SetSprite(sprite);
  if (auto* background = m_widgets.background.Get()) background->SetSprite(sprite);
}

// Both name labels are kept filled, so a change of state only has to switch objects on or off.
void ModalDragonBook_UGUI_Tab::SetBreed() {
  if (!m_data) return;
  for (const auto* label : {&m_widgets.breedNameActive, &m_widgets.breedNameInactive}) {
    if (platform::TextLabel* widget = label->Get()) {
      widget->SetText(m_data->breedName);
      widget->SetColor(m_data->breedTextColor);
    }
  }
}

void ModalDragonBook_UGUI_Tab::SetItemCount() {
  // An item count of 12 reads "x12".
  if (m_data) SetText(m_widgets.itemCount, "x" + std::to_string(m_data->itemCount));
}

void ModalDragonBook_UGUI_Tab::SetDragonPower() {
  if (m_data) SetText(m_widgets.dpAmount, std::to_string(m_data->dragonPower));
}

// Focused shows the active container, with the power in focusedDPColor and no item count.
// Unfocused shows the inactive container, unfocusedDPColor and the item count. Undiscovered shows
// its own container and turns off dpContainer, both names, the item count, the button and the
// icon.
void ModalDragonBook_UGUI_Tab::SetState() {
  if (!m_data) return;
  const State state = m_data->state;
  const bool discovered = state != State::Undiscovered;
  Show(m_widgets.activeContainer, state == State::Focused);
  Show(m_widgets.inactiveContainer, state == State::Unfocused);
  Show(m_widgets.undiscoveredContainer, state == State::Undiscovered);
  Show(m_widgets.dpContainer, discovered);
  if (platform::TextLabel* dp = m_widgets.dpAmount.Get())
    dp->SetColor(state == State::Focused ? focusedDPColor : unfocusedDPColor);
  ShowComponent(m_widgets.breedNameActive, discovered);
  ShowComponent(m_widgets.breedNameInactive, discovered);
  ShowComponent(m_widgets.itemCount, state == State::Unfocused);
  Show(m_widgets.button, discovered);
  // SetIcon skips the load while a tab is undiscovered, so the icon has to be fetched here once
  // the state changes.
  if (ShouldLoadIcon()) {
    LoadIcon(*m_data->icon);
  } else if (!discovered) {
    // Hidden but not unloaded, so the same drawing can be shown again if the tab becomes
    // discovered.
    ShowComponent(m_widgets.icon, false);
  }
}

// Guards the dereference of the icon name in both callers: it holds only when data is bound, the
// name is present and not empty, and the tab is discovered.
bool ModalDragonBook_UGUI_Tab::ShouldLoadIcon() const {
  return m_data && m_data->icon && !m_data->icon->empty() && m_data->state != State::Undiscovered;
}

void ModalDragonBook_UGUI_Tab::SetIcon() {
  if (ShouldLoadIcon()) LoadIcon(*m_data->icon);
}

void ModalDragonBook_UGUI_Tab::LoadIcon(const std::string& prefabName) {
  Component_UGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  if (icon == nullptr) return;
  // Has to precede the early return below, since an icon that is already drawn may have been
  // hidden by SetState.
  icon->gameObject().SetActive(true);
  // Drawn once per template: the state changes of a tab do not draw its icon again.
  if (icon->DrawnObjectInstance() && icon->CachedPrefab() == prefabName) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.removeShadows = false;
  icon->CreateLayeredObject(prefabName, options);
}

void ModalDragonBook_UGUI_Tab::UnloadIcon() {
  if (Component_UGUI_DrawnObjectIcon* icon = m_widgets.icon.Get()) icon->Unload();
}

// ---------------------------------------------------------------------------------------------
// Card

void ModalDragonBook_UGUI_Item::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    const Builder b{engine, root};
    Widgets w;
    w.frameGold = b.Object("frameGold");
    w.frameSilver = b.Object("frameSilver");
    w.nameLabel = b.Label("nameLabel");
    w.levelLabel = b.Label("levelLabel");
    w.dragonPowerLabel = b.Label("dragonPowerLabel");
    w.mergeButtonLabel = b.Label("mergeButtonLabel");
    w.levelContainer = b.Object("levelContainer");
    // The rename control at the card's top right corner, shown for a dragon.
    platform::GameObject& renameContainer =
        template_pieces::EngineChild(root, "renameContainer", 105.0f, 135.0f, 90.0f, 90.0f);
    // The card is 300 by 360, so its edges lie 150 and 180 from the centre. A 90-unit square
    // centred at (105, 135) reaches exactly there: 105 + 45 = 150 and 135 + 45 = 180.
    w.renameContainer = &renameContainer;
    w.dragonPowerContainer = b.Object("dragonPowerContainer");
    w.icon = b.Icon();
    w.infoButton = b.Object("infoButton");
    w.mergeButton = b.Object("mergeButton");
    platform::GameObject& renameButton =
        template_pieces::EngineChild(renameContainer, "renameButton", 0.0f, 0.0f, 90.0f, 90.0f);
    renameButton.AddComponent<platform::Image>();
    auto* renameClick = renameButton.AddComponent<platform::Button>();
    w.renameButton = &renameButton;
    w.onDragonMissionBadge = b.Object("onDragonMissionBadge");
    w.dragonAttributeViews =
        DragonAttributeViewSet::AddTo(*b.Object("dragonAttributeViews").Get(), AttributeBadgeToolkit::EngineUI);
    SizeElement(root, {300.0f, 360.0f});
    auto* item = root.AddComponent<ModalDragonBook_UGUI_Item>(std::move(w));
    // The handler is bound to the item, so it can be connected only after AddComponent has made
    // it.
    renameClick->onClick().AddListener(template_pieces::Bound<&ModalDragonBook_UGUI_Item::OnRename>(item));
  });
}

// The step indexes a table of four scales, so IconScaleStep has to stay within 0 to 3; step 2, for
// example, gives 0.8.
float ModalDragonBook_UGUI_Item::GetDragonScaleBasedOnLevel(std::int32_t visibleLevel) {
  constexpr float kScales[] = {k_LEVEL_1_SCALE, k_LEVEL_2_SCALE, k_LEVEL_3_SCALE, k_LEVEL_4_SCALE};
  return kScales[DragonBookRules::IconScaleStep(visibleLevel)];
}

// Data of another type casts to null, and OnDataChanged then returns without touching the card.
void ModalDragonBook_UGUI_Item::Render() {
  m_data = std::dynamic_pointer_cast<ModalDragonBook_UGUI_ItemData>(Data());
  OnDataChanged();
}

// The card listens to one event where the tab listens to nine, so a signalled change redraws the
// whole card.
void ModalDragonBook_UGUI_Item::OnActivate() {
  RemoveListeners();
  if (!m_data) return;
  m_listenedTo = m_data;
  m_data->DataDirtied.Add(Handler::Bind<&ModalDragonBook_UGUI_Item::OnDataChanged>(this));
}

void ModalDragonBook_UGUI_Item::OnDeactivate() {
  RemoveListeners();
  if (Component_UGUI_DrawnObjectIcon* icon = m_widgets.icon.Get()) icon->Unload();
}

// Works on m_listenedTo because Render may have replaced m_data since the handler was added.
void ModalDragonBook_UGUI_Item::RemoveListeners() {
  if (!m_listenedTo) return;
  m_listenedTo->DataDirtied.Remove(Handler::Bind<&ModalDragonBook_UGUI_Item::OnDataChanged>(this));
  m_listenedTo.reset();
}

// Runs from Render and again on DataDirtied, possibly for a card that showed another item before.
// Frames, labels and containers are therefore set outright on each run, off as well as on.
void ModalDragonBook_UGUI_Item::OnDataChanged() {
  if (!m_data) return;
  const ModalDragonBook_UGUI_ItemData& data = *m_data;
  // Rarity frame: silver for Rare, gold for Premium and Event.
  Show(m_widgets.frameSilver, data.rarity == RarityID::Rare);
  Show(m_widgets.frameGold, data.rarity == RarityID::Premium || data.rarity == RarityID::Event);
  if (!data.icon.empty()) {
    if (Component_UGUI_DrawnObjectIcon* icon = m_widgets.icon.Get()) {
      icon->gameObject().SetActive(true);
      Component_UGUI_DrawnObjectIcon::LayerOptions options;
      options.scale = ScaleOfDefinition;
      icon->CreateLayeredObject(data.icon, options);
    }
  }
  // The name the player gave is shown as typed.
  if (data.name.empty()) {
    // The placeholder is a localised text, while a given name takes the literal setter, so the two
    // calls are not interchangeable.
    UIUtils::SafeSetText(m_widgets.nameLabel, ScriptLocalization::Get(DragonBookRules::kNoNameTerm));
  } else {
    UIUtils::SafeSetLiteralText(m_widgets.nameLabel, data.name);
  }
  // The localised level text is a format pattern, and data.level fills its argument.
  SetText(m_widgets.levelLabel, TextFormat::Format(ScriptLocalization::Get(DragonBookRules::kLevelTerm), {data.level}));
  // value_or covers the absent cases: a missing power writes "0", and a missing merge text writes
  // an empty string.
  SetText(m_widgets.dragonPowerLabel, std::to_string(data.dragonPower.value_or(0)));
  SetText(m_widgets.mergeButtonLabel, data.mergeButton.value_or(std::string()));
  Show(m_widgets.renameContainer, data.renameControl);
  // levelText serves only as a flag here; the number on the label comes from data.level.
  Show(m_widgets.levelContainer, data.levelText.has_value());
  // The merge button and the dragon power share a place; the power's own flag decides in the end.
  Show(m_widgets.mergeButton, data.mergeButton.has_value());
  Show(m_widgets.dragonPowerContainer, !data.mergeButton.has_value());
  Show(m_widgets.dragonPowerContainer, data.dragonPower.has_value());
  Show(m_widgets.onDragonMissionBadge, data.missionBadge);
  if (DragonAttributeViewSet* attributes = m_widgets.dragonAttributeViews.Get())
    attributes->TryRenderDragonAttributes(&data.attributes);
}

// The local copy keeps the item data, and the callback stored in it, alive even if the call makes
// the card drop or replace m_data. OnMerge and OnRename rely on the same pattern.
void ModalDragonBook_UGUI_Item::OnInfo() {
  if (const std::shared_ptr<ModalDragonBook_UGUI_ItemData> data = m_data; data && data->InfoCallback)
    data->InfoCallback(*data);
}

// A card without data, or an item whose callback is not set, ignores the call.
void ModalDragonBook_UGUI_Item::OnMerge() {
  if (const std::shared_ptr<ModalDragonBook_UGUI_ItemData> data = m_data; data && data->MergeCallback)
    data->MergeCallback(*data);
}

// Called by the click listener that RegisterTemplate adds to the rename button.
void ModalDragonBook_UGUI_Item::OnRename() {
  if (const std::shared_ptr<ModalDragonBook_UGUI_ItemData> data = m_data; data && data->RenameCallback)
    data->RenameCallback(*data);
}

}  // namespace ashvale
