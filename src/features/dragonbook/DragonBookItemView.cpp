/*
 * Builds and drives a card made of labels, frames, buttons and an icon. The template creates the
 * widgets and hands them to the component, whose setters then write to them through handles that
 * may be empty. LoadIcon only draws the icon and marks it loaded; Update decides each frame
 * whether it is visible. Taps pass through the callbacks given to Init, so they do nothing before
 * that call or after the card is destroyed.
 */
#include "features/dragonbook/DragonBookItemView.h"

#include "board/data/MatchObjectDefinition.h"
#include "features/dragonbook/DragonBookRules.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIToolkit.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// A handle whose object is absent gives null, so a card lacking a widget skips it and the setters
// need no checks of their own.
void Show(const platform::Handle<platform::GameObject>& object, bool on) {
  if (platform::GameObject* widget = object.Get()) widget->SetActive(on);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(text);
}

}  // namespace

void DragonBookItemView::RegisterTemplate(platform::Engine& engine) {
  // The builder keeps a reference to the engine and runs later, when a card is made, so the engine
  // must still exist then.
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    const auto object = [&](const char* name) {
      return platform::Handle<platform::GameObject>(engine.CreateGameObject(name, &root.transform()));
    };
    const auto label = [&](const char* name) {
      return platform::Handle<platform::TextLabel>(
          engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>());
    };
    Widgets w;
    w.frameGold = object("frameGold");
    w.frameSilver = object("frameSilver");
    w.nameLabel = label("nameLabel");
    w.levelLabel = label("levelLabel");
    w.dragonPowerLabel = label("dragonPowerLabel");
    w.mergeButton = object("mergeButton");
    w.mergeButtonLabel = label("mergeButtonLabel");
    w.levelContainer = object("levelContainer");
    w.renameContainer = object("renameContainer");
    w.dragonPowerContainer = object("dragonPowerContainer");
    w.icon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*engine.CreateGameObject("icon", &root.transform()), 100.0f, 1);
    w.OnDragonMissionBadge = object("OnDragonMissionBadge");
    w.DragonAttributeViews = DragonAttributeViewSet::AddTo(
        *platform::UIToolkit::AddChild(root), AttributeBadgeToolkit::Toolkit);
    w.DragonAttributeViews->gameObject().SetName("DragonAttributeViews");
    // Added last because the component takes the finished set of widgets in its constructor and
    // uses the icon from Awake on.
    root.AddComponent<DragonBookItemView>(std::move(w));
  });
}

// The step serves directly as an index and has to lie between 0 and 3. For example, visible level
// 9 uses the third entry, 1.0, and level 1 the first, 0.6.
float DragonBookItemView::ScaleForLevel(std::int32_t visibleLevel) {
  constexpr float kScales[] = {k_LEVEL_1_SCALE, k_LEVEL_2_SCALE, k_LEVEL_3_SCALE, k_LEVEL_4_SCALE};
  return kScales[DragonBookRules::IconScaleStep(visibleLevel)];
}

void DragonBookItemView::Awake() {
  // The icon starts hidden and stays so until Update finds it loaded and within the edges.
  if (Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get()) icon->gameObject().SetActive(false);
  // The camera's horizontal extent, taken once; without a camera nothing is culled.
  if (const platform::Camera* camera = platform::Camera::Main(engine())) {
    _leftEdge = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    _rightEdge = camera->ScreenToWorldPoint(
                            {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()), 0.0f})
                     .x;
  }
}

void DragonBookItemView::Update() {
  Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  if (icon == nullptr) return;
  const float x = transform().position().x;
  // The card's own position is tested, without its width, and the edges themselves count as
  // outside: with edges at -5 and 5, a card at 4.9 shows its icon and one at 5 does not.
  const bool visible = _iconLoaded && x > _leftEdge && x < _rightEdge;
  // Only the icon's object is switched, never the card's, so Update keeps running and can show the
  // icon again. The comparison spares a SetActive call in frames where nothing changed.
  if (icon->gameObject().activeSelf() != visible) icon->gameObject().SetActive(visible);
}

void DragonBookItemView::OnDestroy() {
  // Dropping the callbacks releases whatever they captured and turns any later tap into a no-op.
  infoCallback = nullptr;
  mergeCallback = nullptr;
  renameCallback = nullptr;
}

