/*
 * Runs the teaser for the current live event in two forms, one on the older toolkit and one on the
 * engine UI for den events. Both ask QVEventManager for the event each time instead of storing it,
 * fill their widgets in InitFromDefinition and then refresh the time and button texts in
 * UpdateTimer. A routine started in OnEnable repeats that refresh every second until OnDisable,
 * and the refresh also closes the dialog or hands over to the live popup. Clicks reach other
 * screens through the services in m_screens. RegisterEventEntryTemplates supplies the widget
 * trees, handles and services, so it has to run before a dialog is made from its template.
 */
#include "features/liveevents/ui/Modal_EventEntry.h"

#include <string>
#include <utility>

#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using State = QVEventDefinition::EventState;

// An empty handle is skipped without a word, so a dialog works with only some of its widgets
// assigned. The two helpers below follow the same rule.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// A template because the toolkit form uses UILabel and the den form TextLabel; any label type with
// a SetText that accepts a string will do.
template <class Label>
void SetText(const platform::Handle<Label>& label, std::string text) {
  if (Label* l = label.Get()) l->SetText(std::move(text));
}

void ShowLabel(const platform::Handle<platform::UILabel>& label, bool shown) {
  if (platform::UILabel* l = label.Get()) l->gameObject().SetActive(shown);
}

// Compares optionals, so an event without a level id is simply not a camp event and needs no check
// of its own.
bool IsCampEvent(const QVEventDefinition& event) {
  return event.GetLevelId() == std::optional<std::string>(QVEventManager::kHomeLevelId);
}

bool UpdateNeeded() { return QVEventManager::Status() == QVEventManager::EventFetchStatus::ClientNeedsUpdate; }

bool Unlocked(const QVEventDefinition& event) { return QVEventManager::AreEventsUnlockedForPlayer(event.GetEventType()); }

// In the camp (or another home area); the manager's answer of the level being played.
bool InAHomeArea() {
  // The callback may be unset, and that counts as not being in a home area; the egg shop branch is
  // then not taken.
  const auto& home = QVEventManager::GetServices().currentLevelIsHomeArea;
  return home && home();
}

// Without a callback the power reads as 0, so the requirement bar stays empty for any threshold
// above 0.
std::int32_t CampDragonPower() {
  const auto& power = QVEventManager::GetServices().campDragonPower;
  return power ? power() : 0;
}

// A camp event gets the prefix, a space and its name. For other events the text behind the key is
// a format string that receives the name.
std::string CampTitle(const QVEventDefinition& event, const char* otherwise) {
  if (IsCampEvent(event)) return HudText("Script/CampEventPrefix") + " " + event.EventName();
  return TextFormat::Format(HudText(otherwise), event.EventName());
}

void SendTeaserEvent(const char* button) { UiAnalytics::SendUIEvent(Modal_EventEntry::kScreen, button); }

// The dens panel two frames after the dialog closed (the routine outlives the dialog).
platform::Routine ToggleDensPanelAfterTwoFrames(EventScreens screens) {
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  ServicesOf(screens).ToggleDensPanel();
}

}  // namespace

// Returns null without a texture. The given cut is used only if both sides reach 1024; otherwise
// the whole texture is taken, since the cut might not fit. For example, 2048 x 1024 uses the cut,
// while 1024 x 512 gives a rectangle of 1024 x 512.
std::shared_ptr<platform::Sprite> CutTeaserSprite(const std::shared_ptr<platform::Texture2D>& texture,
                                                  const platform::Rect& rect) {
  if (!texture) return nullptr;
  const bool large = texture->width() >= 1024 && texture->height() >= 1024;
  const platform::Rect cut =
      large ? rect
            : platform::Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return platform::Sprite::Create(texture, cut, {0.0f, 0.0f});
}

// --- Older toolkit form

