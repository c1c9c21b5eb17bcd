#pragma once

// What the store host tests share: a run of the program in a process of its own on the shipped
// content and services, and what a run leaves in its data folder (the saved gems, the purchase
// ledger, the partner's call log and its unconfirmed results).

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FileText.h"

namespace host_test {

// The text of a saved file of the save database; empty when there is none.
inline std::string StoredFile(const std::filesystem::path& db, const std::string& file) {
  sqlite3* handle = nullptr;
  std::string text;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT data FROM storage WHERE file = ?;", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, file.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW &&
        sqlite3_column_text(row, 0))
      text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
  }
  sqlite3_close(handle);
  return text;
}

// What a data folder holds of the store.
struct StoreState {
  long long gems = -1;                        // saved in the player file; -1: no player file
  std::map<std::string, int> orders;          // the saved ledger's orders and their states (1: granted)
  std::vector<std::string> unconfirmed;       // the partner's results not confirmed yet
  std::size_t payments = 0;                   // "doBilling" calls the partner got
  std::size_t confirms = 0;                   // "confirmGoodsGiven" calls
  std::string calls;                          // the partner's call log

  std::size_t Granted() const {
    std::size_t granted = 0;
    for (const auto& [id, state] : orders) granted += state == 1 ? 1 : 0;
    return granted;
  }
};

inline std::size_t CountLines(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

inline StoreState ReadStore(const std::filesystem::path& data) {
  StoreState state;
  const std::filesystem::path db = data / "files" / "av_db.db";
  const std::string player = StoredFile(db, "_playerData");
  if (!player.empty()) state.gems = nlohmann::json::parse(player, nullptr, false).value("10", -1LL);
  const nlohmann::json ledger = nlohmann::json::parse(StoredFile(db, "BillingLedger"), nullptr, false);
  if (ledger.is_object() && ledger.contains("0") && ledger["0"].is_object())
    for (const auto& [id, order] : ledger["0"].items()) state.orders[id] = order.value("1", 0);
  const nlohmann::json pending =
      nlohmann::json::parse(testing_support::ReadFileText(data / "partner-pending.json"), nullptr, false);
  if (pending.is_object())
    for (const auto& [id, result] : pending.items()) state.unconfirmed.push_back(id);
  state.calls = testing_support::ReadFileText(data / "partner-calls.log");
  state.payments = CountLines(state.calls, "Billing.doBilling(");
  state.confirms = CountLines(state.calls, "BillingResult.confirmGoodsGiven(");
  return state;
}

// The daily gem pass saved with the player's shop (its values by key: 0 gems per day, 1 days started
// with, 2 days collected, 3 days left); null when none is saved.
inline nlohmann::json SavedDailyPass(const std::filesystem::path& data) {
  const nlohmann::json player =
      nlohmann::json::parse(StoredFile(data / "files" / "av_db.db", "_playerData"), nullptr, false);
  if (!player.is_object() || !player.contains("55") || !player["55"].is_object() || !player["55"].contains("2"))
    return nullptr;
  return player["55"]["2"];
}

}  // namespace host_test
