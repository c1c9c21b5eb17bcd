// The screens fit together, read from the UI dump's geometry (never from its texts or pictures): a
// new player with every service of scripts/run plays the challenge intro, the settings dialog and
// the dialogs they open, and a plain level by the auto-play, on the screens the game is laid out
// for. Every frame,
//  - each part of the dialog on screen lies over what is behind it: a tap at its centre hits the
//    dialog itself or the overlay behind dialogs (the UI's own raycast, the one a touch script's tap
//    asks), never the HUD, the board's bars or anything else under the dialogs;
//  - a dialog with a window (a Dialog_Frame sprite) keeps all its parts inside the window;
//  - in a level, each help arrow shown stands beside the control it points at and belongs to it;
//    none floats on its own over the board.
// A fault counts once it has held for a third of a second, past a dialog's opening transition.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DefaultRun.h"
#include "ScreenFit.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace {

namespace fs = std::filesystem;
using host_test::RectText;
using host_test::UIPathOf;
using host_test::screen_fit_detail::Inside;

struct Screen {
  const char* name;
  int width;
  int height;
  std::optional<platform::Rect> safeArea;
};

constexpr Screen kPhone{"Phone1080x1920", 1080, 1920, std::nullopt};
constexpr Screen kLarge{"Large1440x2560", 1440, 2560, std::nullopt};
// The screens the game is laid out for (as the controls' fit is checked on).
const Screen kSupported[] = {
    kPhone,
    {"Tall1440x2960", 1440, 2960, std::nullopt},
    {"Small750x1334", 750, 1334, std::nullopt},
    {"Notch1080x2340", 1080, 2340, platform::Rect{0.0f, 0.0f, 1080.0f, 2220.0f}},
};

struct Play {
  const char* name;
  const char* script;  // of content/Scripts; none: the auto-play
  const char* level;   // entered at start; empty: the world map
  double dt;
  int frames;
  // The dialogs (template names) the run must have shown long enough to be checked.
  std::vector<std::string> dialogs;
  // Whether the run must have been checked in a level.
  bool inLevel = false;
  // Paced as a phone runs (a few milliseconds a frame), so the live event's answer arrives before
  // the map shows and its entry dialog greets the player, as the script expects.
  bool paced = false;
};

const Play kChallengeIntro{"ChallengeIntro", "challenge_buy_time.touch", "Level_Challenge_1", 0.1, 150,
                           {"ModalChallengeIntro", "TomeTipContainer", "ModalChallengeCountdown"}, true};
// The services' live event greets the player on the map; the script closes it and goes through
// the settings, the data-sharing question and its notice.
const Play kSettings{"Settings", "worldmap_data_off.touch", "", 0.05, 500,
                     {"ModalEventEntry_Beacon", "ModalSettings-China", "ModalDialogGeneric2Button",
                      "ModalDialogGeneric1Button"},
                     false, true};
// The first level, whose fog's first clearing asks for the screen-drag lock's arrow while the lock
// is not shown yet (no level is won), then the live event's level.
const Play kPlainLevel{"PlainLevel", nullptr, "", 0.1, 1500, {}, true};

// A backdrop over the whole screen (within the toolkit's rounding of a pixel or two).
bool CoversTheScreen(const platform::Rect& rect, const platform::Rect& screen) {
  constexpr float kSlack = 2.0f;
  return rect.x <= screen.x + kSlack && rect.y <= screen.y + kSlack &&
         rect.x + rect.width >= screen.x + screen.width - kSlack &&
         rect.y + rect.height >= screen.y + screen.height - kSlack;
}

bool Under(const platform::GameObject& object, const platform::GameObject& ancestor) {
  for (const platform::Transform* at = &object.transform(); at; at = at->parent())
    if (&at->gameObject() == &ancestor) return true;
  return false;
}

// One shown UI object: what the dump says of it.
struct Shown {
  platform::GameObject* object;
  platform::Rect rect;
  std::string sprite;
};

// Follows a run frame by frame and keeps the faults that held.
class FitWatch {
 public:
  explicit FitWatch(double dt) : m_holdFrames(std::max(3, static_cast<int>(0.34 / dt))) {}