void Modal_EventEntry::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto& current = QVEventManager::GetCurrentEvent();
  // With no current event the widgets stay as the template made them.
  if (!current) return;
  const QVEventDefinition& event = *current;
  const bool camp = IsCampEvent(event);
  SetText(TitleLabel, CampTitle(event, "Script/Event_Title"));

  ShowLabel(EventDescription, true);
  ShowLabel(EventDescriptionTwoLine, false);
  ShowLabel(EventDescriptionSubtext, false);
  std::string description;
  // The order sets the priority: a needed update hides the camp and coming-soon texts, whatever
  // the state of the event.
  if (UpdateNeeded())
    description = HudText("Script/UpdateToPlay");
  else if (camp)
    description = HudText(event.GetEventState() == State::Live ? "Script/InCampNow" : "Script/ComingSoonToCamp");
  else
    description = TextFormat::Format(HudText("Script/ComingSoon"), event.EventName());
  // Both labels get the same text, so the choice between the one-line and two-line layout below is
  // only a matter of which one is shown.
  SetText(EventDescription, description);
  SetText(EventDescriptionTwoLine, description);
  // A subtext needs room, so the two-line label replaces the single one. Without a subtext the
  // layout set above stays.
  if (const std::string subtext = event.EventPopupActionSubtext(); !subtext.empty()) {
    SetText(EventDescriptionSubtext, subtext);
    ShowLabel(EventDescriptionTwoLine, true);
    ShowLabel(EventDescriptionSubtext, true);
    ShowLabel(EventDescription, false);
  }

  const bool unlocked = Unlocked(event);
  // Exactly one of the two requirement blocks is on, depending on whether the player has unlocked
  // the event type.
  SetActive(ConnectionRequirement, unlocked);
  SetActive(EntryRequirementContainer, !unlocked);
  if (!unlocked) {
    const std::int32_t power = CampDragonPower();
    const std::int32_t threshold = event.GetDragonPowerThreshold();
    // A threshold of 0 asks for nothing: the slider reads full.
    if (platform::UISlider* slider = EntryRequirementProgress.Get())
      slider->SetValue(threshold > 0 ? static_cast<float>(power) / static_cast<float>(threshold) : 1.0f);
    SetText(EntryRequirementLabel, TextFormat::Format("{0}/{1}", power, threshold));
  }

  // The guide has three cases: unlocked with missions loaded and a multi-reward event shows the
  // beacon bubble, unlocked otherwise hides the guide, and locked shows the bubble about missing
  // dragon power. In the template both bubbles are children of the guide and start switched off,
  // so each case only turns on what it needs.
  if (unlocked && Screens().MissionsLoaded() && event.IsMultiReward()) {
    SetActive(ZuduNPC, true);
    SetActive(ZuduUpgradeBeacon, true);
    Screens().UpdateTeaserArrow(TutorialArrow.Get());
  } else if (unlocked) {
    SetActive(ZuduNPC, false);
  } else {
    SetActive(ZuduNPC, true);
    Screens().UpdateTeaserArrow(TutorialArrow.Get());
    SetActive(ZuduNoDP, true);
    // The label's current text serves as the format string. The template puts it there, so it must
    // still hold its placeholder at this point; formatting replaces it with the finished sentence.
    if (platform::GameObject* bubble = ZuduNoDP.Get())
      if (platform::UILabel* label = bubble->GetComponentInChildren<platform::UILabel>())
        label->SetText(TextFormat::Format(label->text(), event.GetDragonPowerThreshold()));
  }

  if (platform::UITexture* image = TeaserImage.Get()) {
    // The sprite is kept in a member, so the cut and its texture stay available after this method.
    // A missing texture leaves the image as it was.
    m_teaserSprite = CutTeaserSprite(event.GetEventTeaserTexture(), mTeaserSpriteRect);
    if (m_teaserSprite) {
      const auto& texture = m_teaserSprite->texture();
      const float width = static_cast<float>(texture->width());
      const float height = static_cast<float>(texture->height());
      const platform::Rect& cut = m_teaserSprite->rect();
      image->SetMainTexture(texture);
      // Turns the cut from pixels into fractions of the texture, which is what UV coordinates are.
      // A cut of 1024 x 264 from a 1024 x 1024 texture becomes width 1 and height about 0.258.
      image->SetUVRect({cut.x / width, cut.y / height, cut.width / width, cut.height / height});
    }
  }

  // The action list, one part per label; parts beyond the labels are logged and dropped.
  const std::string actions = event.EventPopupActionsInfoList();
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at each semicolon and leaves after the part that has none behind it. "a;b" gives two
  // parts, "a;;b" gives three with an empty one in the middle, and an empty list still gives one
  // empty part.
  for (std::size_t at = actions.find(';'); ; at = actions.find(';', start)) {
    parts.push_back(actions.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The template makes three labels, so with "a;b;c;d" the last part fails this test and is
    // logged as "There are not enough labels d - 3 = 3".
    if (i < EventPopupActionInfoLabels.size()) {
      if (platform::UILabel* label = EventPopupActionInfoLabels[i].Get()) {
        label->SetText(parts[i]);
        label->gameObject().SetActive(true);
      }
      continue;
    }
    platform::EngineLog::Log(TextFormat::Format("There are not enough labels {0} - {1} = {2}", parts[i],
                                                static_cast<std::int32_t>(EventPopupActionInfoLabels.size()),
                                                static_cast<std::int32_t>(i)));
  }

  // The same info goes to each floating label, and an empty info switches them off.
  const std::string info = event.TeaserInfo();
  for (const auto& handle : EventInfoFloatingLabels) {
    if (platform::UILabel* label = handle.Get()) {
      label->SetText(info);
      label->gameObject().SetActive(!info.empty());
    }
  }
  SetText(ZuduButtonText, HudText(QVEventManager::CheckIfUsingQuickEvent()
                                      ? "Dialogs/QuickEvents_ComingSoon_cta"
                                      : "Dialogs/Grinding_Event_Teaser_EnoughDP_LevelUp"));
  // Fills the time and button texts at once; the routine waits a second before its first refresh.
  // For a finished event this call can already hide the dialog.
  UpdateTimer();
}

