/*
 * Chooses what the dragon house entry dialog shows and takes the player into the house level.
 * InitFromDefinition decides once, from the definition's stamp index and the mayhem state
 * DragonHouseManager reports; afterwards Update changes nothing but the countdown text. A
 * successful enter and the close box both end in Hide, and _didEnter tells it which of the two
 * happened. The last part builds the template, whose state names have to match those the dialog
 * asks for.
 */
#include "features/dragon_house/Modal_DragonHouseEntry.h"

#include <utility>

#include "core/TextFormat.h"
#include "game/DragonHouseEntryDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Modal_DragonHouseEntry");
  return logger;
}

void HouseFunnel(const std::string& type) {
  QVAnalyticsHelper::SendDHFunnelEvent(type, DragonHouseManager::SaveData().MayhemStampCount,
                                       DragonHouseManager::IsMayhemActive());
}

}  // namespace

// These names are also the keys of the state switch: the template makes one state per name and
// InitFromDefinition selects by it. "StampCollected" and "CrateCollected" are spelled out again in
// the template, so a rename has to reach both places. The return after the switch covers values
// outside the enum.
const char* Modal_DragonHouseEntry::PopupStateName(PopupState state) {
  switch (state) {
    case PopupState::Default: return "Default";
    case PopupState::MayhemInactive: return "MayhemInactive";
    case PopupState::MayhemActive: return "MayhemActive";
    case PopupState::StampCollected: return "StampCollected";
    case PopupState::CrateCollected: return "CrateCollected";
    case PopupState::TimeToClean: return "TimeToClean";
  }
  return "Default";
}

// The template makes Stamp0 to Stamp3 for both stamp rows, so a count outside 0 to 3 names a state
// that neither row has.
std::string Modal_DragonHouseEntry::StampStateName(std::int32_t stamps) { return "Stamp" + std::to_string(stamps); }

Modal_DragonHouseEntry::Modal_DragonHouseEntry() : UGUI_ModalDialog(platform::Ticks::Update) {}

// Counts the handles that still point to an animation, not the length of the list. A shortfall is
// only logged; PlayStampCollection skips an empty handle by itself.
void Modal_DragonHouseEntry::Start() {
  std::size_t animations = 0;
  for (const auto& animation : _stampAnimation)
    if (animation.Get()) ++animations;
  if (animations != 3) Log().Error("Missing stamp animations!");
}

void Modal_DragonHouseEntry::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Cleared on each setup, so that a later Hide counts as a cancel unless the player enters this
  // time.
  _didEnter = false;
  const auto* entry = dynamic_cast<const DragonHouseEntryDefinition*>(definition.get());
  // A null definition or one of another type ends up here too. It is handled like a press of the
  // enter button, and none of the state below is set up.
  if (entry == nullptr) {
    Log().Error("Initialized DH beacon popup with invalid definition.");
    OnEnterClick();
    return;
  }
  if (!entry->RewardId.empty()) {
    if (Component_UGUI_DrawnObjectIcon* icon = _imageReward.Get())
      (void)icon->CreateLayeredObject(entry->RewardId, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                      Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  }

  const std::int32_t index = entry->PlayStampIndex;
  const std::int32_t stamps = DragonHouseManager::GetMayhemStampCount();
  const bool crateToday = DragonHouseManager::DidCollectMayhemCrateToday();
  // The order of these tests is the priority. A stamp index of 3 means the crate as well, 1 or 2 a
  // stamp alone, and both outrank a running mayhem, which in turn outranks cleaning. With none of
  // these, one stamp or more gives MayhemInactive and no stamp gives Default.
  if (index == 3) {
    m_state = PopupState::CrateCollected;
  } else if (index >= 1) {
    m_state = PopupState::StampCollected;
  } else if (DragonHouseManager::IsMayhemActive()) {
    m_state = PopupState::MayhemActive;
    // The config can be null; the text then ends in "/0".
    const DragonHouseConfig* config = DragonHouseManager::Config();
    UIUtils::SafeSetText(_textBunniesRemaining,
                         std::to_string(DragonHouseManager::GetMayhemBunniesCollected()) + "/" +
                             std::to_string(config ? config->MayhemConfig.BunnySpawnAmount : 0));
  } else if (DragonHouseManager::IsTimeToClean()) {
    m_state = PopupState::TimeToClean;
  } else {
    m_state = stamps >= 1 ? PopupState::MayhemInactive : PopupState::Default;
  }
  UIUtils::SafeSetState(_stateSwitch, PopupStateName(m_state));

  // The stamp just collected decides first, then a crate collected today, then the plain count.
  // With index 0, a count of 0 and a crate collected today the row shows Stamp3, not Stamp0.
  m_stampsShown = index >= 1 ? index : crateToday ? 3 : stamps;
  UIUtils::SafeSetState(_stateStampsFull, StampStateName(m_stampsShown));
  // Has to come after the state switch was set above, because that is what turns the full row on
  // or off. The compact row stands in when the full one is not visible, no stamp is being played
  // and there is a stamp or a crate to show.
  const StateSwitch* full = _stateStampsFull.Get();
  const bool compact =
      !(full && full->gameObject().activeInHierarchy()) && index == 0 && (stamps >= 1 || crateToday);
  if (StateSwitch* row = _stateStampsCompact.Get()) {
    row->gameObject().SetActive(compact);
    if (compact) row->SetState(StampStateName(m_stampsShown));
  }
  if (index >= 1) {
    // The definition counts stamps from 1 and the animations from 0: index 3 plays animation 2 and
    // then the crate.
    PlayStampCollection(index - 1);
    if (index == 3) PlayCrateCollection();
  }
  // A negative time makes the call below write the text at once instead of waiting for the second
  // to pass.
  _lastUpdateTime = -1.0;
  UpdateCountdown();
  platform::EngineLog::Log(std::string("Dragon house: the entry dialog shows ") + PopupStateName(m_state) + " with " +
                           std::to_string(m_stampsShown) + " stamps");
}

