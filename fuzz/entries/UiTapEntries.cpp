// The player's taps: a touch script played frame by frame, as the host plays one, into a small
// screen of both UI kinds. Its "/" paths are looked up and reached as the host reaches them (a tap
// lands where a finger can press, an await waits for its object to be reachable), and its touches
// and taps go through the engine's input and event system to the buttons, which change the screen
// under the script: a dialog's button closes the dialog, the HUD's button opens it again.
#include "UiTapEntries.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TouchScript.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ashvale::fuzz {
namespace {

// Frames a script is played for, and their step: scripts reach 60 s of play.
constexpr int kFrames = 120;
constexpr double kFrameSeconds = 0.5;

// The screen: an engine-UI dialog "TapDialog/Window" with a "Close" button that hides it and a
// button that cannot be pressed, over a toolkit HUD "TapHud/Bar" whose "Open" button shows the
// dialog again and which the dialog covers where they overlap. Made for each input and destroyed
// after it, so no input sees another's screen and no other entry sees it.
class TapScreen {
 public:
  explicit TapScreen(platform::Engine& engine) : m_engine(engine) {
    m_events = engine.CreateGameObject("TapEvents");
    m_events->AddComponent<platform::EventSystem>();

    m_hud = engine.CreateGameObject("TapHud");
    m_hud->AddComponent<platform::UIRoot>();
    platform::GameObject* bar = engine.CreateGameObject("Bar", &m_hud->transform());
    bar->AddComponent<platform::UIPanel>()->SetDepth(0);
    platform::GameObject* open = engine.CreateGameObject("Open", &bar->transform());
    open->transform().SetLocalPosition({0.0f, 300.0f, 0.0f});
    auto* widget = open->AddComponent<platform::UIWidget>();
    widget->SetDimensions(400, 400);
    platform::UIToolkit::AddWidgetCollider(*open);
    open->AddComponent<platform::UIButton>()->onClick().AddListener([this] { m_window->SetActive(true); });

    m_dialog = engine.CreateGameObject("TapDialog");
    m_dialog->AddComponent<platform::RectTransform>();
    m_dialog->AddComponent<platform::Canvas>()->SetSortingOrder(10);
    m_dialog->AddComponent<platform::GraphicRaycaster>();
    m_window = Centred("Window", *m_dialog, {0.0f, 200.0f}, {800.0f, 600.0f});
    m_window->AddComponent<platform::Image>();
    platform::GameObject* close = Centred("Close", *m_window, {-150.0f, -200.0f}, {240.0f, 90.0f});
    close->AddComponent<platform::Image>();
    close->AddComponent<platform::Button>()->onClick().AddListener([this] { m_window->SetActive(false); });
    platform::GameObject* later = Centred("Later", *m_window, {150.0f, -200.0f}, {240.0f, 90.0f});
    later->AddComponent<platform::Image>();
    later->AddComponent<platform::Button>()->SetInteractable(false);
  }
  ~TapScreen() {
    for (platform::GameObject* root : {m_dialog, m_hud, m_events}) m_engine.DestroyImmediate(root);
  }
  TapScreen(const TapScreen&) = delete;
  TapScreen& operator=(const TapScreen&) = delete;

 private:
  platform::GameObject* Centred(std::string_view name, platform::GameObject& parent, platform::Vector2 position,
                                platform::Vector2 size) {
    platform::GameObject* object = m_engine.CreateGameObject(std::string(name), &parent.transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
  }

  platform::Engine& m_engine;
  platform::GameObject* m_events = nullptr;
  platform::GameObject* m_hud = nullptr;
  platform::GameObject* m_dialog = nullptr;
  platform::GameObject* m_window = nullptr;
};

int UiTaps(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    platform::TouchScriptParseResult parsed = platform::ParseTouchScript(Text(data, size));
    if (!parsed.script) return;
    platform::Engine& engine = *platform::Engine::Current();
    TapScreen screen(engine);
    // A board of 9 x 9 cells of 100 points from the screen's lower left; other cells are off it.
    platform::TouchScriptPlayer player(
        std::move(*parsed.script),
        [](int x, int y) -> std::optional<platform::Vector2> {
          if (x < 0 || y < 0 || x > 8 || y > 8) return std::nullopt;
          return platform::Vector2{100.0f * static_cast<float>(x) + 50.0f, 100.0f * static_cast<float>(y) + 50.0f};
        },
        [] { return true; });
    using Status = platform::UIDump::Reach::Status;
    player.SetUIPathToScreen([&engine](std::string_view path) -> std::optional<platform::Vector2> {
      const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
      if (reach.status != Status::Reached) return std::nullopt;
      return reach.point;
    });
    player.SetUIPathShown(
        [&engine](std::string_view path) { return platform::UIDump::ReachOf(engine, path).status == Status::Reached; });
    // The application's signals are counted, not sent: the engine is shared with the other entries.
    int signals = 0;
    player.SetApplicationSignals([&signals](bool) { ++signals; }, [&signals](bool) { ++signals; });
    for (int frame = 0; frame < kFrames && !player.Done(); ++frame) {
      player.Feed(engine.input(), kFrameSeconds);
      engine.RunFrames(1, kFrameSeconds);
    }
    // What is still held is let go, so the next input starts with no finger down.
    for (int finger = 0; finger < 10; ++finger) engine.input().Cancel(finger);
    engine.RunFrames(2, kFrameSeconds);
  });
}

}  // namespace

const std::array<FuzzEntry, 1>& UiTapEntries() {
  static const std::array<FuzzEntry, 1> entries{{{"ui_taps", &UiTaps}}};
  return entries;
}

}  // namespace ashvale::fuzz