// Runs from InitFromDefinition and then once a second, so it must bear repetition. It reads the
// event afresh each time, which is how a change from countdown to live is noticed.
void Modal_EventEntry::UpdateTimer() {
  const auto& current = QVEventManager::GetCurrentEvent();
  if (!current) return;
  const QVEventDefinition& event = *current;
  switch (event.GetEventState()) {
    case State::Countdown:
      SetText(TimePrefix, HudText("Script/StartsIn"));
      SetText(TimeLabel, QVEventDefinition::FormatTimeSpan(event.GetTimeUntilEventStarts()));
      SetText(ButtonLabel, HudText("Script/Button_Okay"));
      break;
    case State::Live:
      // A live camp event, or one the client is too old for, keeps the teaser open and counts down
      // to the end. Any other live event is handed to the live popup, which replaces this dialog.
      if (IsCampEvent(event) || UpdateNeeded()) {
        SetText(TimePrefix, HudText("Script/EndsIn"));
        SetText(TimeLabel, QVEventDefinition::FormatTimeSpan(event.GetTimeUntilEventEnds()));
        SetText(ButtonLabel, HudText("Script/Level_Play"));
      } else if (IsShowing()) {
        // Once: a teaser already closing has handed over.
        QVEventManager::ShowLiveEventPopup(PopupAdditionMode::REPLACE);
      }
      break;
    case State::Finished:
      // The refresh can come round again while the dialog is closing, so Hide is called only if it
      // is still showing.
      if (IsShowing()) Hide();
      break;
    // A pending event changes neither time nor prefix; the texts already there remain.
    case State::Pending:
      break;
  }
  // Comes after the switch so that it overrides the button text of any state. The condition is the
  // one OnAffirmativeButtonClick tests first, which keeps the text in step with the action; change
  // both together.
  if (!Unlocked(event) && InAHomeArea()) SetText(ButtonLabel, HudText("Script/Button_GetDragons"));
}

// Missing dragon power in a home area goes before a needed update, so a player with both is sent
// to the egg shop. The dialog closes after every branch, also when there is no event.
void Modal_EventEntry::OnAffirmativeButtonClick() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (event && !Unlocked(*event) && InAHomeArea()) {
    SendTeaserEvent("get_dragons");
    Screens().OpenEggShop();
  } else if (UpdateNeeded()) {
    SendTeaserEvent("upgrade");
    Screens().OpenStorePage();
  } else {
    SendTeaserEvent("okay");
  }
  Hide();
}

void Modal_EventEntry::OnCancelClick() {
  SendTeaserEvent("hide");
  Hide();
}

