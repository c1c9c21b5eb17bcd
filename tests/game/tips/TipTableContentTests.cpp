// Every tip the game asks for is in the shipped tip table, each page with an English text in the
// shipped terms. The ids are gathered where they are named, so that a new request is checked too:
// the members of GameTipTypeID that the sources name (a feature asks for a tip by member), the tip
// ids the sources pass as text, and the tips the content names (levels' start and tome tips,
// objects' creation and selection tips). Members no source names are not asked for; the built-in
// placeholder tip is made by the manager itself.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/Data_Object_Definitions.h"
#include "core/EnumMember.h"
#include "core/ExcelTextDataObject.h"
#include "game/Data_Levels.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// Members that name no tip of the table: no tip at all, and the placeholder that ShowPlaceholderTip
// builds when it is first asked for.
const std::set<std::string> kNotInTheTable = {"NONE", "Custom_Tome_Tip_Placeholder"};

// The file that declares the members (and lists their names) asks for none of them.
constexpr const char* kEnumHeader = "game/tips/table/GameTipTypeID.h";

std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name) {
  const std::string text = testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "Data" / (name + ".txt"));
  EXPECT_FALSE(text.empty()) << name;
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* assets[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, assets)) << name;
  return sheet;
}

// Tip id -> where it is asked for (the first place found).
using Requests = std::map<std::string, std::string>;

// The ids the sources ask for: each member of GameTipTypeID named in a source other than its
// declaration (by member, or by its name as text), and every "Tip_..." text.
Requests CodeRequests() {
  std::vector<std::string> members;
  for (const auto& member : EnumMembers(GameTipTypeID{}))
    if (!kNotInTheTable.count(std::string(member.name))) members.emplace_back(member.name);
  const auto wordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  Requests requests;
  const fs::path root = ASHVALE_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    if (file == kEnumHeader) continue;
    const std::string text = testing_support::ReadFileText(entry.path());
    // The word at `at` of that length stands on its own.
    const auto whole = [&](std::size_t at, std::size_t length) {
      return (at == 0 || !wordCharacter(text[at - 1])) &&
             (at + length == text.size() || !wordCharacter(text[at + length]));
    };
    for (const std::string& member : members)
      for (std::size_t at = text.find(member); at != std::string::npos; at = text.find(member, at + 1))
        if (whole(at, member.size())) {
          requests.emplace(member, file);
          break;
        }
    for (std::size_t at = text.find("\"Tip_"); at != std::string::npos; at = text.find("\"Tip_", at + 1)) {
      std::size_t end = at + 1;
      while (end < text.size() && wordCharacter(text[end])) ++end;
      if (end < text.size() && text[end] == '"') requests.emplace(text.substr(at + 1, end - at - 1), file);
    }
  }
  return requests;
}

// The ids the content asks for: the levels' start and tome tips, the objects' creation and
// selection tips, by the columns the game reads.
Requests ContentRequests() {
  Requests requests;
  const auto collect = [&requests](const std::string& sheetName, std::initializer_list<std::int32_t> columns) {
    const std::shared_ptr<ExcelTextDataObject> sheet = Sheet(sheetName);
    for (const ExcelRowData& row : sheet->Rows)
      for (const std::int32_t column : columns)
        if (row.HasValue(column)) {
          const std::string& id = row[column]->String();
          const std::string& name = row.HasValue(0) ? row[0]->String() : std::string("?");
          requests.emplace(id, sheetName + " (" + name + ", column " + std::to_string(column) + ")");
        }
  };
  collect("_Data_Levels", {static_cast<std::int32_t>(_Data_Levels::Level_Start_Tip),
                           static_cast<std::int32_t>(_Data_Levels::Tome_Tip)});
  collect("_Data_Object_Definitions", {static_cast<std::int32_t>(_Data_Object_Definitions::On_Created__Dialog_ID),
                                       static_cast<std::int32_t>(_Data_Object_Definitions::On_Selected__Game_Tip)});
  return requests;
}

class TipTableContentTest : public ::testing::Test {
 protected:
  TipTableContentTest() {
    const TomeTipLoadResult loaded = TomeTipManager::LoadTips(*Sheet(TomeTipManager::k_DataResourceFileName));
    EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    terms = nlohmann::json::parse(
        testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"))["terms"];
  }

  // The ids of the requests that the table lacks, with where each is asked for, one a line.
  static std::string Missing(const Requests& requests) {
    std::string missing;
    for (const auto& [id, where] : requests)
      if (!TomeTipManager::GetTip(id)) missing += "  " + id + " (asked for in " + where + ")\n";
    return missing;
  }
  // The term keys of the tip's pages that have no English text.
  std::vector<std::string> Untranslated(const TomeTip& tip) const {
    std::vector<std::string> keys;
    for (std::int32_t page = 1; page <= tip.NumPages(); ++page) {
      const TomeTipStep& step = tip.Page(page);
      for (const std::string& key : {step.m_locKey_header, step.m_locKey_body}) {
        if (key.empty()) continue;
        const auto term = terms.find(key);
        if (term == terms.end() || !term->contains("en") || (*term)["en"].get<std::string>().empty())
          keys.push_back(key);
      }
    }
    return keys;
  }

  platform::Engine engine{platform::EngineOptions{{}, ASHVALE_CONTENT_DIR, {}, 0}};
  testing_support::OwnSlot<TomeTipManager> tips{TomeTipHooks{}};
  nlohmann::json terms;
};

TEST_F(TipTableContentTest, EveryTipTheCodeAndTheContentAskForIsInTheTableWithItsTexts) {
  const Requests code = CodeRequests();
  const Requests content = ContentRequests();
  // The gathering finds what it looks for: a member asked for by member, one by its name as text,
  // a "Tip_..." text, and the first level's start tip.
  EXPECT_TRUE(code.count("Tip_ImmovableObjects") && code.count("Den_Chest_Eligibility") && code.count("Tip_EggBank") &&
              code.count("Tip_Challenge_Stage3"));
  EXPECT_TRUE(content.count("Tip_Merge"));
  EXPECT_FALSE(code.count("Custom_Tome_Tip_Placeholder"));

  EXPECT_EQ(Missing(code), "") << "tips the code asks for that the tip table lacks";
  EXPECT_EQ(Missing(content), "") << "tips the content names that the tip table lacks";

  Requests asked = code;
  asked.insert(content.begin(), content.end());
  for (const auto& [id, where] : asked) {
    const std::shared_ptr<TomeTip> tip = TomeTipManager::GetTip(id);
    if (!tip) continue;
    for (const std::string& key : Untranslated(*tip)) ADD_FAILURE() << id << ": no English text for the term " << key;
  }
}

}  // namespace
}  // namespace ashvale
