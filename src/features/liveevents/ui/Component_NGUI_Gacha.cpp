/*
 * Builds and runs the live event's gacha screen, where the player picks one of four spin sizes.
 * The registered templates create the widgets and store them in the screen's handles.
 * InitFromDefinition then writes the title, requests the needed prefabs and lets ShowTiers fill in
 * prices, points and icons once they have arrived. A tap on a size goes through Spin to
 * QVGachaManager, whose callbacks take the dialog out of the popup queue by its definition. The
 * small spin's price, the countdown and the free marker are refreshed from Update methods, since
 * the free state can change while the screen is open.
 */
#include "features/liveevents/ui/Component_NGUI_Gacha.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/BoardSceneUtils.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_RenderEventCurrency.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Level = QVGachaManager::GachaLevel;

// An unset or destroyed label is skipped, so callers need not check their handles.
void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

void Draw(const platform::Handle<Component_NGUI_DrawnObjectIcon>& slot, const std::string& templateName) {
  Component_NGUI_DrawnObjectIcon* icon = slot.Get();
  // An empty name leaves the slot as it was: nothing is activated, and nothing drawn earlier is
  // cleared.
  if (!icon || templateName.empty()) return;
  icon->gameObject().SetActive(true);
  icon->SetEnabled(true);
  if (DrawnObject* drawn = icon->DrawObject(templateName, false, Component_NGUI_LiveEvent_RewardDisc::IconOptions()))
    BoardSceneUtils::RemoveShadows(*drawn);
}

// The result points into the gacha's own map, so use it only while that definition is alive. A
// missing key is logged and gives null.
const LiveEventGachaTierRO* TierOf(const LiveEventGachaRO& gacha, const char* key) {
  const auto found = gacha.GachaTierMap.find(key);
  if (found == gacha.GachaTierMap.end()) {
    platform::EngineLog::LogError(std::string("[Gacha] The event's gacha has no tier ") + key);
    return nullptr;
  }
  return &found->second;
}

}  // namespace

void Component_NGUI_Gacha::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Kept because Spin and OnTryCompletePurchase later need it to find this dialog in the popup
  // queue.
  _definition = definition;
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto& gacha = QVGachaManager::GetGachaDefinition();
  if (!gacha) return;
  const auto& event = QVEventManager::GetCurrentEvent();
  SetText(TitlePopup, TextFormat::Format(HudText("Script/Thanksgiving_Event_Gacha_Title"),
                                         {event ? event->EventName() : std::string()}));
  // The number shown is fixed at 5 and is not taken from the tier's data.
  SetText(ChanceLabel, TextFormat::Format(HudText("Script/XChances"), {5}));
  std::vector<std::string> names;
  // Collects each name once and skips absent or empty ones. Two tiers offering the same reward
  // therefore request its prefab a single time.
  const auto add = [&names](const std::optional<std::string>& name) {
    if (name && !name->empty() && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
  };
  for (const auto& [key, tier] : gacha->GachaTierMap) {
    add(tier.PrefabName);
    if (tier.Items)
      for (const LiveEventGachaEntryRO& entry : *tier.Items) add(entry.RewardId);
  }
  // The load can finish after the screen is destroyed. The handle then yields null and the
  // callback does nothing, where a captured this would dangle.
  platform::Handle<Component_NGUI_Gacha> self(this);
  PrefabDB::GetPrefabsAsync(names, [self](const auto&) {
    if (Component_NGUI_Gacha* screen = self.Get()) screen->ShowTiers();
  });
}

