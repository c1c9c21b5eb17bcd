/*
 * Puts an instance of a bar template above a followed object and keeps it there until one side
 * goes away. Attach registers the templates, adds the meter component to the followed object and
 * returns an adapter that reaches the meter only through a handle, so the adapter's stored values
 * outlive the bar. Each frame Update lets the fill callback write the slider and label, then
 * LateUpdate moves the bar. The bar hangs under the board's UI root and not under the followed
 * object, so every teardown path has to settle the fate of both meter and bar.
 */
#include "board/Component_ProgressMeter.h"

#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/DrawnObject.h"
#include "board/ProgressMeter_TimeDown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

// The board's bar templates: a toolkit slider with a label; the build bar also has a speed-up button.
constexpr const char* k_plainBarTemplates[] = {
    "NGUI_InWorld_ProgressMeter_Harvest",      "NGUI_InWorld_ProgressMeter_HP_Normal",
    "NGUI_InWorld_ProgressMeter_DeadeningTile", "NGUI_InWorld_ProgressMeter_Sleep",
    "NGUI_InWorld_ProgressMeter_Emit",          "NGUI_InWorld_ProgressMeter_AlarmBonus",
    "NGUI_InWorld_ProgressMeter_Fog",           "NGUI_InWorld_ProgressMeter_DenUnlock",
    "NGUI_InWorld_ProgressMeter_DragonPowerUnlock", "NGUI_InWorld_ProgressMeter_MoodPoints",
};
constexpr const char* k_speedUpBarTemplate = "NGUI_InWorld_ProgressMeter_Build";
constexpr const char* k_timeDownBarTemplates[] = {"NGUI_InWorld_TimedownMeter", "NGUI_InWorld_TimedownMeter_Dupe"};
// Size before the meter's scale is applied: 200 x 0.004166667 makes the bar about 0.83 wide and 32
// makes it about 0.13 high in the space of the UI root.
constexpr int k_barWidth = 200;
constexpr int k_barHeight = 32;

platform::UILabel* AddLabel(platform::Engine& engine, platform::GameObject& bar, const char* name) {
  return engine.CreateGameObject(name, &bar.transform())->AddComponent<platform::UILabel>();
}

// The label made here is the first one below the bar. Init's label search and the rider's first
// label both count on finding it.
void BuildBar(platform::Engine& engine, platform::GameObject& bar) {
  bar.AddComponent<platform::UIWidget>()->SetDimensions(k_barWidth, k_barHeight);
  bar.AddComponent<platform::UISlider>();
  AddLabel(engine, bar, "Label");
}

// The meter interface of the board over a live bar; it keeps what it is given for when the bar is
// gone (or never came), so the board's own logic runs the same with or without an interface.
class AttachedProgressMeter final : public IProgressMeter {
 public:
  // A null meter is allowed and leaves the width at 0; with a fresh template bar it starts at 200.
  // Whether there is a label follows what the caller asked for, not whether the bar turned out to
  // have one.
  AttachedProgressMeter(Component_ProgressMeter* meter, LabelSearch labelSearch)
      : m_meter(meter), m_hasLabel(labelSearch == LabelSearch::On) {
    if (meter != nullptr)
      if (const auto* widget = BarWidget()) m_width = widget->width();
  }
  // Dropping the adapter destroys the bar, so the caller must hold the adapter for as long as the
  // bar should show.
  ~AttachedProgressMeter() override { DetachProgressBar(); }

