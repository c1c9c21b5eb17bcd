// Two game contexts side by side, each with managers of its own: a merge played on the board while
// one of them is in use scores that context's live event, shows the points rising from the merge,
// and leaves the other context's event as it was.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/LiveEventsInstall.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameActionHandler.h"
#include "game/GameContext.h"
#include "game/InputSessionTestSupport.h"
#include "game/effects/FloatingText.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_FeatureFlags.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// The shipped harvest event, live now, with its own id and points per merge of three.
std::shared_ptr<QVEventDefinition> HarvestEvent(const std::string& id, std::int32_t pointsPerMerge) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = id;
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + 86400;
  record["CustomParameters"]["actionRewards"] =
      Json::array({Json{{"Action", static_cast<int>(GameActionTypeID::Match3)},
                        {"Multipliers", Json::array({Json{{"CurrencyMultiplier", pointsPerMerge}}})}}});
  return std::make_shared<QVEventDefinition>(
      std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

class TwoGameContexts : public game_test::InputSessionFixture {
 protected:
  // One context and what its event manager did.
  struct Side {
    std::string eventId;
    std::int32_t pointsPerMerge = 0;
    std::unique_ptr<GameContext> context;
    // The score of each points effect the manager asked for.
    std::vector<std::int32_t> effects;
    int saves = 0;
  };

  void SetUp() override {
    InputSessionFixture::SetUp();
    // The event's points text, as the live-event screens register it.
    engine.RegisterTemplate(FloatingText::k_eventCurrencyTemplate,
                            [](platform::GameObject& text) { text.AddComponent<platform::TextLabel>(); });
    LoadLevel("Level_Start_1");
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    GameActionHandler::ConnectBoard();
    sides[0].eventId = "evt_context_a";
    sides[0].pointsPerMerge = 5;
    sides[1].eventId = "evt_context_b";
    sides[1].pointsPerMerge = 9;
    for (Side& side : sides) {
      side.context = std::make_unique<GameContext>(GameContext::Services{});
      // The game's side of the manager, with the level and the player file of this test: the board
      // played is the event's level.
      QVEventManager::Services services =
          LiveEventsInstall::ManagerServices(side.context->BoardInPlay(), nullptr, nullptr);
      services.currentLevelId = [] { return QVEventManager::GetCurrentEventLevelID(); };
      services.currentLevelIsHomeArea = [] { return false; };
      services.campDragonPower = [] { return 1000; };
      services.totalDragonPower = [] { return 1000; };
      services.savePlayerFile = [&side] { ++side.saves; };
      services.savePointsAndRewards = [&side](std::vector<SaveData_DrawnObject>) { ++side.saves; };
      services.raisePointsScored = nullptr;
      const auto effect = services.createPointsFx;
      ASSERT_TRUE(effect) << "the game gives the manager its points effect";
      services.createPointsFx = [&side, effect](const platform::Vector3& at, const EventScoreResult& result) {
        side.effects.push_back(result.score);
        return effect(at, result);
      };
      QVEventManager& events = side.context->AddFeature<QVEventManager>(std::move(services));
      GameContext::Use use(*side.context);
      QVEventManager::SetTemplateExists([](std::string_view) { return true; });
      QVEventManager::Init();
      QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
      const auto event = HarvestEvent(side.eventId, side.pointsPerMerge);
      QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
      events.SetCurrentEventForTests(event);
      ASSERT_NE(QVEventManager::GetEventSaveDataForCurrentEvent(), nullptr);
      ASSERT_TRUE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
    }
    log.Clear();
  }

  void TearDown() override {
    // The event managers' listener stays: it is the process's, registered once.
    GameActionHandler::DisconnectBoard();
    sides = {};  // each context's event manager goes with it
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
    InputSessionFixture::TearDown();
  }

  std::vector<DrawnObject*> LiveObjectsOf(const std::string& prefab) {
    std::vector<DrawnObject*> live;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      DrawnObject* object = handle.Get();
      if (object && object->PrefabName() == prefab && !object->IsDying()) live.push_back(object);
    }
    return live;
  }

  // A plain content object three of which merge into another, none of either on the map.
  std::string MergeableKind(std::string* output) {
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      if (!definition || !definition->Matchable() || definition->WidthInTiles != 1 || definition->HeightInTiles != 1 ||
          !definition->Draggable || !definition->Selectable || !definition->RequiresCellPlacement ||
          definition->IsEgg || definition->MatchRecipe->HasInputCategory())
        continue;
      const std::string& out = definition->MatchRecipe->m_defaultOutput.GetOutputName();
      if (out.empty() || !MatchObjectDefinition::Definitions[out] || !LiveObjectsOf(name).empty() ||
          !LiveObjectsOf(out).empty())
        continue;
      *output = out;
      return name;
    }
    return {};
  }

  // A row for a merge: three free living cells at (2..4, y) and two below at (4..5, y - 1).
  std::optional<int> FreeRow(int from) const {
    const auto free = [this](int x, int y) {
      const Cell* cell = board->GetCell(x, y);
      return cell && !cell->IsDecor && !cell->Dead() && !cell->Occupied() && !cell->IsKeyhole;
    };
    for (int y = from; y < board->HeightInCells(); ++y)
      if (free(2, y) && free(3, y) && free(4, y) && free(4, y - 1) && free(5, y - 1)) return y;
    return std::nullopt;
  }

  // Three alike on the row, the third dragged in beside the other two, then the frames given.
  void PlayMerge(const std::string& kind, int y, int framesAfter = 240) {
    Place(kind, 2, y);
    Place(kind, 3, y);
    Place(kind, 5, y - 1);
    Frames(2);
    Press(5, y - 1);
    MoveTo(4, y - 1);
    Frames(1);
    MoveTo(4, y);
    Frames(3);
    Release();
    Frames(framesAfter);
  }

  static std::int32_t Points() { return QVEventManager::GetCurrentEventCurrency(); }

  // The points texts on screen, by their text.
  std::vector<std::string> PointsTexts() const {
    std::vector<std::string> texts;
    for (FloatingText* text : engine.FindObjectsOfType<FloatingText>())
      if (text->gameObject().Name().find(FloatingText::k_eventCurrencyTemplate) != std::string::npos)
        if (const auto* label = text->gameObject().GetComponent<platform::TextLabel>()) texts.push_back(label->text());
    return texts;
  }

  std::array<Side, 2> sides;
};