void Component_NGUI_Gacha::ShowTiers() {
  // The definition is fetched again rather than carried over from InitFromDefinition, as it may
  // have gone while the prefabs were loading.
  const auto& gacha = QVGachaManager::GetGachaDefinition();
  if (!gacha) return;
  const LiveEventGachaTierRO* small = TierOf(*gacha, QVGachaManager::kSmallKey);
  const LiveEventGachaTierRO* medium = TierOf(*gacha, QVGachaManager::kMediumKey);
  const LiveEventGachaTierRO* large = TierOf(*gacha, QVGachaManager::kLargeKey);
  const LiveEventGachaTierRO* extraLarge = TierOf(*gacha, QVGachaManager::kExtraLargeKey);
  // One missing tier leaves all four rows unfilled, as the code below dereferences every pointer.
  if (!small || !medium || !large || !extraLarge) return;
  // Without extra-large items the chances badge makes no sense. The label is a child of the badge
  // sprite, so switching off the parent hides both.
  if (!extraLarge->Items || extraLarge->Items->empty())
    if (platform::UILabel* badge = ChanceLabel.Get())
      if (platform::Transform* parent = badge->transform().parent()) parent->gameObject().SetActive(false);
  SetText(costLabel_Small, std::to_string(small->Cost));
  SetText(costLabel_Medium, std::to_string(medium->Cost));
  SetText(costLabel_Large, std::to_string(large->Cost));
  SetText(costLabel_ExtraLarge, std::to_string(extraLarge->Cost));
  // Remembered so that Update can put the real price back once the free spin is no longer
  // available.
  smallGachaCost = small->Cost;
  // Must follow the normal price written above, which would otherwise overwrite the zero.
  if (QVGachaManager::IsGachaFree()) SetText(costLabel_Small, "0");

  // Pairs a tier with the screen's widgets for that size. The members are references into the
  // screen, so a Row must not outlive this call.
  struct Row {
    const LiveEventGachaTierRO* tier;
    platform::Handle<Component_NGUI_DrawnObjectIcon>& container;
    platform::Handle<platform::UILabel>& points;
    IconRow& previews;
    // Chooses the points text: with a least value of 20 and a most of 50, true gives "20-50" and
    // false gives "20+".
    bool range;
  };
  Row rows[] = {{small, gachaItemIcon_Small, resourceRewardCountLabel_Small, possibleRewardIcons_Small, false},
                {medium, gachaItemIcon_Medium, resourceRewardCountLabel_Medium, possibleRewardIcons_Medium, false},
                {large, gachaItemIcon_Large, resourceRewardCountLabel_Large, possibleRewardIcons_Large, true},
                {extraLarge, gachaItemIcon_ExtraLarge, resourceRewardCountLabel_ExtraLarge,
                 possibleRewardIcons_ExtraLarge, true}};
  for (Row& row : rows) {
    Draw(row.container, row.tier->PrefabName.value_or(std::string()));
    const std::int32_t least = QVGachaManager::GetRewardPoints(*row.tier, false);
    SetText(row.points, row.range ? TextFormat::Format("{0}-{1}", {least, QVGachaManager::GetRewardPoints(*row.tier, true)})
                                  : TextFormat::Format("{0}+", {least}));
    const std::vector<std::string> previews = QVGachaManager::GetRewardPrefabNames(*row.tier, kPreviewIcons);
    // Stops at the shorter of the two lists. With fewer names than icons, the remaining icons are
    // left untouched.
    for (std::size_t i = 0; i < previews.size() && i < row.previews.size(); ++i) Draw(row.previews[i], previews[i]);
  }
}

void Component_NGUI_Gacha::Update() {
  const double now = engine().clock().time();
  // Limits the text update to about once a second: after a refresh at 10.0 the next one comes on
  // the first frame later than 11.0.
  if (now <= _nextUpdateTime) return;
  _nextUpdateTime = now + 1.0;
  SetText(costLabel_Small, QVGachaManager::IsGachaFree() ? std::string("0") : std::to_string(smallGachaCost));
}

void Component_NGUI_Gacha::OnSmallGachaClicked() { Spin(Level::Small); }

void Component_NGUI_Gacha::OnMediumGachaClicked() { Spin(Level::Medium); }

void Component_NGUI_Gacha::OnLargeGachaClicked() { Spin(Level::Large); }

void Component_NGUI_Gacha::OnExtraLargeGachaClicked() { Spin(Level::ExtraLarge); }

// The two callbacks have different lifetimes. Leaving the queue works even if this screen is gone,
// while the purchase result is dropped in that case.
void Component_NGUI_Gacha::Spin(QVGachaManager::GachaLevel level) {
  // The screen may be rebuilt while the confirmation stands over it: the callbacks hold its
  // definition, not this object.
  const std::shared_ptr<ModalDialogDefinition> definition = _definition;
  platform::Handle<Component_NGUI_Gacha> self(this);
  QVGachaManager::TryPurchaseGacha(
      level, [definition] { LeaveQueue(definition); },
      [self](bool ok) {
        if (Component_NGUI_Gacha* screen = self.Get()) screen->OnPurchase(ok);
      });
}

void Component_NGUI_Gacha::OnTryCompletePurchase() { LeaveQueue(_definition); }

