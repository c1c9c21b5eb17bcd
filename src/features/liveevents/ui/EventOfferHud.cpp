/*
 * Runs the live-event pieces of the HUD, which are a side button, a countdown badge, a mission bar
 * and an offer button, and registers the templates that build them. Each piece asks the event
 * manager for the current event when it refreshes and does not keep it, and the questions about
 * where the player is go through EventHudPlace. The badge, the bar and the offer button refresh
 * themselves with a one-second routine that runs from OnEnable to OnDisable, while the side button
 * changes when its UpdateState is called. The components sit on parents of the widgets they hide,
 * so hiding a widget does not stop the component that must show it again.
 */
#include "features/liveevents/ui/EventOfferHud.h"

#include <algorithm>
#include <optional>

#include "board/Board.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/ui/EventOfferDialogs.h"
#include "game/Game.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/hud/HudText.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using template_pieces::ToolkitChild;
using EventState = QVEventDefinition::EventState;

// Base depth of the pieces: the rays go one below at 24, icons and the timer's background one
// above at 26, and labels at 27.
constexpr int kDepth = 25;

const Level* CurrentLevel() {
  const Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

// The answers taken from the running game. Each one looks up the level or area when it is called,
// so the set can be kept across level changes.
EventHudPlace GamePlaceAnswers() {
  EventHudPlace place;
  place.levelId = []() -> std::optional<std::string> {
    const Level* level = CurrentLevel();
    // No level and a level with an empty ID give the same answer, so callers have one case to
    // handle.
    if (!level || level->ID().empty()) return std::nullopt;
    return level->ID();
  };
  place.levelComplete = [] {
    const Level* level = CurrentLevel();
    return level && level->State() == LevelStateID::Complete;
  };
  place.inHomeCampArea = &Game::InHomeCampArea;
  place.inHomeArea = &Game::InAHomeArea;
  place.inEventArea = &Game::InAnEventArea;
  // The pair is goals complete, then goals in total. No level data gives no pair, which the
  // mission bar takes as a reason to hide and stop.
  place.goals = []() -> std::optional<std::pair<std::int32_t, std::int32_t>> {
    const Level* level = CurrentLevel();
    const LevelData* data = level ? level->Data() : nullptr;
    if (!data) return std::nullopt;
    return std::make_pair(data->GoalsCompleteInAllChains(), data->GoalChainTotalCount());
  };
  return place;
}

const EventHudPlace& Place() { return EventHudPlace::Current(); }

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  // The widget may already be gone, and then nothing happens.
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// A missing timer service and a dirty one both count as an unknown time, and the side button then
// falls back to its offline text.
bool ServerTimeKnown() {
  const ITimerService* timer = QVDate::AttachedTimerService();
  return timer && !timer->isDirty();
}

void StackDialog(const char* name) {
  auto dialog = ModalDialogDefinition::Create(name);
  // Tapping outside does not close the dialog. This has to be set before the dialog is moved into
  // the popup manager.
  dialog->SetExternalTapClose(false);
  PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
}

}  // namespace

const EventHudPlace& EventHudPlace::Current() {
  // This is a reference into the context's slot, so answers filled in below stay there and later
  // calls return at the check that follows.
  EventHudPlace& place = ContextSlot<EventHudPlace>::Current();
  if (place.levelId && place.levelComplete && place.inHomeCampArea && place.inHomeArea && place.inEventArea &&
      place.goals)
    return place;
  const EventHudPlace game = GamePlaceAnswers();
  // These four answers share one type and can be filled in one loop; the level ID and the goals
  // have other types and follow separately. An answer already present is kept, so a place that
  // sets only its goals keeps them and gets the other five from the game.
  for (auto [member, fallback] : {std::pair{&place.levelComplete, game.levelComplete},
                                  std::pair{&place.inHomeCampArea, game.inHomeCampArea},
                                  std::pair{&place.inHomeArea, game.inHomeArea},
                                  std::pair{&place.inEventArea, game.inEventArea}})
    if (!*member) *member = fallback;
  if (!place.levelId) place.levelId = game.levelId;
  if (!place.goals) place.goals = game.goals;
  return place;
}

