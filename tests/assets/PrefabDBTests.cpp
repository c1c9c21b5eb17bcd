#include <gtest/gtest.h>

#include <string>

#include "assets/PrefabDB.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

class PrefabDBTest : public ::testing::Test {
 protected:
  PrefabDBTest() : m_engine(Options()) {}
  ~PrefabDBTest() override { PrefabDB::ClearCache(); }

  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }

  platform::Engine m_engine;
};

TEST_F(PrefabDBTest, FetchesTheBuiltInSheetByName) {
  LogCapture log;
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Name, "_Data_Globals");
  EXPECT_EQ(sheet->Headers, (std::vector<std::string>{"Name", "Value", "Notes"}));
  ASSERT_FALSE(sheet->Rows.empty());
  EXPECT_EQ(sheet->Rows[0][0]->Data, "Base Coin Storage");
  EXPECT_TRUE(log.Entries().empty());
  // The asset is shared: a second fetch answers the same sheet.
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals"), sheet);
  EXPECT_EQ(PrefabDB::DataSheetKey("_Data_Globals"), "Data/_Data_Globals");
}

TEST_F(PrefabDBTest, UnknownAndUnsafeNamesAnswerNothing) {
  LogCapture log;
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Nothing_Here"), nullptr);
  EXPECT_TRUE(log.Errors().empty());
  for (const char* name : {"../config/settings", "Data/_Data_Globals", "..", "", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PrefabDB::DataSheetKey(name), "");
    EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>(name), nullptr);
  }
  EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(PrefabDBTest, MemoryTextsAndChangedTexts) {
  m_engine.resources().AddText("Data/_Data_Test", "Num Columns: 1\nA\nROW:1\nd:one\n");
  const auto first = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Test");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Rows.size(), 1u);

  m_engine.resources().AddText("Data/_Data_Test", "Num Columns: 1\nA\nROW:1\nd:one\nROW:2\nd:two\n");
  const auto second = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Test");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Rows.size(), 2u);

  LogCapture log;
  m_engine.resources().AddText("Data/_Data_Broken", "Num Columns: x\n");
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Error trying to load Excel-Text Data file: _Data_Broken"));
}

TEST(PrefabDBWithoutEngineTest, AnswersNothing) {
  LogCapture log;
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals"), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace ashvale
