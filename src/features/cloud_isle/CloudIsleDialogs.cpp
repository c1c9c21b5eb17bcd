/*
 * Builds and drives the cloud isle's popups. RegisterCloudIsleDialogTemplates stores builders that
 * assemble the widgets, hand them to the dialog's handles and bind the buttons; InitFromDefinition
 * later fills an opened dialog, and the button handlers act on it. What the dialogs show and
 * change belongs to the manager, which is looked up through CloudIsleBeacon::Services at each use
 * and may be absent. The modal, reminder and unlock dialogs share one picture, read from a bundled
 * asset by making a temporary object, while the mystic cloud lock dialog draws board icons
 * instead.
 */
#include "features/cloud_isle/CloudIsleDialogs.h"

#include <utility>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "core/Timer.h"
#include "features/cloud_isle/CloudIsleBeacon.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "game/CameraManager.h"
#include "game/PlayedBoard.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

constexpr const char* kPictureAsset = "CloudIsle_DialogueImage";

// Null both when no manager getter has been installed and when the getter finds none, so callers
// test the result. It is asked for again at each use, and no dialog keeps the pointer.
CloudIsleManager* Manager() {
  const auto& services = CloudIsleBeacon::Services();
  return services.manager ? services.manager() : nullptr;
}

// Works for any widget type with SetText. A handle whose widget is unset or gone is skipped, so a
// template without that label does not stop the dialog.
template <class T>
void SetText(const platform::Handle<T>& label, std::string text) {
  if (T* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

std::optional<std::string> CloudIsleDialogPicture() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IAssetBundleService>()) return std::nullopt;
  IAssetBundleService& bundles = locator.GetService<IAssetBundleService>();
  // Without the cloud isle's bundle in the asset map the template's picture stays.
  if (!bundles.IsAssetBundled(kPictureAsset)) return std::nullopt;
  const std::shared_ptr<const BundleAsset> asset = bundles.GetAsset(kPictureAsset, BundleAssetType::Template);
  platform::Engine* engine = platform::Engine::Current();
  // The asset's data is used as a template name, so it must be known to the engine before it can
  // be instantiated.
  if (!asset || !engine || !engine->HasTemplate(asset->data)) return std::nullopt;
  // The sprite can be read only from a live object, so one is made, inspected and destroyed within
  // this call. Nothing is cached: each dialog that opens repeats the work.
  platform::GameObject* made = engine->InstantiateTemplate(asset->data);
  if (!made) return std::nullopt;
  std::optional<std::string> sprite;
  // The renderer may sit on an inactive child, so inactive objects are searched too. The sprite
  // name is copied out before Destroy, because the renderer goes with its object.
  if (const auto* renderer = made->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
      renderer && !renderer->sprite().empty())
    sprite = renderer->sprite();
  engine->Destroy(made);
  return sprite;
}

void ApplyCloudIsleDialogPicture(const platform::Handle<platform::Image>& image) {
  // Tested first so that no temporary object is made for an image that no longer exists.
  platform::Image* target = image.Get();
  if (!target) return;
  if (std::optional<std::string> picture = CloudIsleDialogPicture()) target->SetSprite(std::move(*picture));
}

// --- Info and reset

void Component_UGUI_ModalCloudIsle::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type casts to null. Render and Update then return at once, and the
  // dialog keeps what its template gave it.
  _definition = std::dynamic_pointer_cast<ModalDefinition>(definition);
  if (_definition) Render();
}

void Component_UGUI_ModalCloudIsle::Render() {
  if (!_definition) return;
  // The string from ModeName selects the panel, so it must equal one of the state names "Info" and
  // "Reset" given to the StateSwitch in the template below.
  if (StateSwitch* mode = ModeStateSwitch.Get()) mode->SetState(ModeName(_definition->Mode));
  ApplyCloudIsleDialogPicture(BackgroundImage);
  // Called directly so that the countdown and price are filled as the dialog opens, not first at
  // the next frame's tick. In Info mode it returns without touching the labels.
  Update();
  platform::EngineLog::Log(std::string("CloudIsle: the cloud isle dialog opens in ") + ModeName(_definition->Mode) +
                           " mode");
}

void Component_UGUI_ModalCloudIsle::Update() {
  if (!_definition || _definition->Mode != CloudIsleModalMode::Reset) return;
  const CloudIsleManager* manager = Manager();
  if (!manager) return;
  SetText(NextIsleTimeLeftText,
          Timer::GetDisplayString(static_cast<double>(manager->GetTimeLeftForNextIsle()), LeadingZeros::No));
  SetText(GemCostLabel, std::to_string(manager->ResetGemCost()));
}