// --- Side button

void HUD_EventButton::UpdateState() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const std::optional<std::string> levelId = Place().levelId();
  // The checks that read the event run only when this holds, so a missing event is not
  // dereferenced.
  bool visible = QVEventManager::IsEventLoaded() && event != nullptr;
  if (visible) {
    const EventState state = event->GetEventState();
    // During the countdown, an event that names a teaser picture waits until its texture is there.
    // An event with no teaser path is not held back.
    const bool teaserMissing =
        !event->GetEventTeaserTexture() && !event->GetEventTeaserPath().empty() && state == EventState::Countdown;
    const bool inArcadia = levelId == std::optional<std::string>(Board::k_arcadiaLevelId);
    // One failed condition is enough to hide the button. For example, a live CampAndChill event
    // that passes the other checks is shown in the camp but not on the arcadia level.
    visible = !Place().levelComplete() && !teaserMissing && state != EventState::Pending &&
              state != EventState::Finished && QVEventManager::CanSeeEventPopup() &&
              !QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() &&
              !(event->GetEventType() == QVEventType::CampAndChill && inArcadia);
  }
  platform::GameObject* button = Button.Get();
  // Reported only when the button goes from hidden to shown. It must come before SetActive, after
  // which activeSelf would already be true and nothing would be sent.
  if (visible && button && !button->activeSelf())
    QVAnalyticsHelper::SendEventFunnelEvent(event->GetEventName(), "visible");
  if (button) button->SetActive(visible);
  // Past this point the event is known to exist, because a missing one makes the button invisible.
  if (!visible) return;
  auto* icon = EventIcon.Get() ? EventIcon.Get()->GetComponent<platform::UITexture>() : nullptr;
  platform::TextLabel* label = Label.Get();
  // The remaining time is shown when the server's time is known, and for events on the home level
  // even when it is not. Other events get the offline text and lose the active effect.
  if (ServerTimeKnown() || event->GetLevelId() == std::optional<std::string>(QVEventManager::kHomeLevelId)) {
    SetEventActiveEffect(event->GetEventState() == EventState::Live && event->GetLevelId().has_value());
    if (label) {
      // Once a second: the text is written into kept strings and the label only when it changed.
      static const std::string kNoTimer;
      // An event without a timer term leaves the label empty.
      const std::optional<QVEventDefinition::TimerTerm> timer = event->GetEventTimerLongTerm();
      const std::string& text = timer ? m_timer.Write(timer->term, timer->span) : kNoTimer;
      if (label->text() != text) label->SetText(text);
    }
  } else {
    if (label) label->SetText(HudText("Script/Event_Camp_Side_Button_Offline"));
    SetEventActiveEffect(false);
  }
  if (icon) icon->SetMainTexture(event->GetEventButtonIconTexture());
}

// Returns a reference to a kept string that the next call overwrites, so callers should compare or
// copy it straight away.
const std::string& HudTimerText::Write(std::string_view term, TimeSpan span) {
  const std::string language = TermTable::CurrentLanguage();
  // The first call and a change of language both start afresh, because the writer and the
  // translated formats belong to one language.
  if (!m_writer || m_language != language) {
    m_language = language;
    m_writer.emplace();
    m_formats.clear();
  }
  auto format = std::find_if(m_formats.begin(), m_formats.end(),
                             [term](const std::pair<std::string, std::string>& known) { return known.first == term; });
  // A term is translated once per language. Insert returns the new entry's position, which is
  // needed because growing the vector can invalidate the old iterator.
  if (format == m_formats.end()) format = m_formats.insert(m_formats.end(), {std::string(term), m_translate(term)});
  m_text.clear();
  // A span that cannot be written gives an empty text, since the kept string was cleared just
  // before.
  if (!m_writer->Write(span, m_span)) return m_text;
  // A translated format that does not fit its argument can throw. Catching it here keeps the HUD's
  // refresh going, and the text is cleared because part of it may already have been appended.
  try {
    const FormatArg spanText(m_span);
    TextFormat::AppendFormat(m_text, format->second, std::span<const FormatArg>(&spanText, 1));
  } catch (const std::exception&) {
    m_text.clear();
  }
  return m_text;
}