  void Look(platform::Engine& engine) {
    std::set<std::string> now;
    const platform::Rect screen = platform::UISpace::ScreenArea(engine);
    std::vector<Shown> shown;
    bool loading = false;
    platform::UIDump::Walk(engine, [&](const platform::UIDumpEntry& entry) {
      platform::GameObject& object = entry.visit.object;
      if (&object.transform() != &object.transform().root() &&
          object.transform().root().gameObject().Name() == "LoadingScreen")
        loading = true;
      if (!entry.rect || entry.rect->width < 1.0f || entry.rect->height < 1.0f) return;
      shown.push_back({&object, *entry.rect, entry.sprite});
    });
    // The loading screen covers everything while a scene changes.
    if (!loading) {
      CheckDialog(engine, screen, shown, now);
      CheckHelpArrows(screen, shown, now);
    }
    for (auto it = m_streaks.begin(); it != m_streaks.end();)
      it = now.count(it->first) ? std::next(it) : m_streaks.erase(it);
    for (const std::string& fault : now)
      if (++m_streaks[fault] == m_holdFrames && m_recorded.insert(fault).second) m_faults.push_back(fault);
  }

  const std::vector<std::string>& Faults() const { return m_faults; }
  const std::set<std::string>& DialogsChecked() const { return m_dialogsChecked; }
  int LevelLooks() const { return m_levelLooks; }

 private:
  // The roots of what lies over the HUD: the dialogs' and panels' roots with the overlay, the
  // tooltips and the tips.
  static std::vector<const platform::GameObject*> DialogLayers() {
    using ashvale::UIPanelType;
    std::vector<const platform::GameObject*> layers;
    for (UIPanelType type : {UIPanelType::NGUI_Modal, UIPanelType::NGUI_Panel, UIPanelType::UGUI_Modal,
                             UIPanelType::UGUI_UpgradedModal, UIPanelType::UGUI_Canvas, UIPanelType::UGUI_Tooltip})
      if (const platform::Transform* root = ashvale::UIPanelManager::GetRootTransform(type))
        layers.push_back(&root->gameObject());
    return layers;
  }

  void CheckDialog(platform::Engine& engine, const platform::Rect& screen, const std::vector<Shown>& shown,
                   std::set<std::string>& now) {
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const auto* component = dynamic_cast<const platform::Component*>(dialog);
    if (!dialog || !dialog->IsShowing() || !component || !definition) return;
    const platform::GameObject& root = component->gameObject();
    const std::string name = definition->PrefabName;
    ++m_dialogFrames[name];
    if (m_dialogFrames[name] >= m_holdFrames) m_dialogsChecked.insert(name);
    const std::vector<const platform::GameObject*> layers = DialogLayers();
    const auto inDialogLayer = [&layers](const platform::GameObject& object) {
      return std::any_of(layers.begin(), layers.end(),
                         [&object](const platform::GameObject* layer) { return Under(object, *layer); });
    };
    std::optional<platform::Rect> window;
    for (const Shown& part : shown)
      if (Under(*part.object, root) && part.sprite == "Dialog_Frame") window = part.rect;
    for (const Shown& part : shown) {
      if (!Under(*part.object, root) || CoversTheScreen(part.rect, screen)) continue;
      platform::Rect rect = part.rect;
      if (const std::optional<platform::Rect> view = host_test::screen_fit_detail::ScrollWindowOf(*part.object)) {
        const std::optional<platform::Rect> seen = host_test::screen_fit_detail::Clipped(rect, *view);
        if (!seen) continue;  // scrolled out of its window
        rect = *seen;
      }
      const std::string path = UIPathOf(*part.object);
      if (window && part.sprite != "Dialog_Frame" && !Inside(rect, *window))
        now.insert(path + " " + RectText(rect) + " sticks out of its window " + RectText(*window));
      const platform::GameObject* hit = host_test::TopmostUIObjectAt(engine, platform::RectCenter(rect));
      if (hit && !Under(*hit, root) && !inDialogLayer(*hit))
        now.insert(path + " " + RectText(rect) + " is under " + UIPathOf(*hit));
    }
  }

  // The control an object belongs to: itself or the nearest object above it that takes taps.
  static const platform::GameObject* OwningControl(const platform::GameObject& object) {
    for (const platform::Transform* at = &object.transform(); at; at = at->parent()) {
      const platform::GameObject& above = at->gameObject();
      const auto* button = above.GetComponent<platform::UIButton>();
      if (button && button->enabled() && button->isEnabled()) return &above;
      const auto* selectable = above.GetComponent<platform::Selectable>();
      if (selectable && selectable->enabled()) return &above;
    }
    return nullptr;
  }