void Modal_EventEntry::onBeaconsClick() {
  SendTeaserEvent("Beacon_Info");
  const auto& event = QVEventManager::GetCurrentEvent();
  // Without an event the result is an empty optional. The test below checks data first, so the
  // event is not dereferenced when it is null.
  const auto data =
      event ? Screens().BeaconData(QVEventDefinition::GetBeaconType(event->GetEventType())) : std::nullopt;
  if (data && data->Levels && !data->Levels->empty() && event->IsMultiReward()) {
    // A quick event closes the teaser before its beacon dialog opens, while the normal beacon
    // dialog is stacked on top of the teaser, which stays open beneath it.
    if (QVEventManager::CheckIfUsingQuickEvent()) {
      Hide();
      PopupManager::Show(ModalDialogDefinition::Create("ModalQuickEventEntry_Beacon"), PopupAdditionMode::STACK);
    } else {
      PopupManager::Show(ModalDialogDefinition::Create("ModalEventEntry_Beacon"), PopupAdditionMode::STACK);
    }
    return;
  }
  // Fallback when there is no event, no beacon data, no levels, or a single reward: a general
  // description.
  PopupManager::Show(ModalDialogDefinition::Create("ModalDialog_BeaconRewardDescription"), PopupAdditionMode::STACK);
}

// Each enabling starts a new endless routine, so OnDisable has to stop it; otherwise several would
// refresh the same dialog after it was enabled again.
void Modal_EventEntry::OnEnable() { StartRoutine(EverySecond()); }
void Modal_EventEntry::OnDisable() { StopAllRoutines(); }

platform::Routine Modal_EventEntry::EverySecond() {
  while (true) {
    // Waits first, because InitFromDefinition has already made the first refresh.
    co_await platform::WaitForSeconds{1.0f};
    UpdateTimer();
  }
}

// --- Den event form

void Modal_EventEntry_DenEvent::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  const auto& current = QVEventManager::GetCurrentEvent();
  if (!current) return;
  SetText(TitleLabel, CampTitle(*current, "Script/Den_Event_Popup_Title"));
  // The template's image keeps its own look when the event has no teaser texture.
  if (platform::RawImage* image = TeaserImage.Get(); image && current->GetEventTeaserTexture())
    image->SetTexture(current->GetEventTeaserTexture());
  // Set in both directions, so the notice is switched off again if the dialog is filled once more
  // and no update is needed.
  SetActive(RootNeedsUpdate, UpdateNeeded());
  UpdateTimer();
}

// Follows the same states as the toolkit form but has no text for missing dragon power.
void Modal_EventEntry_DenEvent::UpdateTimer() {
  const auto& current = QVEventManager::GetCurrentEvent();
  if (!current) return;
  const QVEventDefinition& event = *current;
  switch (event.GetEventState()) {
    case State::Countdown:
      SetText(TimePrefix, HudText("Script/StartsIn"));
      SetText(TimeLabel, QVEventDefinition::FormatTimeSpan(event.GetTimeUntilEventStarts()));
      // In the den the button only closes the dialog, hence "okay"; elsewhere it also opens the
      // dens panel, so the text differs. OnAffirmativeButtonClick makes the same distinction.
      SetText(ButtonLabel, HudText(Screens().InDen() ? "Script/Button_Okay" : "Script/Den_UnlockDialog_Why1"));
      break;
    case State::Live:
      if (!IsCampEvent(event) && !UpdateNeeded()) {
        // A repeated refresh must not open the live popup again while this dialog is already
        // closing.
        if (IsShowing()) QVEventManager::ShowLiveEventPopup(PopupAdditionMode::REPLACE);
      } else {
        SetText(TimePrefix, HudText("Script/EndsIn"));
        SetText(TimeLabel, QVEventDefinition::FormatTimeSpan(event.GetTimeUntilEventEnds()));
        SetText(ButtonLabel, HudText("Script/Level_Play"));
      }
      break;
    case State::Finished:
      if (IsShowing()) Hide();
      break;
    case State::Pending:
      break;
  }
}

// Closes first, then acts. A needed update leads to the store page wherever the player is;
// otherwise the dens panel opens only from outside the den.
void Modal_EventEntry_DenEvent::OnAffirmativeButtonClick() {
  Hide();
  if (UpdateNeeded()) {
    Screens().OpenStorePage();
  } else if (!Screens().InDen()) {
    // Attached to the scene and not started on the dialog, because OnDisable stops all of the
    // dialog's routines and would end this one before its two frames had passed.
    SceneAttachment::AttachRoutine(ToggleDensPanelAfterTwoFrames(m_screens));
  }
}

void Modal_EventEntry_DenEvent::OnCancelClick() { Hide(); }

// Stacked, so the dialog stays open under the info popup.
void Modal_EventEntry_DenEvent::OnInfoButtonClick() { QVEventManager::ShowEventInfoPopup(PopupAdditionMode::STACK); }

void Modal_EventEntry_DenEvent::OnEnable() { StartRoutine(EverySecond()); }
void Modal_EventEntry_DenEvent::OnDisable() { StopAllRoutines(); }