// Uses no screen state, so it can run after the screen has been destroyed. A null definition or a
// dialog no longer queued is ignored, which makes a repeated call harmless.
void Component_NGUI_Gacha::LeaveQueue(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The screen closes before the reward reaches the board.
  if (definition && PopupManager::IsInQueue(definition->PrefabName)) PopupManager::RemoveFromQueue(definition->PrefabName);
}

void Component_NGUI_Gacha::OnPurchase(bool) {}

void Component_NGUI_Gacha::OnCloseClicked() {
  if (IsShowing()) Hide();
}

void Component_NGUI_GachaCountdown::Update() {
  const double now = engine().clock().time();
  // Measured from the last actual refresh: after one at 10.00, a frame at 10.97 is skipped and one
  // at 10.99 rewrites the text.
  if (now - _lastUpdateTime <= 0.98) return;
  _lastUpdateTime = now;
  SetText(CountdownText, QVGachaManager::GetGachaCountdownText());
}

void Component_NGUI_GachaFree::Update() {
  if (platform::GameObject* container = GachaFreeUIContainer.Get()) {
    const bool free = QVGachaManager::IsGachaFree();
    // The state is checked each frame, but SetActive is called only when it differs.
    if (container->activeSelf() != free) container->SetActive(free);
  }
}

// --- Templates

namespace {

// Base of the screen's draw order. The background sits at 60, buttons at 61, price plates and
// plain labels at 62, icons and costs at 63, and badges with their text at 64 and 65.
constexpr int kDepth = 60;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int depth = kDepth + 2) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(90, 18);
  return label;
}

// The handler is a template argument, so the method to call is fixed at compile time and only the
// screen is bound at run time.
template <auto Handler>
platform::GameObject& Button(platform::GameObject& parent, Component_NGUI_Gacha* screen, const char* name, float x,
                             float y, int width, int height) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(width, height);
  // The call receives no size of its own, so keep it after the sprite's dimensions are set.
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(template_pieces::Bound<Handler>(screen));
  return child;
}

Component_NGUI_DrawnObjectIcon* Icon(platform::GameObject& parent, const char* name, float x, float y, float size) {
  return Component_NGUI_DrawnObjectIcon::AddWithFrame(template_pieces::ToolkitChild(parent, name, x, y), size, kDepth + 3);
}

// One spin size's button with its container, price, points and previews, in the older toolkit's
// units: the four sizes stack down the screen, each across the narrowest phone's 350.
template <auto Handler>
void Tier(platform::GameObject& root, Component_NGUI_Gacha* screen, const char* name, float y,
          platform::Handle<Component_NGUI_DrawnObjectIcon>& container, platform::Handle<platform::UILabel>& cost,
          platform::Handle<platform::UILabel>& points, Component_NGUI_Gacha::IconRow& previews) {
  // The container, cost, points and previews parameters are the screen's own fields, filled here
  // for ShowTiers to use. Children are placed relative to this button, so moving y moves the whole
  // row.
  platform::GameObject& button = Button<Handler>(root, screen, name, 0.0f, y, 310, 110);
  container = Icon(button, "Container", -115.0f, 0.0f, 60.0f);
  points = Label(button, "Points", -10.0f, 22.0f);
  // The event currency's icon beside the points.
  platform::GameObject& pointsIcon = template_pieces::ToolkitChild(button, "PointsIcon", -65.0f, 22.0f);
  auto* iconSprite = pointsIcon.AddComponent<platform::UISprite>();
  iconSprite->SetDepth(kDepth + 3);
  iconSprite->SetDimensions(20, 20);
  auto* currency = pointsIcon.AddComponent<Component_RenderEventCurrencySprite>();
  currency->SpriteRoot = &pointsIcon;
  currency->Sprite = iconSprite;
  for (int i = 0; i < Component_NGUI_Gacha::kPreviewIcons; ++i) {
    const std::string previewName = "Preview_" + std::to_string(i);
    // Centres run -60, -24, 12 and so on: a step of 36 leaves a gap of 6 between icons 30 wide.
    // Appending in order makes the index match the one ShowTiers draws into.
    previews.emplace_back(Icon(button, previewName.c_str(), -60.0f + 36.0f * static_cast<float>(i), -28.0f, 30.0f));
  }
  platform::GameObject& price = template_pieces::ToolkitChild(button, "Price", 110.0f, 0.0f);
  auto* priceSprite = price.AddComponent<platform::UISprite>();
  priceSprite->SetDepth(kDepth + 2);
  priceSprite->SetDimensions(70, 36);
  cost = Label(price, "Cost", 0.0f, 0.0f, kDepth + 3);
}

}  // namespace