void Component_UGUI_ModalCloudIsle::BT_OnOkayButtonClicked() {
  Hide();
}

void Component_UGUI_ModalCloudIsle::BT_OnTapPayToReset() {
  // The dialog is hidden before the manager is asked, because ResetCompleteDay can raise the
  // not-enough-gems flow inside the call. No result is awaited here: a refused or failed reset
  // does not bring this dialog back.
  Hide();
  platform::EngineLog::Log("CloudIsle: pay to reset tapped");
  if (CloudIsleManager* manager = Manager()) manager->ResetCompleteDay(true);
}

// --- Surfacing

void Component_UGUI_ModalCloudIsle_Surfacing::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  ApplyCloudIsleDialogPicture(ImageContainer);
  platform::EngineLog::Log("CloudIsle: the reminder dialog opens");
}

void Component_UGUI_ModalCloudIsle_Surfacing::BT_OnOkayButtonClicked() {
  Hide();
  const CloudIsleManager* manager = Manager();
  // Without a manager, or while the beacon has no board object, the dialog just closes and the
  // camera stays where it is.
  if (DrawnObject* beacon = manager ? manager->GetBeaconDrawnObject() : nullptr)
    CameraManager::SetFollowTarget(beacon, true, false);
}

// --- Unlock

void Modal_UnlockCloudIsle::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  Modal_UnlockDPFeature::InitFromDefinition(definition);
  ApplyCloudIsleDialogPicture(BackgroundImage);
}

// --- Mystic cloud lock

void Modal_MysticCloudLock::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const BoardSite site = m_board.Site();
  // Both pairs deduce to the same type, since the literals decay to const char*; the braced list
  // needs that to be iterated.
  for (auto [holder, name] : {std::pair{m_drawnIcon_lock.Get(), "MysticCloud_LockAndCloudsImage"},
                              std::pair{m_drawnIcon_howTo.Get(), "MysticCloud_HowToUnlock"}}) {
    // A holder that already has children has its icon, so initialising the same dialog again does
    // not stack a second one on top.
    if (!holder || !holder->transform().children().empty()) continue;
    (void)DrawnObject::CreateIcon_ForNGUI(site, name, *holder, false);
  }
}

// --- Templates

namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y, std::string text = {}) {
  auto* label = EngineChild(parent, name, x, y, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
  // Empty text leaves the label untouched; the countdown, price and progress labels are made that
  // way and get their text later.
  if (!text.empty()) label->SetText(std::move(text));
  return label;
}

platform::Image* Picture(platform::GameObject& parent, const char* name, float width, float height) {
  auto* image = EngineChild(parent, name, 0.0f, 0.0f, width, height).AddComponent<platform::Image>();
  // The sprite that stays visible when CloudIsleDialogPicture finds nothing to replace it with.
  image->SetSprite("CloudIsle_Dialog_Default");
  return image;
}

// The handler is a template argument and the dialog a plain pointer, so the listener binds a
// member function to this one instance. The button lives under the dialog's own root object.
template <auto Handler, class D>
void ButtonOf(platform::GameObject& parent, const char* name, float x, float y, D* dialog) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 200.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(Bound<Handler>(dialog));
}

std::string Term(const char* term) {
  return ScriptLocalization::Get(term);
}

}  // namespace