  float Value() const override { return m_value; }
  // The value is stored before the slider is looked up, so Value() returns the last value given
  // even with no bar.
  void SetValue(float value) override {
    m_value = value;
    if (Component_ProgressMeter* meter = m_meter.Get())
      if (platform::UISlider* slider = meter->ProgressBarSlider()) slider->SetValue(value);
  }
  // Clearing the handle makes a second call, such as the one from the destructor, do nothing.
  // Value, label and width stay readable.
  void DetachProgressBar() override {
    if (Component_ProgressMeter* meter = m_meter.Get()) meter->DetachProgressBar();
    m_meter = nullptr;
  }
  bool HasLabel() const override { return m_hasLabel; }
  std::string Label() const override { return m_label; }
  // Without a label search the text is dropped and Label() stays empty. With one, the text is kept
  // even if the bar has no label to show it.
  void SetLabel(std::string_view text) override {
    if (!m_hasLabel) return;
    m_label = std::string(text);
    if (Component_ProgressMeter* meter = m_meter.Get())
      if (platform::UILabel* label = meter->OptionalLabel()) label->SetText(m_label);
  }
  int Width() const override { return m_width; }
  void SetWidth(int width) override {
    m_width = width;
    if (platform::UIWidget* widget = BarWidget()) widget->SetWidth(width);
  }
  // The base class gets the action first, even when there is no meter, because SpeedUpClicked and
  // the board's own logic work without a bar.
  void TryInitSpeedUpButton(std::function<void()> onClick, bool show) override {
    IProgressMeter::TryInitSpeedUpButton(onClick, show);
    Component_ProgressMeter* meter = m_meter.Get();
    if (meter == nullptr) return;
    // A click on the button goes through the board's gate: it acts only while the button is shown.
    std::weak_ptr<int> alive = m_alive;
    // The meter stores this lambda, which holds a plain pointer to the adapter. The weak token
    // expires together with the adapter, so a click that arrives later returns without touching
    // it.
    meter->TryInitSpeedUpButton([this, alive] {
      if (!alive.expired()) SpeedUpClicked();
    });
    // The board's caller decided whether it shows (the saved camp, manual wake and sleep, a speed-up
    // already bought).
    if (Component_SpeedUpButton* button = meter->SpeedUpComponent()) button->gameObject().SetActive(show);
  }
  void ActivateSpeedUp() override {
    IProgressMeter::ActivateSpeedUp();
    if (Component_ProgressMeter* meter = m_meter.Get()) meter->ActivateSpeedUp();
  }

 private:
  // Looked up anew on each call, because the meter, its bar or the widget can go away between
  // calls; a missing link gives null.
  platform::UIWidget* BarWidget() const {
    Component_ProgressMeter* meter = m_meter.Get();
    platform::GameObject* bar = meter != nullptr ? meter->ProgressBar() : nullptr;
    return bar != nullptr ? bar->GetComponent<platform::UIWidget>() : nullptr;
  }

  platform::Handle<Component_ProgressMeter> m_meter;
  // Only the lifetime of this token matters; its number is not read.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  float m_value = 0.0f;
  bool m_hasLabel = false;
  std::string m_label;
  int m_width = 0;
};

// The board object the meter's followed object belongs to: on it or above it, or below it (a bar that
// follows an object's root); none for an object off the board.
const DrawnObject* DrawnObjectOf(const platform::GameObject& followed) {
  // The search upwards comes first, so an object inside a board object resolves to the one that
  // encloses it, even if others lie below. Inactive objects count in both directions.
  if (const auto* above = followed.GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes)) return above;
  return followed.GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
}

}  // namespace

// On failure no member has been set yet. The caller should destroy the meter, as Attach does;
// otherwise Verify ends it at the next update, since it has no bar.
bool Component_ProgressMeter::Init(platform::GameObject& positionRelativeTo, std::string_view templateName,
                                   float verticalDisplacement, bool searchForLabelToUpdate) {
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(templateName);
  platform::GameObject* bar = prefab ? prefab->Instantiate() : nullptr;
  if (bar == nullptr) {
    platform::EngineLog::LogError("The progress bar template " + std::string(templateName) + " is missing");
    return false;
  }
  Init(positionRelativeTo, *bar, verticalDisplacement, searchForLabelToUpdate);
  return true;
}

void Component_ProgressMeter::Init(platform::GameObject& positionRelativeTo, platform::GameObject& barObject,
                                   float verticalDisplacement, bool searchForLabelToUpdate) {
  m_positionRelativeTo = &positionRelativeTo;
  m_progressBar = &barObject;
  // Activated before the label search below, which does not ask for inactive objects.
  barObject.SetActive(true);
  platform::Transform& bar = barObject.transform();
  const DrawnObject* owner = DrawnObjectOf(positionRelativeTo);
  // BoardOf is asked only when no board object is found, not when one is found without a board.
  // With no board at all the bar keeps its present parent and layer.
  if (Board* board = owner != nullptr ? owner->GetBoard() : BoardOf(*this)) {
    platform::GameObject& root = board->InWorldUIRoot();
    bar.SetParent(&root.transform());
    barObject.SetLayer(root.layer());
  }
  // The local values are set after the parent, so that they count from the UI root and not from
  // wherever the template was instantiated.
  bar.SetLocalPosition({0.0f, 0.0f, 0.0f});
  bar.SetLocalRotationZ(0.0f);
  bar.SetLocalScale(k_NGUItoWorldProgressMeterScale);
  m_progressBarSlider = barObject.GetComponent<platform::UISlider>();
  m_verticalDisplacement = verticalDisplacement;
  if (searchForLabelToUpdate) m_optionalLabel = barObject.GetComponentInChildren<platform::UILabel>();
  // Places the bar right away, so it does not sit at the root's origin until the first LateUpdate.
  UpdatePosition();
}