// Takes an index from 0. One outside the list is logged and ignored, while an empty handle inside
// it is passed over silently.
void Modal_DragonHouseEntry::PlayStampCollection(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(_stampAnimation.size())) {
    Log().Error(TextFormat::Format("Tried to play invalid stamp collection animation, index={0}", index));
    return;
  }
  if (platform::Animation* animation = _stampAnimation[static_cast<std::size_t>(index)].Get()) animation->Play();
}

void Modal_DragonHouseEntry::PlayCrateCollection() {
  if (platform::Animation* animation = _crateAnimation.Get()) animation->Play();
}

void Modal_DragonHouseEntry::Update() { UpdateCountdown(); }

void Modal_DragonHouseEntry::UpdateCountdown() {
  const double now = engine().clock().time();
  // Limits the text to one write per second although Update calls this more often: after a write
  // at 10.2 the calls before 11.2 return here.
  if (_lastUpdateTime >= 0.0 && now - _lastUpdateTime < 1.0) return;
  _lastUpdateTime = now;
  // Without a mayhem the remaining time is 0, which the line below turns into "--", as it does for
  // a mayhem that has run out.
  const std::int64_t remaining = DragonHouseManager::IsMayhemActive() ? DragonHouseManager::GetMayhemSecondsRemaining() : 0;
  UIUtils::SafeSetText(_textTimeRemaining,
                       remaining < 1 ? std::string("--") : Component_NGUI_LevelTimer::FormatTimeSpan(static_cast<double>(remaining)));
}

void Modal_DragonHouseEntry::OnEnterClick() {
  // Checked before anything is reported or hidden: without a config the dialog stays open under
  // the error popup and can be tried again or closed.
  if (!DragonHouseManager::Config()) {
    DragonHouseManager::ReportDataProblem();
    DragonHouseManager::ShowGenericErrorPopup();
    return;
  }
  // Must be set before Hide() is called below, or the entry would also be reported as
  // confirm_cancel.
  _didEnter = true;
  HouseFunnel("confirm_ok");
  HouseFunnel("success");
  if (DragonHouseManager::IsMayhemActive())
    QVAnalyticsHelper::TryRegisterMayhemFtueEvent(MayhemFtueStep::camp_dialogue, MayhemFtueType::fail);
  Hide();
  platform::EngineLog::Log("Dragon house: entering " + DragonHouseManager::GetDefaultHouseLevelId());
  DragonHouseManager::LoadDefaultHouseLevel();
}

// The close box calls this directly, so a close without entering sends the cancel event from here.
void Modal_DragonHouseEntry::Hide() {
  if (!_didEnter) HouseFunnel("confirm_cancel");
  UGUI_ModalDialog::Hide();
}

// --- Template

namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