// The screen's builder instantiates the countdown and free marker by name, so both must be
// registered before a screen is created. Each lambda runs per instantiation, not at registration.
void Component_NGUI_Gacha::RegisterTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(kCountdownTemplate, [](platform::GameObject& go) {
    go.AddComponent<Component_NGUI_GachaCountdown>()->CountdownText = Label(go, "CountdownText", 0.0f, 0.0f, kDepth + 4);
  });
  engine.RegisterTemplate(kFreeMarkerTemplate, [](platform::GameObject& go) {
    platform::GameObject& marker = template_pieces::ToolkitChild(go, "FreeMarker", 0.0f, 0.0f);
    marker.AddComponent<platform::UISprite>()->SetDepth(kDepth + 4);
    Label(marker, "FreeLabel", 0.0f, 0.0f, kDepth + 5)->SetText(HudText("Script/Event_Gacha_Free_Label"));
    marker.SetActive(false);
    // The component sits on the outer object and not on the marker it toggles, so hiding the
    // marker does not deactivate the component that must show it again.
    go.AddComponent<Component_NGUI_GachaFree>()->GachaFreeUIContainer = &marker;
  });
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& go) {
    go.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* screen = go.AddComponent<Component_NGUI_Gacha>();
    auto* background = go.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    background->SetDimensions(330, 620);
    screen->TitlePopup = Label(go, "TitlePopup", 0.0f, 275.0f);
    screen->TitlePopup.Get()->SetWidth(240);
    // The handler, name and four fields of a call must belong to the same size, or a tap would buy
    // a different spin than the row shows. Rows are 110 high and 120 apart, leaving 10 between
    // them.
    Tier<&Component_NGUI_Gacha::OnSmallGachaClicked>(go, screen, "SmallGacha", 180.0f, screen->gachaItemIcon_Small,
                                                     screen->costLabel_Small, screen->resourceRewardCountLabel_Small,
                                                     screen->possibleRewardIcons_Small);
    Tier<&Component_NGUI_Gacha::OnMediumGachaClicked>(go, screen, "MediumGacha", 60.0f, screen->gachaItemIcon_Medium,
                                                      screen->costLabel_Medium, screen->resourceRewardCountLabel_Medium,
                                                      screen->possibleRewardIcons_Medium);
    Tier<&Component_NGUI_Gacha::OnLargeGachaClicked>(go, screen, "LargeGacha", -60.0f, screen->gachaItemIcon_Large,
                                                     screen->costLabel_Large, screen->resourceRewardCountLabel_Large,
                                                     screen->possibleRewardIcons_Large);
    Tier<&Component_NGUI_Gacha::OnExtraLargeGachaClicked>(
        go, screen, "ExtraLargeGacha", -180.0f, screen->gachaItemIcon_ExtraLarge, screen->costLabel_ExtraLarge,
        screen->resourceRewardCountLabel_ExtraLarge, screen->possibleRewardIcons_ExtraLarge);
    // The chances badge over the extra-large spin.
    platform::GameObject& badge = template_pieces::ToolkitChild(go, "ChancesBadge", 125.0f, -140.0f);
    auto* badgeSprite = badge.AddComponent<platform::UISprite>();
    badgeSprite->SetDepth(kDepth + 4);
    badgeSprite->SetDimensions(50, 24);
    screen->ChanceLabel = Label(badge, "ChanceLabel", 0.0f, 0.0f, kDepth + 5);
    // The free spin's countdown and marker beside the small spin.
    if (platform::GameObject* countdown = go.engine().InstantiateTemplate(kCountdownTemplate, &go.transform()))
      countdown->transform().SetLocalPosition({-60.0f, 215.0f, 0.0f});
    // Instantiation may return null, in which case the screen is built without this piece.
    if (platform::GameObject* marker = go.engine().InstantiateTemplate(kFreeMarkerTemplate, &go.transform()))
      marker->transform().SetLocalPosition({110.0f, 215.0f, 0.0f});
    Button<&Component_NGUI_Gacha::OnCloseClicked>(go, screen, "CloseButton", 135.0f, 280.0f, 40, 40);
  });
}

}  // namespace ashvale