TEST_F(TwoGameContexts, AMergeScoresTheEventOfTheContextInUseWithItsPointsRisingFromTheMerge) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty()) << "the content has no plain mergeable object";
  SCOPED_TRACE("three " + kind + " make one " + output);

  {
    GameContext::Use use(*sides[0].context);
    ASSERT_EQ(QVEventManager::GetEventID(QVEventManager::GetCurrentEvent().get()), "evt_context_a");
    const std::optional<int> row = FreeRow(1);
    ASSERT_TRUE(row);
    PlayMerge(kind, *row);
    EXPECT_EQ(LiveObjectsOf(output).size(), 1u) << "the merge completed";
    EXPECT_EQ(Points(), 5) << "a merge of three at 5 points";
    EXPECT_EQ(sides[0].effects, (std::vector<std::int32_t>{5}));
  }
  {
    GameContext::Use use(*sides[1].context);
    ASSERT_EQ(QVEventManager::GetEventID(QVEventManager::GetCurrentEvent().get()), "evt_context_b");
    EXPECT_EQ(Points(), 0) << "the other context's merge scored nothing here";
    const std::optional<int> row = FreeRow(1);
    ASSERT_TRUE(row);
    PlayMerge(kind, *row);
    EXPECT_EQ(LiveObjectsOf(output).size(), 2u) << "the second merge completed";
    EXPECT_EQ(Points(), 9) << "a merge of three at 9 points";
    EXPECT_EQ(sides[1].effects, (std::vector<std::int32_t>{9}));
  }
  {
    GameContext::Use use(*sides[0].context);
    EXPECT_EQ(Points(), 5) << "the first context's event kept its points";
    EXPECT_EQ(sides[0].effects.size(), 1u);
  }
}

TEST_F(TwoGameContexts, ThePointsTextRisesAtTheMergeAndGoesAtTheEndOfItsLife) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty()) << "the content has no plain mergeable object";
  GameContext::Use use(*sides[1].context);
  const std::optional<int> row = FreeRow(1);
  ASSERT_TRUE(row);
  PlayMerge(kind, *row, 0);
  for (int frame = 0; frame < 240 && LiveObjectsOf(output).empty(); ++frame) Frames(1);
  ASSERT_EQ(LiveObjectsOf(output).size(), 1u) << "the merge completed";
  EXPECT_EQ(PointsTexts(), (std::vector<std::string>{"+9"})) << "the points rise from the merge";
  Frames(240);
  EXPECT_TRUE(PointsTexts().empty()) << "the text is gone after its life";
  EXPECT_EQ(Points(), 9);
}

}  // namespace
}  // namespace ashvale::liveevents_test