  void CheckHelpArrows(const platform::Rect& screen, const std::vector<Shown>& shown, std::set<std::string>& now) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->State() != ashvale::LevelStateID::Playing) return;
    ++m_levelLooks;
    for (const Shown& arrow : shown) {
      if (arrow.sprite != "HelpArrow") continue;
      const std::string where = UIPathOf(*arrow.object) + " " + RectText(arrow.rect);
      const platform::GameObject* control = OwningControl(*arrow.object);
      const auto rectOf = [&shown](const platform::GameObject* object) -> std::optional<platform::Rect> {
        for (const Shown& s : shown)
          if (s.object == object) return s.rect;
        return std::nullopt;
      };
      const std::optional<platform::Rect> target = control ? rectOf(control) : std::nullopt;
      if (!target) {
        now.insert(where + " points at nothing shown");
        continue;
      }
      // Beside it: touching it or within a tenth of the arrow's size of it, and on the screen.
      const float reach = 0.1f * std::max(arrow.rect.width, arrow.rect.height);
      const platform::Rect near{target->x - reach, target->y - reach, target->width + 2.0f * reach,
                                target->height + 2.0f * reach};
      const bool touches = arrow.rect.x <= near.x + near.width && near.x <= arrow.rect.x + arrow.rect.width &&
                           arrow.rect.y <= near.y + near.height && near.y <= arrow.rect.y + arrow.rect.height;
      if (!touches || !Inside(arrow.rect, screen))
        now.insert(where + " stands away from " + UIPathOf(*control) + " " + RectText(*target));
    }
  }

  const int m_holdFrames;
  std::map<std::string, int> m_streaks;
  std::vector<std::string> m_faults;
  std::set<std::string> m_recorded;
  std::map<std::string, int> m_dialogFrames;
  std::set<std::string> m_dialogsChecked;
  int m_levelLooks = 0;
};

void PrintTo(const Play& play, std::ostream* out) {
  *out << play.name;
}
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

template <class Lines>
std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

class ScreensFitHost : public ::testing::TestWithParam<std::tuple<Play, Screen>> {
 protected:
  ~ScreensFitHost() override {
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }
  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-screens-fit");
};

TEST_P(ScreensFitHost, DialogsLieOverTheHudInsideTheirWindowsAndHelpArrowsStandBesideWhatTheyPointAt) {
  const auto& [play, screen] = GetParam();
  const fs::path data = m_dir / "data";
  host_test::DefaultRunServices services(data);
  ASSERT_EQ(services.Problem(), "");

  ashvale::host::HostOptions options;
  options.dt = play.dt;
  options.frames = play.frames;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.seed = 7;
  options.level = play.level;
  if (play.script) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / play.script;
  options.autoPlay = play.script == nullptr;
  options.screenSize = ashvale::host::HostOptions::ScreenSize{screen.width, screen.height};
  options.safeArea = screen.safeArea;
  services.PointAt(options);
  FitWatch watch(play.dt);
  options.beforeFrame = [&watch, paced = play.paced](int) {
    if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 5));
    if (platform::Engine* engine = platform::Engine::Current()) watch.Look(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(services.Stop());

  for (const std::string& dialog : play.dialogs)
    EXPECT_EQ(watch.DialogsChecked().count(dialog), 1u)
        << dialog << " was not checked; the dialogs checked:" << Joined(watch.DialogsChecked());
  if (play.inLevel) EXPECT_GT(watch.LevelLooks(), 0) << "the run never played a level";
  EXPECT_TRUE(watch.Faults().empty()) << "on " << screen.name << ":" << Joined(watch.Faults());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Play, Screen>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(ChallengeIntro, ScreensFitHost,
                         ::testing::Combine(::testing::Values(kChallengeIntro), ::testing::Values(kPhone, kLarge)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Settings, ScreensFitHost,
                         ::testing::Combine(::testing::Values(kSettings), ::testing::ValuesIn(kSupported)), CaseName);
INSTANTIATE_TEST_SUITE_P(PlainLevel, ScreensFitHost,
                         ::testing::Combine(::testing::Values(kPlainLevel), ::testing::Values(kPhone)), CaseName);

}  // namespace
