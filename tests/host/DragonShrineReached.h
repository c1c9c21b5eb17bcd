#pragma once

// A new camp played to its dragon shrine's first reward, as a player reaches it beside the services
// scripts/run starts: one start in a child process of its own plays
// content/Scripts/camp_dragon_shrine_dragons.touch (two grown dragons from the tabbed shop's eggs tab
// and the small gem pack), taps the basket's orb once it has dropped (its dragons unlock the shrine,
// whose promo drops the first wish spark), reads the shrine's first tip and taps the spark, whose
// wishes unlock the shrine's first chest. What the camp puts up on the way (the live event's dialog,
// the daily streak's calendar, tips) is tapped away. The start after it can buy the chest with
// content/Scripts/camp_dragon_shrine_chest.touch.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "CampPlaying.h"
#include "ChildStart.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/MetaCell.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "ui/dialogs/PopupManager.h"

namespace host_test {
namespace shrine_reach {

constexpr const char* kInTheWay[] = {
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton",
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyStreak(Clone)/OkayButton",
    "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton",
    "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton",
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton",
};
constexpr const char* kSpark = "Wish_Spark1";
constexpr int kFinger = 6;
// Frames between two of the player's touches: a tap and the dialog it opens or closes take a few.
constexpr int kTouchGap = 20;
constexpr int kMaxPinches = 4;

inline bool InView(const platform::Vector2& point) {
  return point.x > 60.0f && point.x < 1020.0f && point.y > 300.0f && point.y < 1550.0f;
}

inline std::optional<platform::Vector2> ScreenPoint(const ashvale::DrawnObject& object) {
  const platform::Camera* camera = ashvale::CameraManager::Camera();
  if (!camera) return std::nullopt;
  const platform::Vector3 screen = camera->WorldToScreenPoint({object.X(), object.Y(), 0.0f});
  return platform::Vector2{screen.x, screen.y};
}

// Two fingers pinch the view out, as far as one stroke goes.
inline void PinchOut(platform::Engine& engine) {
  platform::Input& input = engine.input();
  input.PressAt(kFinger, {340.0f, 760.0f});
  input.PressAt(kFinger + 1, {740.0f, 1160.0f});
  for (int step = 1; step <= 4; ++step) {
    input.MoveTo(kFinger, {340.0f + 40.0f * step, 760.0f + 40.0f * step});
    input.MoveTo(kFinger + 1, {740.0f - 40.0f * step, 1160.0f - 40.0f * step});
  }
  input.Release(kFinger);
  input.Release(kFinger + 1);
}

// The basket's orb, the shop's purchases inside, once it has dropped into the camp.
inline ashvale::DrawnObject* BasketOrb(platform::Engine& engine) {
  for (ashvale::DrawnObject* object : engine.FindObjectsOfType<ashvale::DrawnObject>()) {
    const ashvale::LootBundle* bundle = object->CustomLootBundleIfMade();
    if (bundle && bundle->HasInstanceLoot() && !object->IsDying()) return object;
  }
  return nullptr;
}

// The screen point of the cell a wish spark has landed on.
inline std::optional<platform::Vector2> SparkCell(platform::Engine& engine) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level) return std::nullopt;
  for (ashvale::DrawnObject* object : engine.FindObjectsOfType<ashvale::DrawnObject>()) {
    if (object->PrefabName() != kSpark || object->IsDying() || !object->GetMetaCell()) continue;
    if (const ashvale::Cell* cell = object->GetMetaCell()->Anchor())
      return level->ScreenPointOfCell(cell->XIndex(), cell->YIndex());
  }
  return std::nullopt;
}

// The start itself, in this process: its exit status, whether a spark was tapped, and its log.
inline nlohmann::json Play(const std::filesystem::path& data, const std::string& serviceArguments) {
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 2400;
  options.seed = 5;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  PointAtServices(options, serviceArguments);
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_shrine_dragons.touch";
  int sinceTouch = kTouchGap;
  int pinches = 0;
  int rested = 0;
  int sparks = 0;
  bool sparkTargeted = false;
  std::optional<platform::Vector2> last;
  options.beforeFrame = [&](int) {
    // The services and the partner answer in real time: each frame is given some.
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
    if (!CampPlaying()) return;
    platform::Engine& engine = *platform::Engine::Current();
    if (++sinceTouch < kTouchGap || engine.input().touchCount() > 0 || engine.input().PendingSteps() > 0) return;
    for (const char* path : kInTheWay) {
      const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
      if (reach.status != platform::UIDump::Reach::Status::Reached) continue;
      engine.input().PressAt(kFinger, reach.point);
      engine.input().Release(kFinger);
      sinceTouch = 0;
      return;
    }
    if (ashvale::PopupManager::CurrentDialog()) return;
    // The spark once it lies on its cell and its tip was read, else the basket's orb until its
    // dragons have landed; each tapped once it has rested in view, the view pinched out first.
    std::optional<platform::Vector2> target = SparkCell(engine);
    if (target && !log.Contains("UI: tip completed Shrine_FTUE (1 page)")) target.reset();
    const bool spark = target.has_value();
    if (!spark && log.Contains("basket handed out") && !log.Contains("Dragon Shrine: the HUD button shows"))
      if (const ashvale::DrawnObject* orb = BasketOrb(engine)) target = ScreenPoint(*orb);
    if (spark != sparkTargeted) pinches = 0;
    sparkTargeted = spark;
    const bool resting = target && last && std::abs(target->x - last->x) < 1.0f && std::abs(target->y - last->y) < 1.0f;
    rested = resting ? rested + 1 : 0;
    last = target;
    if (!target || rested < kTouchGap) return;
    rested = 0;
    sinceTouch = 0;
    if (!InView(*target)) {
      if (pinches < kMaxPinches) {
        PinchOut(engine);
        ++pinches;
      }
      return;
    }
    engine.input().PressAt(kFinger, *target);
    engine.input().Release(kFinger);
    sparks += spark ? 1 : 0;
  };
  const int exit = RunHostTermsAccepted(options);
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";
  return nlohmann::json{
      {"exit", exit}, {"sparks", sparks}, {"wish", log.Contains("Analytics: dragon_shrine_wish")}, {"log", text}};
}

}  // namespace shrine_reach

// Plays the start in a child process: whether the shrine's first reward was reached (the start ended
// cleanly after a spark's wishes); its log goes to `logFile`.
inline bool ReachTheDragonShrine(const std::filesystem::path& data, const ShippedServices& services,
                                 const std::filesystem::path& logFile) {
  const nlohmann::json seen = InAChildProcess(logFile.string() + ".json", [&] {
    return shrine_reach::Play(data, services.GameArguments());
  });
  if (!seen.is_object()) return false;
  std::ofstream(logFile) << seen.value("log", "");
  return seen.value("exit", -1) == 0 && seen.value("wish", false);
}

}  // namespace host_test