// Replaces any earlier callback; an empty one switches filling off. Returns the meter so that
// calls can be chained.
Component_ProgressMeter* Component_ProgressMeter::CallOnUpdate(FillCallback callback) {
  _callback = std::move(callback);
  return this;
}

// Takes effect at the next LateUpdate. The bar stays under the UI root chosen by Init and keeps
// its vertical displacement.
void Component_ProgressMeter::UpdateRelativePosition(platform::GameObject& positionRelativeTo) {
  m_positionRelativeTo = &positionRelativeTo;
}

// The button handle is overwritten even when the bar has no button, and in that case the action is
// not stored.
void Component_ProgressMeter::TryInitSpeedUpButton(std::function<void()> onClick) {
  platform::GameObject* bar = m_progressBar.Get();
  Component_SpeedUpButton* button = bar != nullptr ? bar->GetComponentInChildren<Component_SpeedUpButton>() : nullptr;
  m_speedUpComponent = button;
  if (button == nullptr) return;
  m_Event_SpeedUpButtonClicked = std::move(onClick);
  button->m_progressMeter = this;
  // The button shows only once the camp has been saved.
  platform::GameObject* followed = m_positionRelativeTo.Get();
  const DrawnObject* owner = followed != nullptr ? DrawnObjectOf(*followed) : nullptr;
  const BoardContext& context = owner != nullptr ? owner->Context() : BoardContextOf(*this);
  // This only hides the button. The adapter sets the button's visibility after this call, so its
  // show argument has the last word.
  if (!context.Services().CampSaveFileExists()) button->gameObject().SetActive(false);
}

// An empty action is checked first because calling an empty std::function throws. The local copy
// keeps the captured values alive if the action destroys this meter while it runs.
void Component_ProgressMeter::SpeedUpButtonClicked() {
  if (!m_Event_SpeedUpButtonClicked) return;
  const std::function<void()> action = m_Event_SpeedUpButtonClicked;  // the action may detach the bar
  action();
}

void Component_ProgressMeter::ActivateSpeedUp() {
  if (Component_SpeedUpButton* button = m_speedUpComponent.Get()) button->gameObject().SetActive(false);
}

// The bar handle doubles as the guard: once it is empty, further calls return early.
void Component_ProgressMeter::DetachProgressBar() {
  platform::GameObject* bar = m_progressBar.Get();
  if (bar == nullptr) return;
  engine().Destroy(bar);
  // Cleared before the meter is destroyed, so that OnDestroy finds no bar and does not destroy it
  // a second time.
  m_progressBar = nullptr;
  engine().Destroy(this);
}

// Lets the bar outlive the meter. The handle must be empty before the meter goes, or OnDestroy
// would take the bar along.
void Component_ProgressMeter::Detach() {
  m_progressBar = nullptr;
  engine().Destroy(this);
}

void Component_ProgressMeter::OnDestroy() {
  if (platform::GameObject* bar = m_progressBar.Get()) engine().Destroy(bar);
  m_progressBar = nullptr;
}

// A bar without a slider counts as lost too: the meter is destroyed, and OnDestroy then removes
// such a bar. Callers must stop when this returns false.
bool Component_ProgressMeter::Verify() {
  if (m_progressBar.Get() != nullptr && m_progressBarSlider.Get() != nullptr) return true;
  engine().Destroy(this);
  return false;
}

void Component_ProgressMeter::Update() {
  if (!Verify()) return;
  // The slider is not null here, but the label is null when no search was asked for or none was
  // found.
  if (_callback) _callback(m_progressBarSlider.Get(), m_optionalLabel.Get());
}

void Component_ProgressMeter::LateUpdate() {
  // Checked again because the fill callback, or other code run since Update, may have removed the
  // bar.
  if (!Verify()) return;
  UpdatePosition();
  // Keeps where the bar really is, not where it was meant to go. If other code moves the bar, the
  // next comparison sees a difference and puts it back.
  m_lastPosition = m_progressBar.Get()->transform().position();
}

void Component_ProgressMeter::UpdatePosition() {
  platform::GameObject* bar = m_progressBar.Get();
  platform::GameObject* followed = m_positionRelativeTo.Get();
  // When the followed object is gone the bar stays at its last place; this alone does not end the
  // meter.
  if (bar == nullptr || followed == nullptr) return;
  // For an object at (2, 1, 0) and a displacement of 0.5 the target is (2, 1.8, -1): 0.3 is added
  // to the height and -1 to the depth.
  const platform::Vector3 at = followed->transform().position();
  const platform::Vector3 target{at.x, at.y + m_verticalDisplacement + k_extraVerticalDisplacement,
                                 at.z + k_meterZAddition};
  const platform::Vector3 delta = target - m_lastPosition;
  // Compares squared lengths, which saves a square root: about 1e-10 squared means moves shorter
  // than about 0.00001 are not written.
  if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < 9.9999994e-11f) return;
  bar->transform().SetPosition(target);
  ++m_positionWrites;
}