// --- Countdown badge

void HUD_EventCountdown::Awake() {
  // Kept as the picture to return to when an event brings no countdown icon of its own.
  if (platform::UITexture* texture = Texture.Get()) _initialTexture = texture->mainTexture();
}

void HUD_EventCountdown::OnEnable() {
  // Sent each time the component is enabled during a camp event, not when the badge itself becomes
  // visible.
  if (const auto& event = QVEventManager::GetCurrentEvent(); event && QVEventManager::IsInCampEvent())
    QVAnalyticsHelper::SendEventFunnelEvent(event->GetEventName(), "visible");
  _routine = StartRoutine(Refresh());
}

void HUD_EventCountdown::OnDisable() { StopRoutine(_routine); }

// Keeps polling without an event as well, so one that arrives later is picked up within about a
// second; OnDisable is what ends it.
platform::Routine HUD_EventCountdown::Refresh() {
  for (;;) {
    const auto& event = QVEventManager::GetCurrentEvent();
    // The badge belongs to a camp event.
    SetActive(Badge, event && QVEventManager::IsInCampEvent());
    platform::UILabel* label = Label.Get();
    if (event) {
      // Once a second: the text is written into kept strings and the label only when it changed.
      if (label) {
        const std::string& text = m_timer.Write("Script/Event_Camp_Side_Button_During", event->GetTimeUntilEventEnds());
        if (label->text() != text) label->AssignText(text);
      }
      // The event's own picture wins over the initial one, and the widget is touched only when the
      // picture differs from the one it has.
      const auto picture = event->GetEventCountdownIconTexture() ? event->GetEventCountdownIconTexture() : _initialTexture;
      if (platform::UITexture* texture = Texture.Get(); texture && texture->mainTexture() != picture)
        texture->SetMainTexture(picture);
    } else if (label && !label->text().empty()) {
      // Clears the time of an event that has gone; the check for an empty label avoids setting it
      // again every second.
      label->SetText("");
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

void HUD_EventCountdown::OnClick() {
  const auto& event = QVEventManager::GetCurrentEvent();
  // A tap opens the teaser only for an event on the home level. An event without a level ID does
  // not match, because an empty optional is not equal to a filled one.
  if (event && event->GetLevelId() == std::optional<std::string>(QVEventManager::kHomeLevelId))
    QVEventManager::ShowEventTeaserPopup(PopupAdditionMode::STACK);
}

// --- Mission bar

void HUD_EventMissionProgressBar::OnEnable() {
  // The bar stays hidden until the first pass of Progress, one second later, has found goals to
  // show.
  if (platform::UISlider* bar = ProgressBar.Get()) bar->gameObject().SetActive(false);
  loadedIcon = false;
  CheckLoadIcon();
  _routine = StartRoutine(Progress());
}

void HUD_EventMissionProgressBar::OnDisable() { StopRoutine(_routine); }

void HUD_EventMissionProgressBar::CheckLoadIcon() {
  const auto& event = QVEventManager::GetCurrentEvent();
  // The event exists but its content has not arrived, so the flag stays false and Progress tries
  // again on its next pass. With no event at all the default icon is used.
  if (event && !QVEventManager::IsEventLoaded()) return;
  // Set before the attempt, so an icon without a template is not looked up and logged again every
  // second.
  loadedIcon = true;
  std::string name = event ? event->qvEventCustomData().finalMissionRewardIcon.value_or("") : std::string();
  if (name.empty()) name = kDefaultIcon;
  platform::Engine& host = engine();
  if (!host.HasTemplate(name)) {
    platform::EngineLog::LogWarning("[EventMission] The icon " + name + " cannot be loaded; the default is used");
    name = kDefaultIcon;
  }
  // The default can be absent too, and then the bar goes without a chest picture.
  if (!host.HasTemplate(name)) return;
  platform::GameObject* holder = chestIconParent.Get();
  platform::Transform* parent = holder ? &holder->transform() : nullptr;
  platform::GameObject* icon = host.InstantiateTemplate(name, parent);
  if (!icon) return;
  // Scale and position are reset relative to the holder, so whatever the icon's template set does
  // not shift it within the bar.
  icon->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  icon->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// Unlike the other routines, this one ends by itself, either when the event area or the goals are
// gone or when the goals are complete. After that the bar is not updated until OnEnable starts the
// routine again.
platform::Routine HUD_EventMissionProgressBar::Progress() {
  co_await platform::WaitForSeconds{1.0f};
  for (;;) {
    if (!loadedIcon) CheckLoadIcon();
    platform::UISlider* bar = ProgressBar.Get();
    const auto goals = Place().goals();
    if (!Place().inEventArea() || !goals) {
      if (bar) bar->gameObject().SetActive(false);
      co_return;
    }
    const auto [done, total] = *goals;
    if (bar) {
      bar->gameObject().SetActive(true);
      // Three goals of twelve fill the bar to 0.25. A total of zero gives an empty bar instead of
      // a division by zero.
      bar->SetValue(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    }
    if (platform::UILabel* label = Label.Get()) label->SetText(std::to_string(done) + "/" + std::to_string(total));
    const auto& event = QVEventManager::GetCurrentEvent();
    // The test for a positive total keeps a level without goals, 0 of 0, from counting as
    // complete.
    if (total > 0 && done >= total) {
      SetActive(ChestIcon, false);
      SetActive(CompleteIcon, true);
      // The dialog opens only if the manager reports that the reward was given. The routine then
      // ends, so the manager is not asked again every second.
      if (QVEventManager::TryGiveEndMissionReward()) StackDialog(kRewardDialog);
      co_return;
    }
    SetActive(CompleteIcon, false);
    SetActive(ChestIcon, event && event->HasFinalMissionRewards());
    // The dialog opens by itself when progress rises from a value already above zero: a step from
    // 2 to 3 opens it, the first step from 0 to 1 does not. It stays closed if the manager says
    // the popup was already shown automatically.
    if (_lastProgress > 0 && done > _lastProgress && !QVEventManager::RewardPopupAutoShown()) StackDialog(kRewardDialog);
    _lastProgress = done;
    co_await platform::WaitForSeconds{1.0f};
  }
}

void HUD_EventMissionProgressBar::OnClick() {
  QVAnalyticsHelper::SendUIEvent_Revised("EventMission");
  const auto& event = QVEventManager::GetCurrentEvent();
  // The tap is reported in any case, but the dialog opens only when there are final rewards to
  // show.
  if (event && event->HasFinalMissionRewards()) StackDialog(kRewardDialog);
}

// --- Offer button

void HUD_EventOfferButton::OnEnable() {
  // Hidden until the first check, which Refresh makes after one second.
  SetActiveState(false);
  _routine = StartRoutine(Refresh());
}

void HUD_EventOfferButton::OnDisable() { StopRoutine(_routine); }

void HUD_EventOfferButton::SetActiveState(bool active) {
  platform::GameObject* button = Button.Get();
  // Nothing is done when the state is unchanged, so the grid is laid out again only when a button
  // actually appears or disappears.
  if (!button || button->activeSelf() == active) return;
  button->SetActive(active);
  if (platform::UIGrid* grid = gameObject().GetComponent<platform::UIGrid>()) grid->Reposition();
}

bool HUD_EventOfferButton::ShouldAppear() {
  const auto& offers = QVEventOfferManager::GetOffers();
  // Without purchases, or without an offer list, the remaining checks are not needed.
  if (GameRoot::NoPurchaseModeOn || !offers) return false;
  const std::optional<std::string> levelId = Place().levelId();
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!levelId || !QVEventManager::AreEventsUnlockedForPlayer() || !QVEventManager::IsEventLoaded() || !event)
    return false;
  if (event->GetEventState() != EventState::Live) return false;
  // The player's level ID is known to be present here, so a match means that the event has a level
  // and the player is in it.
  const bool inEventLevel = event->GetLevelId() == levelId;
  // Outside the event's level the button is limited to the home camp, and there to players who
  // have already started the event.
  if (!inEventLevel && !(Place().inHomeCampArea() && QVEventManager::HasEventBeenStarted(event.get()))) return false;
  // One offer left to buy is enough, so with two offers the button stays after the first is
  // bought. Offers without a key are passed over.
  for (const QVEventOffer& offer : *offers)
    if (offer.Key && !QVEventOfferManager::IsBought(*event, *offer.Key)) return true;
  return false;
}

platform::Routine HUD_EventOfferButton::Refresh() {
  co_await platform::WaitForSeconds{1.0f};
  for (;;) {
    // Sprite and time are brought up to date only while the button is shown.
    if (ShouldAppear()) {
      SetActiveState(true);
      UpdateSprite();
      UpdateTime();
    } else {
      SetActiveState(false);
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

void HUD_EventOfferButton::UpdateSprite() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  const std::string& name = event->GetEventTimedOfferIconSpriteName();
  // Called every second, so an unchanged name returns before the sprite is looked up and set.
  if (name == _currentSpriteName) return;
  _currentSpriteName = name;
  platform::GameObject* button = Button.Get();
  platform::UISprite* sprite = button ? button->GetComponent<platform::UISprite>() : nullptr;
  if (!sprite) return;
  sprite->SetSpriteName(name);
  if (const auto& atlas = event->GetEventAtlasName()) sprite->SetAtlas(*atlas);
}

void HUD_EventOfferButton::UpdateTime() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (platform::UILabel* label = TimeLabel.Get(); label && event)
    label->SetText(QVEventDefinition::FormatTimeSpanWithUnits(event->GetTimeUntilEventEnds()));
}

void HUD_EventOfferButton::OnClick() {
  QVAnalyticsHelper::SendUIEvent_Revised("EventOffer");
  // Reports where the store was opened from: the home area counts as camp, anywhere else as event.
  QVAnalyticsHelper::SendStoreFunnelEvent("event_offer", "storeOpen", nullptr, -1, Place().inHomeArea() ? "camp" : "event");
  // The offer manager names the dialog at the moment of the tap, so the choice follows the offers
  // current then.
  StackDialog(QVEventOfferManager::DialogTemplateName());
}

// --- Templates

namespace {

platform::UILabel* HudLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(200, 40);
  return label;
}

// A HUD piece's own panel (it goes under the HUD's root; a root of its own there would scale it
// down a second time) and its frame over the screen, which the safe area narrows.
platform::GameObject& HudPiece(platform::GameObject& root) {
  root.AddComponent<platform::UIPanel>();
  return Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
}

// A sprite at a place of the safe area, in toolkit units from its edges: left and right from its
// left edge (or, with horizontal 1, its right edge), bottom and top from its bottom edge (or, with
// vertical 1, its top edge).
platform::UISprite* Anchored(platform::GameObject& parent, platform::GameObject& safeArea, const char* name, float left,
                             float right, float bottom, float top, float horizontal, float vertical) {
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(parent, kDepth);
  sprite->gameObject().SetName(name);
  sprite->SetCornerAnchors(&safeArea, horizontal, left, right, vertical, bottom, top);
  return sprite;
}

void Clickable(platform::GameObject& object, platform::SerialEvent<>::Listener listener) {
  platform::UIToolkit::AddWidgetCollider(object);
  object.AddComponent<platform::UIButton>()->onClick().AddListener(std::move(listener));
}

}  // namespace

void RegisterEventOfferHudTemplates(platform::Engine& engine) {
  // The dialogs are registered along with the HUD, so the offer button's tap finds their
  // templates.
  RegisterEventOfferDialogTemplates(engine);
  // An icon already registered under this name is kept, so one supplied earlier takes the place of
  // this plain sprite.
  if (!engine.HasTemplate(HUD_EventMissionProgressBar::kDefaultIcon))
    engine.RegisterTemplate(HUD_EventMissionProgressBar::kDefaultIcon, [](platform::GameObject& root) {
      platform::UIToolkit::AddWidget<platform::UISprite>(root, kDepth + 3)->SetSpriteName("EventMission_DefaultIcon");
    });
  // The pieces take the HUDs' side columns: the event button and the countdown on the left below the
  // exit (or the map's settings and cloud) buttons, the offer on the right below the dragon book's
  // and the discovery buttons; the mission bar stands over the bottom's middle.
  engine.RegisterTemplate(HUD_EventButton::kTemplate, [](platform::GameObject& root) {
    platform::GameObject& safeArea = HudPiece(root);
    // The box runs from 20 to 140 units off the left edge and from 290 to 380 below the top edge,
    // so it is 120 wide and 90 high.
    platform::GameObject& button =
        Anchored(root, safeArea, "EventButton", 20.0f, 140.0f, -380.0f, -290.0f, 0.0f, 1.0f)->gameObject();
    // The component goes on the root, not on the button, so UpdateState can hide the button and
    // still be there to show it again.
    auto* hud = root.AddComponent<HUD_EventButton>();
    hud->Button = &button;
    hud->Label = root.engine().CreateGameObject("Label", &button.transform())->AddComponent<platform::TextLabel>();
    platform::GameObject& rays = ToolkitChild(button, "Rays", 0.0f, 0.0f);
    // One depth below the button's sprite, so the rays appear behind it; they start hidden.
    rays.AddComponent<platform::UISprite>()->SetDepth(kDepth - 1);
    rays.SetActive(false);
    hud->Rays = &rays;
    auto* timer = ToolkitChild(button, "TimerBackground", 0.0f, -36.0f).AddComponent<platform::UISprite>();
    timer->SetDepth(kDepth + 1);
    timer->SetSpriteName("LiveEventToolTip");
    timer->SetDimensions(110, 20);
    hud->TimerBackground = timer;
    platform::GameObject& icon = ToolkitChild(button, "EventIcon", 0.0f, 0.0f);
    auto* iconTexture = icon.AddComponent<platform::UITexture>();
    iconTexture->SetDepth(kDepth + 1);
    iconTexture->SetDimensions(70, 70);
    hud->EventIcon = &icon;
    safeArea.transform().SetAsLastSibling();
  });
  engine.RegisterTemplate(HUD_EventCountdown::kTemplate, [](platform::GameObject& root) {
    platform::GameObject& safeArea = HudPiece(root);
    // The top edge lies 390 below the safe area's top, which leaves a gap of 10 under the event
    // button ending at 380.
    platform::GameObject& badge =
        Anchored(root, safeArea, "Countdown", 20.0f, 140.0f, -480.0f, -390.0f, 0.0f, 1.0f)->gameObject();
    // Refresh decides when the badge appears. The routine belongs to the root's component and goes
    // on while the badge is hidden.
    badge.SetActive(false);
    auto* countdown = root.AddComponent<HUD_EventCountdown>();
    countdown->Badge = &badge;
    countdown->Label = HudLabel(badge, "Label", 0.0f, -36.0f);
    auto* texture = ToolkitChild(badge, "Texture", 0.0f, 0.0f).AddComponent<platform::UITexture>();
    texture->SetDepth(kDepth + 1);
    texture->SetDimensions(70, 70);
    countdown->Texture = texture;
    Clickable(badge, template_pieces::Bound<&HUD_EventCountdown::OnClick>(countdown));
    safeArea.transform().SetAsLastSibling();
  });
  engine.RegisterTemplate(HUD_EventMissionProgressBar::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>();
    // Over the middle of the screen's bottom, above the event's progress bar.
    platform::GameObject& panel = ToolkitChild(root, "MissionBar", 0.0f, -148.0f);
    // Kept inactive while it is put together, so that OnEnable runs at the closing SetActive, when
    // the bar, label and icon handles are set. Activating it earlier would start the component on
    // empty handles.
    panel.SetActive(false);
    auto* mission = panel.AddComponent<HUD_EventMissionProgressBar>();
    platform::GameObject& sliderObject = ToolkitChild(panel, "ProgressBar", 0.0f, 0.0f);
    auto* background = sliderObject.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth + 1);
    background->SetDimensions(140, 22);
    auto* slider = sliderObject.AddComponent<platform::UISlider>();
    auto* fill = ToolkitChild(sliderObject, "Fill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
    fill->SetDepth(kDepth + 2);
    // The same size as the background, so a full bar covers it exactly.
    fill->SetDimensions(140, 22);
    fill->SetType(platform::UISprite::Type::Filled);
    slider->SetBackgroundWidget(background);
    slider->SetForegroundWidget(fill);
    mission->ProgressBar = slider;
    mission->Label = HudLabel(sliderObject, "Label", 0.0f, 0.0f);
    mission->Label.Get()->SetDimensions(130, 18);
    platform::GameObject& chest = ToolkitChild(panel, "ChestIcon", 86.0f, 0.0f);
    chest.SetActive(false);
    mission->ChestIcon = &chest;
    // The chest is both the object that Progress shows or hides and the parent of the loaded icon,
    // so the two go together.
    mission->chestIconParent = &chest;
    // Shares the chest's position, which works because Progress switches one off whenever it
    // switches the other on.
    platform::GameObject& complete = ToolkitChild(panel, "CompleteIcon", 86.0f, 0.0f);
    auto* completeSprite = complete.AddComponent<platform::UISprite>();
    completeSprite->SetDepth(kDepth + 3);
    completeSprite->SetDimensions(26, 26);
    complete.SetActive(false);
    mission->CompleteIcon = &complete;
    Clickable(sliderObject, template_pieces::Bound<&HUD_EventMissionProgressBar::OnClick>(mission));
    panel.SetActive(true);
  });
  engine.RegisterTemplate(HUD_EventOfferButton::kTemplate, [](platform::GameObject& root) {
    platform::GameObject& safeArea = HudPiece(root);
    platform::GameObject& holder = ToolkitChild(root, "EventOffer", 0.0f, 0.0f);
    // Inactive during assembly for the same reason as the mission bar: the component's OnEnable
    // needs the button handle in place.
    holder.SetActive(false);
    auto* offer = holder.AddComponent<HUD_EventOfferButton>();
    // Measured from the right edge here, so -140 to -20 gives the same width of 120 with a margin
    // of 20. The button is a child of the holder, and hiding it leaves the holder's routine
    // running.
    platform::GameObject& button =
        Anchored(holder, safeArea, "OfferButton", -140.0f, -20.0f, -400.0f, -310.0f, 1.0f, 1.0f)->gameObject();
    offer->Button = &button;
    offer->TimeLabel = HudLabel(button, "TimeLabel", 0.0f, -36.0f);
    offer->TimeLabel.Get()->SetDimensions(110, 18);
    Clickable(button, template_pieces::Bound<&HUD_EventOfferButton::OnClick>(offer));
    safeArea.transform().SetAsLastSibling();
    // Comes last, when the handles and the click listener are set, and lets the component start
    // its routine.
    holder.SetActive(true);
  });
}

}  // namespace ashvale
