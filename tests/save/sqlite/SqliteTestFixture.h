#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "save/sqlite/SqliteDatabase.h"
#include "support/TempDir.h"

namespace ashvale {

// A fresh folder with the local save table "storage" (file TEXT key, data TEXT NOT NULL).
class SqliteTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = testing_support::UniqueTempPath("ashvale-sqlite");
    std::filesystem::create_directories(m_folder);
  }

  void TearDown() override {
    m_database.reset();
    SqliteDatabase::EnableSchemaValidation = false;
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  static SqliteTable StorageTable() {
    SqliteTable table("storage", "file", SqliteFieldType::String);
    table.AddField("data", SqliteFieldType::String, false);
    return table;
  }

  std::string PathOf(const std::string& fileName) const { return (m_folder / fileName).string(); }

  SqliteSchema StorageSchema(const std::string& fileName = "av_db.db") const {
    return SqliteSchema(SqliteDatabaseInfo::FromPath(PathOf(fileName)), StorageTable());
  }

  SqliteDatabase& OpenStorage(const std::string& fileName = "av_db.db") {
    m_database = std::make_unique<SqliteDatabase>(StorageSchema(fileName));
    return *m_database;
  }

  static std::vector<SqliteField> Row(const std::string& file, SqliteValue data) {
    return {SqliteField("file", SqliteFieldType::String, file), SqliteField("data", SqliteFieldType::String, data)};
  }

  // Every stored file id with its data, read through the wrapper.
  std::map<std::string, std::string> Stored() {
    std::map<std::string, std::string> stored;
    const auto result = m_database->Query("SELECT * FROM storage;");
    if (!result) {
      ADD_FAILURE() << "no result";
      return stored;
    }
    for (const auto& row : result->rows) {
      stored[std::get<std::string>(*row.GetByName("file"))] = std::get<std::string>(*row.GetByName("data"));
    }
    return stored;
  }

  std::filesystem::path m_folder;
  std::unique_ptr<SqliteDatabase> m_database;
};

}  // namespace ashvale