void DragonBookItemView::Init(std::uint64_t guid, Callback info, Callback merge, Callback rename) {
  id = guid;
  infoCallback = std::move(info);
  mergeCallback = std::move(merge);
  renameCallback = std::move(rename);
}

// Rare gets the silver frame, Premium and Event the gold one, and other rarities neither. Both
// frames are set each time, so a card given another rarity does not keep its old frame.
void DragonBookItemView::SetRarityFrame(RarityID rarity) {
  breedRarity = rarity;
  Show(m_widgets.frameSilver, rarity == RarityID::Rare);
  Show(m_widgets.frameGold, rarity == RarityID::Premium || rarity == RarityID::Event);
}

void DragonBookItemView::SetIcon(const std::string& prefabName, DragonBookItem::Type type) {
  // The remembered name starts empty, so an empty name returns here on a new card and nothing is
  // loaded.
  if (prefabName == iconName) return;
  iconName = prefabName;
  const Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  // Draws only into an icon widget that holds no object yet.
  if (!iconName.empty() && icon != nullptr && !icon->HasDrawnObject()) LoadIcon(iconName, type);
}

void DragonBookItemView::LoadIcon(const std::string& prefabName, DragonBookItem::Type type) {
  if (prefabName.empty()) return;
  Component_NGUI_DrawnObjectIcon* icon = m_widgets.icon.Get();
  if (icon == nullptr) return;
  // Update needs this flag before it will show the icon; it is set only once there is both a name
  // and a widget to draw into.
  _iconLoaded = true;
  // Eggs stand on the bottom of the icon's bounds; shadows are off in the book (headless: none drawn).
  icon->DrawObject(prefabName, type == DragonBookItem::Type::Egg, RenderQueueModifierID::BACK);
  const auto* definition = MatchObjectDefinition::Definitions.Find(prefabName);
  // A template that is not found counts as level 0, which gives the smallest scale.
  icon->SetIconScale(ScaleForLevel(definition != nullptr && *definition ? (*definition)->VisibleLevel : 0));
}

void DragonBookItemView::SetTexts(const std::string& name, const std::string& levelText, std::int32_t dragonPower,
                                  const std::string& mergeLabel) {
  SetName(name);
  SetText(m_widgets.levelLabel, levelText);
  SetText(m_widgets.dragonPowerLabel, std::to_string(dragonPower));
  SetText(m_widgets.mergeButtonLabel, mergeLabel);
}

void DragonBookItemView::SetName(const std::string& name) {
  // The name the player gave is shown as typed.
  if (name.empty()) {
    // An unnamed item shows a localised text in place of a name.
    UIUtils::SafeSetText(m_widgets.nameLabel, ScriptLocalization::Get(DragonBookRules::kNoNameTerm));
  } else {
    UIUtils::SafeSetLiteralText(m_widgets.nameLabel, name);
  }
}

// The merge button and the dragon power take turns: showing one hides the other. A caller that
// wants a different power visibility has to call SetDragonPowerVisibility after this.
void DragonBookItemView::SetMergeButtonVisibility(bool on) {
  Show(m_widgets.mergeButton, on);
  Show(m_widgets.dragonPowerContainer, !on);
}

void DragonBookItemView::SetLevelVisibility(bool on) { Show(m_widgets.levelContainer, on); }
void DragonBookItemView::SetDragonPowerVisibility(bool on) { Show(m_widgets.dragonPowerContainer, on); }
void DragonBookItemView::SetRenameVisibility(bool /*on*/) { Show(m_widgets.renameContainer, false); }
void DragonBookItemView::SetOnDragonMissionBadgeVisibility(bool on) { Show(m_widgets.OnDragonMissionBadge, on); }

void DragonBookItemView::RenderDragonAttributeViews(const std::vector<DragonMissionDragonAttribute>& attributes) {
  if (DragonAttributeViewSet* set = m_widgets.DragonAttributeViews.Get()) set->TryRenderDragonAttributes(&attributes);
}

void DragonBookItemView::OnInfo() {
  // The card passes itself, so one handler can serve many cards and tell them apart by Id.
  if (infoCallback) infoCallback(*this);
}
void DragonBookItemView::OnMerge() {
  if (mergeCallback) mergeCallback(*this);
}
void DragonBookItemView::OnRename() {
  if (renameCallback) renameCallback(*this);
}

}  // namespace ashvale
