/*
 * Gathers the places the egg bank's configuration can come from and hands them to the bank manager
 * as callbacks. A listener on the root passes later experiment updates on to the same manager.
 * Separately, InstallCampDuplicates gives the decision eggs a query that looks at the played board
 * whenever it is asked.
 */
#include "game/EggBankItemDropDataLoadModule.h"

#include <exception>
#include <utility>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "game/GameRoot.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The root's VireqUpdated, once per root: the experiment replaces the bank's configuration.
class VireqListener {
 public:
  // One listener serves the whole process and remembers the root it was attached to last.
  static void Attach(GameRoot* game) {
    static VireqListener s_listener;
    auto& events = game->SystemEventManager();
    const auto handler = Events::SystemEventListener::Bind<&VireqListener::OnVireqUpdated>(&s_listener);
    // Taking the handler off first leaves a single subscription when the configuration is fetched
    // again for the same root.
    events.Unsubscribe(SystemEventType::VireqUpdated, handler);
    s_listener.m_game = game;
    events.Subscribe(SystemEventType::VireqUpdated, handler);
  }

 private:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  void OnVireqUpdated(Events::SystemEvent) {
    if (m_game) QVEggBankManager::OnVireqUpdated(m_game->VireqManager());
  }
  GameRoot* m_game = nullptr;
};

}  // namespace

void EggBankItemDropDataLoadModule::FetchRemoteConfig(GameRoot* game) {
  if (game) VireqListener::Attach(game);
  QVEggBankManager::Sources sources;
  sources.sheets = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return PrefabDB::GetAsset<ExcelTextDataObject>(name);
  };
  // Null when no persistency service is registered, so the bank has to do without its cached copy.
  sources.preferences =
      ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  // The root is captured as a plain pointer and asked at each call, so it must outlive the stored
  // callback.
  sources.vireq = [game]() -> const VireqManager* { return game ? game->VireqManager() : nullptr; };
  sources.settingsConfig = [] { return AshvaleAppConfig::EGG_BANK_DATA<nlohmann::json>(); };
  // Tells a missing threshold apart from a set one: the typed getter runs only when the settings
  // context holds the key, otherwise the bank gets no value.
  sources.settingsThreshold = []() -> std::optional<std::int32_t> {
    if (!Context::GetInstance().GetData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__EGG_BANK_DP_THRESHOLD)
             .has_value())
      return std::nullopt;
    return AshvaleAppConfig::EGG_BANK_DP_THRESHOLD();
  };
  QVEggBankManager::FetchRemoteConfig(sources);
}

void EggBankItemDropDataLoadModule::InstallCampDuplicates(PlayedBoard board) {
  // One entry per object of the category standing on the current board.
  QVDecisionEggManager::SetBoardObjectsOfCategory([played = std::move(board)](const std::string& category) {
    std::vector<std::shared_ptr<MatchObjectDefinition>> found;
    const auto* members = MatchObjectDefinition::CategoryObjects.Find(category);
    // Looked up on each query, so the answer follows the board being played and is empty when
    // there is none.
    const Board* board = played.Played();
    if (!members || !board) return found;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      const DrawnObject* object = handle.Get();
      // Objects without a definition or a cell are not standing on the board and do not count.
      if (!object || !object->Definition() || !object->GetMetaCell()) continue;
      for (const auto& member : *members)
        if (member.get() == object->Definition()) {
          found.push_back(member);
          break;
        }
    }
    return found;
  });
}

platform::Promise EggBankItemDropDataLoadModule::ProtectedRun() {
  try {
    FetchRemoteConfig(m_game);
  } catch (const std::exception& error) {
    // The step has resolved either way; the bank stays without a configuration.
    platform::EngineLog::LogException(error);
  }
  return platform::Promise::Resolved();
}

}  // namespace ashvale