// Each template is registered only if its name is still unknown, so a repeated call changes
// nothing. That includes the board: the mystic cloud lock dialog keeps the board passed when its
// template was first registered.
void RegisterCloudIsleDialogTemplates(platform::Engine& engine, PlayedBoard board) {
  if (!engine.HasTemplate(Component_UGUI_ModalCloudIsle::ModalDefinition::kTemplate)) {
    engine.RegisterTemplate(Component_UGUI_ModalCloudIsle::ModalDefinition::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
      auto* dialog = root.AddComponent<Component_UGUI_ModalCloudIsle>();
      dialog->BackgroundImage = Picture(root, "BackgroundImage", 800.0f, 900.0f);
      // Both panels are built in full at the same place and size; the StateSwitch added at the end
      // decides which of them shows.
      platform::GameObject& info = EngineChild(root, "Info", 0.0f, 0.0f, 800.0f, 900.0f);
      (void)Label(info, "Body", 0.0f, 100.0f, Term("Dialogs/CloudIsle_Info_Body"));
      ButtonOf<&Component_UGUI_ModalCloudIsle::BT_OnOkayButtonClicked>(info, "OkayButton", 0.0f, -300.0f, dialog);
      platform::GameObject& reset = EngineChild(root, "Reset", 0.0f, 0.0f, 800.0f, 900.0f);
      (void)Label(reset, "Body", 0.0f, 200.0f, Term("Dialogs/CloudIsle_Reset_Body"));
      dialog->NextIsleTimeLeftText = Label(reset, "NextIsleTimeLeftText", 0.0f, 80.0f);
      ButtonOf<&Component_UGUI_ModalCloudIsle::BT_OnTapPayToReset>(reset, "PayButton", 0.0f, -200.0f, dialog);
      dialog->GemCostLabel = Label(reset, "GemCostLabel", 0.0f, -110.0f);
      ButtonOf<&Component_UGUI_ModalCloudIsle::BT_OnOkayButtonClicked>(reset, "OkayButton", 0.0f, -320.0f, dialog);
      auto* modes = root.AddComponent<StateSwitch>();
      // The states point at the panels created above, so they are set up after both exist. Their
      // names are the ones ModeName returns, and renaming one side alone would leave Render
      // selecting an unknown state.
      modes->States = {StateSwitch::StateContainer{"Info", {&info}}, StateSwitch::StateContainer{"Reset", {&reset}}};
      dialog->ModeStateSwitch = modes;
    });
  }
  if (!engine.HasTemplate(Component_UGUI_ModalCloudIsle_Surfacing::ModalDefinition::kTemplate)) {
    engine.RegisterTemplate(Component_UGUI_ModalCloudIsle_Surfacing::ModalDefinition::kTemplate,
                            [](platform::GameObject& root) {
                              root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 700.0f});
                              auto* dialog = root.AddComponent<Component_UGUI_ModalCloudIsle_Surfacing>();
                              dialog->ImageContainer = Picture(root, "ImageContainer", 600.0f, 400.0f);
                              (void)Label(root, "Body", 0.0f, -150.0f, Term("Dialogs/CloudIsle_Surfacing_Body"));
                              ButtonOf<&Component_UGUI_ModalCloudIsle_Surfacing::BT_OnOkayButtonClicked>(
                                  root, "OkayButton", 0.0f, -280.0f, dialog);
                            });
  }
  if (!engine.HasTemplate(CloudIsleBeacon::k_unlockDialogTemplate)) {
    engine.RegisterTemplate(CloudIsleBeacon::k_unlockDialogTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 500.0f});
      auto* dialog = root.AddComponent<Modal_UnlockCloudIsle>();
      dialog->BackgroundImage = Picture(root, "BackgroundImage", 700.0f, 500.0f);
      // DescLabel, ProgressLabel and ProgressSprite are inherited from Modal_UnlockDPFeature; only
      // BackgroundImage is declared by the cloud isle's own class.
      dialog->DescLabel = Label(root, "DescLabel", 0.0f, 120.0f, Term("Dialogs/CloudIsle_Unlock_Desc"));
      dialog->ProgressLabel = Label(root, "ProgressLabel", 0.0f, 20.0f);
      dialog->ProgressSprite =
          EngineChild(root, "ProgressSprite", 0.0f, -40.0f, 300.0f, 30.0f).AddComponent<platform::Image>();
      // The casts here and on the close button make the pointer's type the class that the handler
      // belongs to, as both handlers are inherited.
      ButtonOf<&Modal_UnlockDPFeature::OnGetDragonsClick>(root, "GetDragonsButton", 0.0f, -160.0f,
                                                          static_cast<Modal_UnlockDPFeature*>(dialog));
      ButtonOf<&UGUI_ModalDialog::Hide>(root, "CloseBox", 320.0f, 220.0f, static_cast<UGUI_ModalDialog*>(dialog));
    });
  }
  if (!engine.HasTemplate(Modal_MysticCloudLock::kTemplate)) {
    // The board is captured by value, so the builder can run after the registering call has
    // returned.
    engine.RegisterTemplate(Modal_MysticCloudLock::kTemplate, [board](platform::GameObject& root) {
      auto* dialog = root.AddComponent<Modal_MysticCloudLock>();
      dialog->m_board = board;
      dialog->m_drawnIcon_lock = &template_pieces::ToolkitChild(root, "m_drawnIcon_lock", 0.0f, 100.0f);
      dialog->m_drawnIcon_howTo = &template_pieces::ToolkitChild(root, "m_drawnIcon_howTo", 0.0f, -100.0f);
    });
  }
}

}  // namespace ashvale
