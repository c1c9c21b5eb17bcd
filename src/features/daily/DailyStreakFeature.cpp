#include "features/daily/DailyStreakFeature.h"

#include <memory>
#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/QVDate.h"
#include "features/daily/DailyStreakManager.h"
#include "game/DailyStreakHooks.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/PlayerFileSave.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/EngineLog.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The root's manager behind the game's view of it.
class GameDailyStreak final : public IDailyStreakManager {
 public:
  explicit GameDailyStreak(GameRoot& root) : m_manager(Services(root.Link())) {}

  DailyStreakManager& Manager() { return m_manager; }
  void Init() override { m_manager.Init(); }
  void ReloadFromSave() override { m_manager.ReloadFromSave(); }

 private:
  static DailyStreakServices Services(GameRootLink link) {
    DailyStreakServices s;
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.findDefinition = [](const std::string& name) {
      std::shared_ptr<MatchObjectDefinition> found;
      return MatchObjectDefinition::Definitions.TryGetValue(name, found) ? found : nullptr;
    };
    s.now = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    s.campDragonPower = [link]() -> std::int32_t {
      GameRoot* root = link.Get();
      if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
      return DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext());
    };
    s.gameWideRecord = []() -> std::shared_ptr<DailyStreakExperimentData> {
      const auto& record = QVExperimentState::Data().DailyStreakExperimentData;
      return record ? std::make_shared<DailyStreakExperimentData>(*record) : nullptr;
    };
    // The player file alone, and only once the player data has loaded: before that a save would
    // write a record the saved one never reached.
    s.savePlayerFile = [link] { SavePlayerFileOnceLoaded(link.Get()); };
    s.funnel = [](const std::map<std::string, std::string>& fields) { QVAnalyticsHelper::SendDailyLoginFunnelEvent(fields); };
    return s;
  }

  DailyStreakManager m_manager;
};

// The streak's record of the player data goes to and comes from the root's manager.
class DailyStreakPlayerDataHook final : public IPlayerDataHook {
 public:
  explicit DailyStreakPlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (DailyStreakManager* manager = DailyStreakFeature::Of(m_link.Get())) record.DailyStreakSaveData = manager->OnSave();
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (DailyStreakManager* manager = DailyStreakFeature::Of(m_link.Get())) manager->OnLoad(record.DailyStreakSaveData);
  }

 private:
  GameRootLink m_link;
};

}  // namespace

DailyStreakManager* DailyStreakFeature::Of(GameRoot* root) {
  auto* streak = root ? dynamic_cast<GameDailyStreak*>(root->DailyStreak()) : nullptr;
  return streak ? &streak->Manager() : nullptr;
}

void DailyStreakFeature::Install(GameContext& context) {
  DailyStreakHooks& hooks = context.Features().dailyStreak;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IDailyStreakManager> {
    auto streak = std::make_unique<GameDailyStreak>(root);
    PlayerDataHooks::Install(PlayerDataPart::DailyStreak, std::make_shared<DailyStreakPlayerDataHook>(root.Link()));
    return streak;
  };
}

}  // namespace ashvale
