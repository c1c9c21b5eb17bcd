// The shouts table: the sheet's lines under "Default", the owner rule, live-event additions and the
// line shown over an object.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/Shouts.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/LogCapture.h"

namespace ashvale::game_test {
namespace {

// Fills the static table Shouts::ShoutsPerOwner from a sheet, by single AddShout calls and by
// AddShouts batches, then reads it back through GetShout, which draws one line at random. Row
// builds sheet rows, TermsAsKeys keeps the drawn text predictable, and LinesOf turns repeated
// draws into the set of possible lines. Because the table outlives a test, ShoutsTest clears it
// before and after each case and reseeds the generator. The last two tests need an Engine with the
// content directory: one follows a line into a FloatingText, the other loads the sheet from the
// content.
ExcelRowData Row(std::vector<std::string> cells) {
  std::vector<ExcelCellData> data;
  for (std::string& cell : cells) data.emplace_back(std::move(cell));
  return ExcelRowData(std::move(data));
}

// The creature services' defaults, which show a term as its key.
const MonsterServices& TermsAsKeys() {
  static const MonsterServices defaults;
  return defaults;
}

// Every line the owner can say in the category, drawn until no new one shows up.
std::set<std::string> LinesOf(ShoutCategoryID category, const std::string& owner) {
  // A draw without a value adds nothing, so an empty set means the owner is silent in the
  // category. With two equally likely lines, 200 draws miss one of them with a chance of about 2
  // in 2^200.
  std::set<std::string> seen;
  for (int draw = 0; draw < 200; ++draw)
    if (const auto line = Shouts::GetShout(category, owner, TermsAsKeys())) seen.insert(*line);
  return seen;
}

class ShoutsTest : public ::testing::Test {
 protected:
  // The table and the random generator are shared by all tests. The fixed seed repeats the same
  // draws on every run.
  void SetUp() override {
    Shouts::ShoutsPerOwner.clear();
    Globals::SeedRandom(77);
  }
  void TearDown() override { Shouts::ShoutsPerOwner.clear(); }
};

TEST_F(ShoutsTest, TheSheetFillsTheDefaultOwnerAndSkipsRowsWithoutACategory) {
  testing_support::LogCapture log;
  ExcelTextDataObject sheet;
  sheet.Name = "_Data_Shouts";
  // Two of the five rows drop out, the second for its empty category and the fourth for an unknown
  // one. The third writes its category in lower case and still joins Hi, so 3 lines are loaded.
  sheet.Rows = {Row({"Hi", "Shouts/Hi_1"}), Row({"", "Shouts/Orphan"}), Row({"hi", "Shouts/Hi_2"}),
                Row({"Roar", "Shouts/Unknown"}), Row({"EnemyAppear", "Shouts/Enemy_1"})};
  EXPECT_EQ(Shouts::LoadShouts(sheet), 3);
  // The message counts rows from 1.
  EXPECT_EQ(log.Count("_Data_Shouts row 4: the category 'Roar' is not a shout category; the row is skipped"), 1);

  // Without a localisation the term is its own text, wrapped in straight double quotes.
  EXPECT_EQ(LinesOf(ShoutCategoryID::Hi, "Default"), (std::set<std::string>{"\"Shouts/Hi_1\"", "\"Shouts/Hi_2\""}));
  // An owner without lines of its own (every enemy: no chain) says the default lines.
  EXPECT_EQ(LinesOf(ShoutCategoryID::EnemyAppear, ""), (std::set<std::string>{"\"Shouts/Enemy_1\""}));
  EXPECT_TRUE(LinesOf(ShoutCategoryID::BattleCry, "").empty());
}

TEST_F(ShoutsTest, AnOwnerWithLinesOfItsOwnNeverFallsBackAndAdditionsAppend) {
  Shouts::AddShout(ShoutCategoryID::UserDirect, "Shouts/Default_Order", Shouts::k_DefaultOwner);
  Shouts::AddShout(ShoutCategoryID::Hi, "Shouts/Default_Hi", Shouts::k_DefaultOwner);
  const std::vector<CategoryShoutOverrides> event{
      {"Chain/Dragon_Azure", {CategoryShout{ShoutCategoryID::Hi, {"Shouts/Azure_Hi"}}}}};
  Shouts::AddShouts(event);

  EXPECT_EQ(LinesOf(ShoutCategoryID::Hi, "Chain/Dragon_Azure"), (std::set<std::string>{"\"Shouts/Azure_Hi\""}));
  // The fallback is decided per owner, not per category: one Hi line is enough to cut this owner
  // off from the default UserDirect line.
  EXPECT_TRUE(LinesOf(ShoutCategoryID::UserDirect, "Chain/Dragon_Azure").empty()) << "silent in the other categories";
  EXPECT_EQ(LinesOf(ShoutCategoryID::UserDirect, "Chain/Dragon_Verdant"),
            (std::set<std::string>{"\"Shouts/Default_Order\""}));

  // The same event taken in twice doubles its lines' share of the list.
  Shouts::AddShouts(event);
  Shouts::AddShout(ShoutCategoryID::Hi, "Shouts/Azure_Hi_2", "Chain/Dragon_Azure");
  // Additions keep their order and are not deduplicated: one entry from each AddShouts call, then
  // the single AddShout at the end.
  EXPECT_EQ(Shouts::ShoutsPerOwner["Chain/Dragon_Azure"][ShoutCategoryID::Hi],
            (std::vector<std::string>{"Shouts/Azure_Hi", "Shouts/Azure_Hi", "Shouts/Azure_Hi_2"}));
  std::map<std::string, int> counts;
  // The result is dereferenced unchecked because this owner has Hi lines, so each draw returns a
  // value.
  for (int draw = 0; draw < 3000; ++draw)
    ++counts[*Shouts::GetShout(ShoutCategoryID::Hi, "Chain/Dragon_Azure", TermsAsKeys())];
  // Two of the three entries are the same line, hence 2/3. The standard deviation over 3000 draws
  // is about 0.009, so 0.05 leaves ample room.
  EXPECT_NEAR(counts["\"Shouts/Azure_Hi\""] / 3000.0, 2.0 / 3.0, 0.05);

  // A term that translates to nothing still shows its quotation marks.
  Shouts::AddShout(ShoutCategoryID::BattleCry, "", Shouts::k_DefaultOwner);
  EXPECT_EQ(Shouts::GetShout(ShoutCategoryID::BattleCry, "Chain/Dragon_Verdant", TermsAsKeys()), "\"\"");
}

TEST_F(ShoutsTest, AShoutOverAnObjectUsesItsChainAndItsStyle) {
  platform::EngineOptions options;
  options.contentDir = ASHVALE_CONTENT_DIR;
  platform::Engine engine(options);
  testing_support::LogCapture log;
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = "Dragon_Test";
  // The chain key is the owner under which Shout looks up the object's lines; it matches the owner
  // given to AddShout below.
  definition->m_locKey_Chain = "Chain/Test";
  auto* object = engine.CreateGameObject("Dragon_Test")->AddComponent<DrawnObject>();
  object->SetDefinition(definition);

  PrefabDB::ClearCache();
  FloatingTextManager::RegisterTemplatesFor(engine);
  Shouts::Shout(ShoutCategoryID::BattleCry, ShoutPrefabID::FloatingTextPro_ShoutYelloPurple, *object);
  EXPECT_TRUE(engine.FindObjectsOfType<FloatingText>().empty()) << "no line for the category: nothing shown";
  Shouts::AddShout(ShoutCategoryID::BattleCry, "Shouts/Test_Cry", "Chain/Test");
  Shouts::Shout(ShoutCategoryID::BattleCry, ShoutPrefabID::FloatingTextPro_ShoutYelloPurple, *object);
  const std::vector<FloatingText*> texts = engine.FindObjectsOfType<FloatingText>();
  // Stops the test here on a wrong count, since texts[0] is read next.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->gameObject().Name(), "FloatingTextPro_ShoutYelloPurple(Clone)") << "in the given style";
  EXPECT_EQ(texts[0]->gameObject().GetComponent<platform::TextLabel>()->text(), "\"Shouts/Test_Cry\"");
  EXPECT_NEAR(texts[0]->Rise(), 0.25f, 1e-5f);
  // No engine time passes between the shout and this check, so the full lifetime is still left.
  EXPECT_EQ(texts[0]->Lifetime().TimeLeft(), FloatingText::k_secondsToLive);
  PrefabDB::ClearCache();
}

TEST(ShoutsContentTest, TheContentSheetHasLinesForEveryCategory) {
  platform::EngineOptions options;
  options.contentDir = ASHVALE_CONTENT_DIR;
  platform::Engine engine(options);
  testing_support::LogCapture log;
  PrefabDB::ClearCache();
  // This test runs without the ShoutsTest fixture, so it has to empty the shared table itself,
  // here and at the end.
  Shouts::ShoutsPerOwner.clear();
  ASSERT_TRUE(Shouts::LoadShouts());
  EXPECT_TRUE(log.Errors().empty());
  // The empty owner reads the default lines. One draw per category is enough, because only the
  // presence of a line matters, not which one is drawn.
  for (const ShoutCategoryID category :
       {ShoutCategoryID::EnemyAppear, ShoutCategoryID::UserDirect, ShoutCategoryID::BattleCry, ShoutCategoryID::Hi})
    EXPECT_TRUE(Shouts::GetShout(category, "", TermsAsKeys()).has_value()) << static_cast<int>(category);
  Shouts::ShoutsPerOwner.clear();
  PrefabDB::ClearCache();
}

}  // namespace
}  // namespace ashvale::game_test