platform::Routine Modal_EventEntry_DenEvent::EverySecond() {
  while (true) {
    co_await platform::WaitForSeconds{1.0f};
    UpdateTimer();
  }
}

// --- Templates

namespace {

using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// The base of the toolkit form's drawing order: panel and background at 60, sprites and the teaser
// at 61, labels and the slider's fill at 62. Raise them together, or texts may end up behind their
// backgrounds.
constexpr int kDepth = 60;

// The toolkit's dialog is laid out in its units, 330 x 560 around the screen's centre like the live
// event's own dialog; the engine UI's in the canvas's 1080 x 1920.
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, bool active = true) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(300, 20);
  label->gameObject().SetActive(active);
  return label;
}

platform::GameObject& Look(platform::GameObject& parent, const char* name, float x, float y, bool active) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  child.AddComponent<platform::UISprite>()->SetDepth(kDepth + 1);
  child.SetActive(active);
  return child;
}

// The handler is a template argument, so each button gets a listener bound at compile time to one
// member function and, at run time, to the given dialog.
template <auto Handler>
platform::UILabel* Button(platform::GameObject& parent, Modal_EventEntry* dialog, const char* name, float x, float y,
                          int width = 140, int height = 44) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(width, height);
  // The toolkit finds clicks through colliders, so without one the button would be drawn but not
  // react. It is added once the sprite has its size.
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  platform::UILabel* label = Label(child, "Label", 0.0f, 0.0f);
  // Leaves a margin inside the button: 140 x 44 gives a label of 130 x 32, and the 40 x 40 close
  // button one of 30 x 28.
  label->SetDimensions(width - 10, height - 12);
  return label;
}

// The engine UI counterpart of Button. It has one fixed size, the image goes on before the button,
// and the returned label lets the caller set or store the text.
template <auto Handler>
platform::TextLabel* EngineButton(platform::GameObject& parent, Modal_EventEntry_DenEvent* dialog, const char* name,
                                  float x, float y) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 260.0f, 90.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  return EngineChild(child, "Label", 0.0f, 0.0f, 260.0f, 90.0f).AddComponent<platform::TextLabel>();
}

}  // namespace