// The handler is a template argument and D is deduced from dialog, so a caller names just the
// method, as in ButtonOf<&Modal_DragonHouseEntry::Hide>(root, ...).
template <auto Handler, class D>
void ButtonOf(platform::GameObject& parent, const char* name, float x, float y, D* dialog) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 200.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(Bound<Handler>(dialog));
}

// A state switch on a new child whose states each show a child of that name.
StateSwitch* Switch(platform::GameObject& parent, const char* name, const std::vector<std::string>& states) {
  platform::GameObject& root = EngineChild(parent, name, 0.0f, 0.0f, 600.0f, 200.0f);
  auto* stateSwitch = root.AddComponent<StateSwitch>();
  // Starts from an empty list, so the switch has exactly the given states, in the given order.
  stateSwitch->States.clear();
  for (const std::string& state : states) {
    platform::GameObject& shown = EngineChild(root, state.c_str(), 0.0f, 0.0f, 600.0f, 200.0f);
    stateSwitch->States.emplace_back(StateSwitch::StateContainer{state, {&shown}});
  }
  return stateSwitch;
}

}  // namespace

void RegisterDragonHouseEntryTemplate(platform::Engine& engine) {
  // Makes repeated registration harmless: the first template under this name stays.
  if (engine.HasTemplate(DragonHouseEntryDefinition::kTemplate)) return;
  engine.RegisterTemplate(DragonHouseEntryDefinition::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Modal_DragonHouseEntry>();
    std::vector<std::string> states;
    for (const auto state : {Modal_DragonHouseEntry::PopupState::Default, Modal_DragonHouseEntry::PopupState::MayhemInactive,
                             Modal_DragonHouseEntry::PopupState::MayhemActive, Modal_DragonHouseEntry::PopupState::StampCollected,
                             Modal_DragonHouseEntry::PopupState::CrateCollected, Modal_DragonHouseEntry::PopupState::TimeToClean})
      states.emplace_back(Modal_DragonHouseEntry::PopupStateName(state));
    dialog->_stateSwitch = Switch(root, "States", states);
    // Inclusive: the full stamp row belongs to two states.
    dialog->_stateSwitch.Get()->_mode = StateSwitch::Mode::Inclusive;
    std::vector<std::string> stamps;
    for (std::int32_t i = 0; i <= 3; ++i) stamps.push_back(Modal_DragonHouseEntry::StampStateName(i));
    // The full row stands in the stamp and crate states; the other states show the compact one.
    StateSwitch* full = Switch(root, "StampsFull", stamps);
    dialog->_stateStampsFull = full;
    // Adds the full row to the objects of both states, next to the child each state already has. A
    // name that matches no state is passed over without a message.
    for (const char* state : {"StampCollected", "CrateCollected"})
      for (auto& container : dialog->_stateSwitch.Get()->States)
        if (container && container->Name == state) container->GameObjects.emplace_back(&full->gameObject());
    full->gameObject().SetActive(false);
    dialog->_stateStampsCompact = Switch(root, "StampsCompact", stamps);
    // The order of adding is the index PlayStampCollection takes: StampAnimation1 is index 0 at x
    // -200, StampAnimation2 index 1 at 0, StampAnimation3 index 2 at 200. Start expects these
    // three.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "StampAnimation" + std::to_string(i + 1);
      // A child of the full row, so it can be seen only while that row is active.
      platform::GameObject& stamp = EngineChild(full->gameObject(), name.c_str(), -200.0f + 200.0f * static_cast<float>(i),
                                                0.0f, 100.0f, 100.0f);
      dialog->_stampAnimation.emplace_back(stamp.AddComponent<platform::Animation>());
    }
    dialog->_crateAnimation = EngineChild(root, "CrateAnimation", 0.0f, -150.0f, 200.0f, 200.0f).AddComponent<platform::Animation>();
    dialog->_textTimeRemaining =
        EngineChild(root, "TextTimeRemaining", 0.0f, 300.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->_textBunniesRemaining =
        EngineChild(root, "TextBunniesRemaining", 0.0f, 240.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->_imageReward =
        EngineChild(root, "ImageReward", 0.0f, -150.0f, 200.0f, 200.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    ButtonOf<&Modal_DragonHouseEntry::OnEnterClick>(root, "EnterButton", 0.0f, -400.0f, dialog);
    ButtonOf<&Modal_DragonHouseEntry::Hide>(root, "CloseBox", 370.0f, 470.0f, dialog);
  });
}

}  // namespace ashvale