std::unique_ptr<IProgressMeter> Component_ProgressMeter::Attach(platform::GameObject& follow,
                                                                std::string_view templateName,
                                                                float verticalDisplacement, LabelSearch labelSearch) {
  // The board's own bars are built in: they are there before the first one is needed.
  RegisterBarTemplatesFor(follow.engine());
  auto* meter = follow.AddComponent<Component_ProgressMeter>();
  // Without a bar the component is removed and the adapter gets null, so the caller still receives
  // a working interface and never a null pointer.
  if (!meter->Init(follow, templateName, verticalDisplacement, labelSearch == LabelSearch::On)) {
    follow.engine().Destroy(meter);
    meter = nullptr;
  }
  return std::make_unique<AttachedProgressMeter>(meter, labelSearch);
}

// May be called for each new bar: names the engine already has are skipped, so a template
// registered earlier wins. The builders hold the engine by reference and must not run after it is
// gone.
void Component_ProgressMeter::RegisterBarTemplatesFor(platform::Engine& engine) {
  for (const char* name : k_plainBarTemplates)
    if (!engine.HasTemplate(name))
      engine.RegisterTemplate(name, [&engine, name](platform::GameObject& bar) {
        BuildBar(engine, bar);
        // The timer bar carries two labels its feature writes into.
        if (std::string_view(name) == "NGUI_InWorld_ProgressMeter_AlarmBonus") {
          auto* rider = bar.AddComponent<Component_ProgressMeterRider>();
          // Looked up before "Label2" is added, so it can only find the label from BuildBar.
          // Inactive objects are included in case the bar is built while switched off.
          rider->OptionalLabel_1 = bar.GetComponentInChildren<platform::UILabel>(platform::IncludeInactive::Yes);
          rider->OptionalLabel_2 = AddLabel(engine, bar, "Label2");
        }
      });
  if (!engine.HasTemplate(k_speedUpBarTemplate))
    engine.RegisterTemplate(k_speedUpBarTemplate, [&engine](platform::GameObject& bar) {
      BuildBar(engine, bar);
      platform::GameObject* buttonObject = engine.CreateGameObject("SpeedUpButton", &bar.transform());
      buttonObject->AddComponent<platform::UIWidget>()->SetDimensions(64, 64);
      platform::UIToolkit::AddWidgetCollider(*buttonObject);
      auto* speedUp = buttonObject->AddComponent<Component_SpeedUpButton>();
      // A click goes from the button to Clicked, then to the meter's SpeedUpButtonClicked and its
      // stored action. Until TryInitSpeedUpButton links the button to a meter, clicks do nothing.
      buttonObject->AddComponent<platform::UIButton>()->onClick().AddListener(
          platform::SerialEvent<>::Listener::Bind<&Component_SpeedUpButton::Clicked>(speedUp));
    });
  for (const char* name : k_timeDownBarTemplates) {
    if (engine.HasTemplate(name)) continue;
    engine.RegisterTemplate(name, [&engine](platform::GameObject& bar) {
      // Does not use BuildBar, because these bars carry a header and a timer label in place of the
      // single plain one.
      bar.AddComponent<platform::UIWidget>()->SetDimensions(k_barWidth, k_barHeight);
      auto* slider = bar.AddComponent<platform::UISlider>();
      auto* timeDown = bar.AddComponent<ProgressMeter_TimeDown>();
      timeDown->m_meter = slider;
      timeDown->m_label_header = AddLabel(engine, bar, "Header");
      timeDown->m_label_timer = AddLabel(engine, bar, "Timer");
      timeDown->m_sprite_clock = engine.CreateGameObject("Clock", &bar.transform());
      platform::GameObject* skull = engine.CreateGameObject("Skull", &bar.transform());
      // A new bar starts with the clock showing and the skull hidden.
      skull->SetActive(false);
      timeDown->m_sprite_skull = skull;
    });
  }
}

void Component_SpeedUpButton::Start() {
  // Hidden while manual wake and sleep is on (a button hidden by its meter stays hidden).
  if (AshvaleAppConfig::MANUAL_WAKE_SLEEP_ENABLED()) gameObject().SetActive(false);
}

void Component_SpeedUpButton::Clicked() {
  if (Component_ProgressMeter* meter = m_progressMeter.Get()) meter->SpeedUpButtonClicked();
}

}  // namespace ashvale