void RegisterEventEntryTemplates(platform::Engine& engine, const EventScreens& screens) {
  // The services are captured by value because the engine keeps the builder and can run it after
  // this function's reference has gone.
  engine.RegisterTemplate(Modal_EventEntry::kTemplate, [screens](platform::GameObject& go) {
    go.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* dialog = go.AddComponent<Modal_EventEntry>();
    dialog->m_screens = screens;
    auto* background = go.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    background->SetDimensions(330, 560);
    dialog->TitleLabel = Label(go, "TitleLabel", 0.0f, 248.0f);
    auto* teaser = ToolkitChild(go, "TeaserImage", 0.0f, 180.0f).AddComponent<platform::UITexture>();
    teaser->SetDepth(kDepth + 1);
    teaser->SetDimensions(300, 78);
    dialog->TeaserImage = teaser;
    dialog->EventDescription = Label(go, "EventDescription", 0.0f, 120.0f);
    dialog->EventDescriptionTwoLine = Label(go, "EventDescriptionTwoLine", 0.0f, 125.0f, false);
    dialog->EventDescriptionSubtext = Label(go, "EventDescriptionSubtext", 0.0f, 100.0f, false);
    for (int i = 0; i < 3; ++i) {
      const std::string name = "EventPopupActionInfoLabel_" + std::to_string(i);
      // Placed at heights 70, 46 and 22 and switched off; InitFromDefinition turns on only those
      // that receive a part of the action list.
      dialog->EventPopupActionInfoLabels.emplace_back(Label(go, name.c_str(), 0.0f, 70.0f - 24.0f * i, false));
    }
    dialog->EventInfoFloatingLabels.emplace_back(Label(go, "EventInfoFloatingLabel", 0.0f, -10.0f, false));
    dialog->TimePrefix = Label(go, "TimePrefix", -75.0f, -40.0f);
    // Prefix and time are 150 apart, so the default width of 300 would make them overlap; 140
    // leaves a gap of 10.
    dialog->TimePrefix.Get()->SetWidth(140);
    dialog->TimeLabel = Label(go, "TimeLabel", 75.0f, -40.0f);
    dialog->TimeLabel.Get()->SetWidth(140);
    platform::GameObject& requirement = ToolkitChild(go, "EntryRequirementContainer", 0.0f, -80.0f);
    requirement.SetActive(false);
    auto* track = requirement.AddComponent<platform::UISprite>();
    track->SetDepth(kDepth + 1);
    track->SetDimensions(240, 16);
    auto* slider = requirement.AddComponent<platform::UISlider>();
    auto* fill = ToolkitChild(requirement, "Fill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
    fill->SetDepth(kDepth + 2);
    fill->SetDimensions(240, 16);
    // The fill has the same 240 x 16 as the track and is of the Filled type, so the slider shows
    // progress by how much of it is drawn.
    fill->SetType(platform::UISprite::Type::Filled);
    slider->SetBackgroundWidget(track);
    slider->SetForegroundWidget(fill);
    dialog->EntryRequirementContainer = &requirement;
    dialog->EntryRequirementProgress = slider;
    dialog->EntryRequirementLabel = Label(requirement, "EntryRequirementLabel", 0.0f, 0.0f);
    dialog->ConnectionRequirement = &Look(go, "ConnectionRequirement", 0.0f, -80.0f, false);
    // The guide beside the requirements, with its speech bubble and the beacons' button.
    platform::GameObject& guide = Look(go, "ZuduNPC", -110.0f, -150.0f, false);
    dialog->ZuduNPC = &guide;
    platform::GameObject& noPower = Look(guide, "ZuduNoDP", 150.0f, 20.0f, false);
    platform::UILabel* noPowerLabel = Label(noPower, "Label", 0.0f, 0.0f);
    // This text is the format that InitFromDefinition completes with the dragon power threshold,
    // so a changed text has to keep its placeholder.
    noPowerLabel->SetText(HudText("Script/Event_Popup_Requirements_Not_Met"));
    noPowerLabel->SetWidth(180);
    dialog->ZuduNoDP = &noPower;
    platform::GameObject& upgrade = Look(guide, "ZuduUpgradeBeacon", 150.0f, 20.0f, false);
    dialog->ZuduUpgradeBeacon = &upgrade;
    dialog->ZuduButtonText = Button<&Modal_EventEntry::onBeaconsClick>(upgrade, dialog, "BeaconsButton", 0.0f, -20.0f);
    dialog->ButtonLabel =
        Button<&Modal_EventEntry::OnAffirmativeButtonClick>(go, dialog, "AffirmativeButton", 0.0f, -225.0f);
    Button<&Modal_EventEntry::OnCancelClick>(go, dialog, "CloseButton", 135.0f, 250.0f, 40, 40)->SetText("X");
  });
  engine.RegisterTemplate(Modal_EventEntry_DenEvent::kTemplate, [screens](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_EventEntry_DenEvent>();
    dialog->m_screens = screens;
    dialog->TitleLabel = EngineChild(root, "TitleLabel", 0.0f, 440.0f, 700.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->TeaserImage = EngineChild(root, "TeaserImage", 0.0f, 250.0f, 700.0f, 300.0f).AddComponent<platform::RawImage>();
    dialog->TimePrefix = EngineChild(root, "TimePrefix", -150.0f, 50.0f, 280.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->TimeLabel = EngineChild(root, "TimeLabel", 150.0f, 50.0f, 280.0f, 50.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& update = EngineChild(root, "RootNeedsUpdate", 0.0f, -80.0f, 700.0f, 60.0f);
    update.AddComponent<platform::TextLabel>()->SetText(HudText("Script/UpdateToPlay"));
    // Starts switched off; the text is fixed here, and InitFromDefinition decides only whether it
    // is shown.
    update.SetActive(false);
    dialog->RootNeedsUpdate = &update;
    // The label is stored without a text, since UpdateTimer writes it according to the event's
    // state. The two buttons below have fixed texts, so their labels are not kept.
    dialog->ButtonLabel =
        EngineButton<&Modal_EventEntry_DenEvent::OnAffirmativeButtonClick>(root, dialog, "AffirmativeButton", 0.0f, -400.0f);
    EngineButton<&Modal_EventEntry_DenEvent::OnInfoButtonClick>(root, dialog, "InfoButton", 330.0f, 440.0f)->SetText("i");
    EngineButton<&Modal_EventEntry_DenEvent::OnCancelClick>(root, dialog, "CloseButton", -330.0f, 440.0f)->SetText("X");
  });
}

}  // namespace ashvale
