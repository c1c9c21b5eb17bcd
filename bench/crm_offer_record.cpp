// Saving and loading the local CRM offer record with 1,000 past offers (the history map and the
// running offers as the record stores them, through its sync-object text), against writing and
// parsing the same JSON plainly.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <map>
#include <string>

#include "BenchRatio.h"
#include "app/HistoricOffer.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"

namespace {

using Json = nlohmann::ordered_json;
using ashvale::HistoricOffer;
using ashvale::SaveData_MockCRMOfferManagement;

// Also the count that both loading benchmarks expect to read back, so a change here carries
// through to their checks.
constexpr int kHistory = 1000;

// The fields follow from the index, so each call builds the same history: offer_7 gets showCounter
// 2, purchaseCounter 1 and an expiry 420 seconds after that of offer_0. The map sorts its keys as
// text, which puts offer_10 before offer_2.
std::map<std::string, HistoricOffer> MakeHistory() {
  std::map<std::string, HistoricOffer> history;
  for (int i = 0; i < kHistory; ++i) {
    HistoricOffer entry("offer_" + std::to_string(i));
    entry.showCounter = i % 5;
    entry.purchaseCounter = i % 2;
    entry.expireDate = ashvale::DateTimeUtils::FromEpochSeconds(1'767'225'600 + i * 60);
    history.emplace(entry.offerID, entry);
  }
  return history;
}

SaveData_MockCRMOfferManagement MakeRecord(const std::map<std::string, HistoricOffer>& history) {
  SaveData_MockCRMOfferManagement record;
  // Made an object explicitly, since a default Json is null and would stay null for an empty
  // history.
  record.HistoricOffers = Json::object();
  for (const auto& [id, entry] : history) record.HistoricOffers[id] = entry;
  // These values match the ones PlainJson writes, so both texts carry the same groups and the same
  // purchases, offer_0 to offer_38 in steps of two. Change both loops together.
  for (int i = 0; i < 20; ++i) {
    record.HistoricSeenOfferGroups.emplace_back("av_experiment_" + std::to_string(i), std::to_string(1'767'225'600 + i));
    record.PurchasedOffers.push_back("offer_" + std::to_string(i * 2));
  }
  return record;
}

// The record's collections as one plain JSON object.
Json PlainJson(const std::map<std::string, HistoricOffer>& history) {
  Json json = Json::object();
  json["ActiveOffers"] = Json::array();
  Json& historic = json["HistoricOffers"] = Json::object();
  for (const auto& [id, entry] : history) historic[id] = entry;
  Json& groups = json["HistoricSeenOfferGroups"] = Json::object();
  Json& purchased = json["PurchasedOffers"] = Json::array();
  for (int i = 0; i < 20; ++i) {
    groups["av_experiment_" + std::to_string(i)] = std::to_string(1'767'225'600 + i);
    purchased.push_back("offer_" + std::to_string(i * 2));
  }
  return json;
}

void BM_RecordSave(benchmark::State& state) {
  const auto history = MakeHistory();
  for (auto _ : state) {
    // The record is built inside the timed loop because the plain side also builds its JSON there;
    // both therefore pay for converting the 1,000 entries.
    const SaveData_MockCRMOfferManagement record = MakeRecord(history);
    const std::string text = record.Export().WriteToJson();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_RecordSave);

void BM_PlainJsonWrite(benchmark::State& state) {
  const auto history = MakeHistory();
  for (auto _ : state) {
    const std::string text = PlainJson(history).dump();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_PlainJsonWrite);

void BM_RecordLoad(benchmark::State& state) {
  const std::string text = MakeRecord(MakeHistory()).Export().WriteToJson();
  for (auto _ : state) {
    // A fresh sync object for each pass, so nothing read earlier is carried over. Loading takes
    // two steps: the text fills this object, then the record is constructed from it.
    ashvale::QVSyncObject stored;
    stored.ReadFromJson(text);
    const SaveData_MockCRMOfferManagement record(stored);
    std::map<std::string, HistoricOffer> history;
    // The record holds its history as JSON, so the entries become HistoricOffer values only here.
    // The plain side does the same conversion, which leaves the route through the sync object and
    // record as the difference.
    for (const auto& [id, json] : record.HistoricOffers.items()) history.emplace(id, json.get<HistoricOffer>());
    // emplace ignores a key that is already present, so a full count also shows that the ids
    // stayed distinct.
    if (history.size() != kHistory) {
      state.SkipWithError("the record did not read");
      break;
    }
    benchmark::DoNotOptimize(history);
  }
}
BENCHMARK(BM_RecordLoad);

void BM_PlainJsonParse(benchmark::State& state) {
  const std::string text = PlainJson(MakeHistory()).dump();
  for (auto _ : state) {
    // Malformed text makes parse throw, and a missing "HistoricOffers" makes at throw; the size
    // check below covers entries lost without an error.
    const Json json = Json::parse(text);
    std::map<std::string, HistoricOffer> history;
    for (const auto& [id, entry] : json.at("HistoricOffers").items()) history.emplace(id, entry.get<HistoricOffer>());
    if (history.size() != kHistory) {
      state.SkipWithError("the text did not parse");
      break;
    }
    benchmark::DoNotOptimize(history);
  }
}
BENCHMARK(BM_PlainJsonParse);

}  // namespace

int main(int argc, char** argv) {
  // Each pair names the record's path first and its plain JSON baseline second; the names must
  // match the registered functions.
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_RecordSave", "BM_PlainJsonWrite"}, {"BM_RecordLoad", "BM_PlainJsonParse"}});
}
