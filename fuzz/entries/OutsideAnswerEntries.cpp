// Entries of the readers of bytes that come from outside after start-up or from feature rows of
// the save: the remote storage's answers, notifications and cluster configuration, the cloud save's
// metadata, the experiment configuration, the house document, the offer documents, the A/B,
// key-value, game-server session and RPC answers, the live event's answer, the feature records of
// the save database, the dragon-mission and cloud-isle sheets, and the game server's HTTP answers and
// realtime socket messages.
//
// Where a reader promises one kind of error (or none), any other exception out of it is a finding:
// it would escape the caller that catches only that kind.
#include "OutsideAnswerEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

#include "app/RpcResponse.h"
#include "backend/cloud/QVSaveMetaData.h"
#include "core/Base64.h"
#include "core/ExcelTextDataObject.h"
#include "core/JsonExtensions.h"
#include "features/cloud_isle/CloudIsleData.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/experiments/QVExperimentConfig.h"
#include "app/OfferItem.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/GameServerAnswers.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/SocketEnvelope.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_Arcadia.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_CloudIsle.h"
#include "save/records/SaveData_Currency.h"
#include "save/records/SaveData_DailyStreak.h"
#include "save/records/SaveData_DragonHouse.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_Experiment.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_RoyalPass.h"
#include "save/records/SaveData_TreasureTower.h"
#include "save/remote/NkConf.h"
#include "save/remote/NkJson.h"
#include "save/remote/NkOwner.h"
#include "save/remote/NkResp.h"
#include "save/remote/NkStorageMessage.h"
#include "services/KVStoreApiAdapter.h"
#include "services/KVStoreService.h"
#include "services/abtest/ABTestRecords.h"

namespace ashvale::fuzz {
namespace {

[[noreturn]] void Broken(const char* what, const std::exception& error) {
  std::fprintf(stderr, "%s broke its promise with %s: %s\n", what, typeid(error).name(), error.what());
  std::abort();
}

// The reader may fail with its own error `E` only.
template <class E, class F>
void OwnErrorOnly(const char* what, F&& read) {
  try {
    read();
  } catch (const E&) {
  } catch (const std::exception& error) {
    Broken(what, error);
  }
}

// The reader answers none for what it cannot read and throws nothing.
template <class F>
void NoThrow(const char* what, F&& read) {
  try {
    read();
  } catch (const std::exception& error) {
    Broken(what, error);
  }
}

nlohmann::json ParsedOrNull(std::string_view text) {
  return platform::ParseJson<nlohmann::json>(text, /*allowExceptions=*/false);
}

// --- Remote storage ---

int RemoteStorageAnswer(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string_view text = Text(data, size);
    OwnErrorOnly<NkJsonError>("NkRespSimple", [&] { (void)NkRespSimple::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkRespWrite", [&] { (void)NkRespWrite::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkRespGet", [&] {
      if (const auto answer = NkRespGet::FromJson(text); answer && answer->Content)
        NkOwner::SetStateTime(answer->Content->Updated);
    });
    OwnErrorOnly<NkJsonError>("NkRespGetInfo", [&] { (void)NkRespGetInfo::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkRespMyOwners", [&] { (void)NkRespMyOwners::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkRespUserStore", [&] { (void)NkRespUserStore::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkConf", [&] { (void)NkConf::FromJson(text); });
    OwnErrorOnly<NkJsonError>("NkCluster", [&] { (void)NkCluster("default", text); });
    OwnErrorOnly<NkJsonError>("NkStorageMessage", [&] { (void)NkStorageMessage::FromEnvelope(text); });
    OwnErrorOnly<NkJsonError>("NkStorageConnectionStatus", [&] {
      NkOwner::SetStateTime(NkStorageConnectionStatus::FromEnvelope(text).Updated);
    });
    OwnErrorOnly<NkJsonError>("NkStorageMessageEnvelope", [&] { (void)NkStorageMessageEnvelope::FromJson(text); });
  });
}

// --- Cloud save ---

int CloudMetadata(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string text(Text(data, size));
    NoThrow("QVSaveMetaData", [&] {
      if (const auto metadata = QVSaveMetaData::FromJson(text)) (void)metadata->ToJson("generation", {});
    });
  });
}

// --- Downloaded documents ---

int ExperimentConfig(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const nlohmann::json document = ParsedOrNull(Text(data, size));
    if (document.is_discarded()) return;
    OwnErrorOnly<ExperimentConfigError>("QVExperimentConfig", [&] { (void)QVExperimentConfig::FromJson(document); });
    if (!document.is_object()) return;
    // Each experiment's own check, on the member of its id.
    for (const auto& [id, check] : QVExperimentConfig::DeserialisationLookup()) {
      if (const auto member = document.find(id); member != document.end())
        OwnErrorOnly<ExperimentConfigError>("an experiment record", [&] { check(*member); });
    }
  });
}

int HouseDocument(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] { NoThrow("DragonHouseConfig", [&] { (void)DragonHouseConfig::Import(Text(data, size)); }); });
}

int OfferDocuments(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string text(Text(data, size));
    NoThrow("OfferItem", [&] { (void)OfferItem::ListFromJson(text); });
    const nlohmann::json document = ParsedOrNull(text);
    if (document.is_discarded()) return;
    // One item definition, or a list of them as the offer service sends it.
    NoThrow("ShopMenu_ItemDefinition_Vireq", [&] {
      std::string problem;
      (void)ShopMenu_ItemDefinition_Vireq::FromJson(document, &problem);
      if (document.is_array()) {
        for (const nlohmann::json& item : document) (void)ShopMenu_ItemDefinition_Vireq::FromJson(item, &problem);
      }
    });
    // Refuses what does not read by exception; its callers catch any.
    try {
      const QVShopOrderOverrideResponse response = QVShopOrderOverrideResponse::FromJson(document);
      (void)response.ToJson();
    } catch (const std::exception&) {
    }
  });
}

// --- Service answers ---

int ServiceAnswers(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string text(Text(data, size));
    NoThrow("ABTest records", [&] {
      (void)ConfigFromJson(text);
      (void)InstanceFromJson(text);
      (void)HistoryFromJson(text);
    });
    NoThrow("the key-value answer", [&] {
      if (const auto answer = JsonExtensions::Deserialize<std::optional<GetNamespaceKeyPairResponse>>(text))
        (void)KVStoreService::GetKeyPairData(*answer, "key");
    });
    NoThrow("RpcResponse", [&] { (void)RpcResponse::Parse(text); });
    // The input as the claims of a session token the game server hands out (header, claims and
    // signature, the claims in URL-safe Base64).
    std::string claims = Base64::Encode(std::string_view(text));
    std::replace(claims.begin(), claims.end(), '+', '-');
    std::replace(claims.begin(), claims.end(), '/', '_');
    claims.erase(std::remove(claims.begin(), claims.end(), '='), claims.end());
    NoThrow("the session token", [&] { (void)platform::nakama::Session::Restore("e30." + claims + ".sig"); });
  });
}

int LiveEventAnswer(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string_view text = Text(data, size);
    OwnErrorOnly<LiveEventRecordError>("QVLiveEventResponse", [&] { (void)QVLiveEventResponse::Parse(text); });
    OwnErrorOnly<LiveEventRecordError>("LiveEventRewardRO", [&] { (void)LiveEventRewardRO::Parse(text); });
  });
}

// --- Feature rows of the save database ---

// Reads the row as the record and writes it back: a damaged row fails its import by exception
// (which the load reports), but writing what was read must never fail.
template <class T>
void ImportAndExport(const QVSyncObject& row) {
  T record;
  try {
    record.Import(row);
  } catch (const std::exception&) {
    return;
  }
  NoThrow(typeid(T).name(), [&] { (void)record.Export().WriteToJson(); });
}

int FeatureRows(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const QVSyncObject row(Text(data, size));
    ImportAndExport<SaveData_Cloud>(row);
    ImportAndExport<SaveData_BeaconMission>(row);
    ImportAndExport<SaveData_CloudIsle>(row);
    ImportAndExport<SaveData_Arcadia>(row);
    ImportAndExport<SaveData_DragonMissions>(row);
    ImportAndExport<SaveData_DragonHouse>(row);
    ImportAndExport<SaveData_FlyByShop_SetOffer>(row);
    ImportAndExport<SaveData_FlyByShop_ItemsOffer>(row);
    ImportAndExport<SaveData_SeasonalOffers>(row);
    ImportAndExport<SaveData_PurchaseBubble>(row);
    ImportAndExport<SaveData_RoyalPassBeaconProgress>(row);
    ImportAndExport<SaveData_TreasureTower>(row);
    ImportAndExport<SaveData_MockCRMOfferManagement>(row);
    ImportAndExport<SaveData_RenewableCurrencies>(row);
    ImportAndExport<SaveData_DailyStreak>(row);
    ImportAndExport<SaveData_Assignment>(row);
  });
}

// --- Feature sheets ---

// The first byte picks which of `names` the rest of the input stands for; the other sheets are the
// shipped ones, so the reader gets as far as the picked sheet.
template <std::size_t N>
auto SheetsWithOne(const std::array<const char*, N>& names, const std::uint8_t* data, std::size_t size) {
  const std::string picked = size > 0 ? names[data[0] % N] : names[0];
  const std::string text = size > 0 ? std::string(Text(data + 1, size - 1)) : std::string();
  return [picked, text](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    auto sheet = std::make_shared<ExcelTextDataObject>();
    platform::TextAsset asset{std::string(name), text};
    if (name != picked) {
      std::optional<platform::TextAsset> shipped =
          platform::Engine::Get().resources().LoadText("Data/" + std::string(name));
      if (!shipped) return nullptr;
      asset = std::move(*shipped);
    }
    const platform::TextAsset* const assets[] = {&asset};
    if (!sheet->LoadFromTextAssets(asset.name, assets)) return nullptr;
    return sheet;
  };
}

int DragonMissionSheets(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    static constexpr std::array<const char*, 7> kSheets = {
        DragonMissionsData::k_MasteryLevelsDataFileName, DragonMissionsData::k_MissionsDataFileName,
        DragonMissionsData::k_WorldsDataFileName,        DragonMissionsData::k_BoostersDataFileName,
        DragonMissionsData::k_DragonForHireFileName,     DragonMissionsData::k_EnvironmentsFileName,
        DragonMissionsData::k_MiscFileName};
    static Logger& log = Logger::Factory::Create("FuzzDragonMissions");
    DragonMissionsData missions;
    (void)missions.Import(SheetsWithOne(kSheets, data, size),
                          [](const std::string&) { return std::shared_ptr<MatchObjectDefinition>(); }, log);
  });
}

int CloudIsleSheets(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    static constexpr std::array<const char*, 4> kSheets = {
        CloudIsleStaticData::kMiscSheet, CloudIsleStaticData::kLockChainsSheet,
        CloudIsleStaticData::kRewardLootTablesSheet, CloudIsleStaticData::kBucketsSheet};
    static Logger& log = Logger::Factory::Create("FuzzCloudIsle");
    CloudIsleStaticData isle;
    isle.Import(
        SheetsWithOne(kSheets, data, size),
        [](const std::string&) { return std::optional<std::vector<std::string>>(std::vector<std::string>{"a", "b"}); },
        [](const std::string&) { return std::optional<CloudIsleDefinitionInfo>(CloudIsleDefinitionInfo{}); }, log);
  });
}

// --- The game server ---

// Every answer reader of the game-server client over the same body, and the refusal reader over it
// as an error body. The readers promise NakamaException (the sign-in and refresh readers through
// the session token's own reader) and nothing else; a refusal is read from any body.
int GameServerAnswers(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    namespace nk = platform::nakama;
    const std::string body(Text(data, size));
    // A session is asked what the client asks of it before each call.
    const auto use = [](const nk::Session& session) {
      for (const double now : {0.0, 1.7e9, -1e300, 1e300}) {
        (void)session.IsExpired(now);
        (void)session.CanRefresh(now);
        (void)session.IsRefreshDue(now);
      }
    };
    OwnErrorOnly<nk::NakamaException>("ReadAuthenticationAnswer",
                                      [&] { use(nk::ReadAuthenticationAnswer("device authentication", body, 200)); });
    OwnErrorOnly<nk::NakamaException>("ReadRefreshAnswer",
                                      [&] { use(nk::ReadRefreshAnswer("session refresh", body, 200, "refresh")); });
    OwnErrorOnly<nk::NakamaException>("ReadAccountAnswer", [&] { (void)nk::ToString(nk::ReadAccountAnswer(body, 200)); });
    OwnErrorOnly<nk::NakamaException>("ReadRpcAnswer", [&] { (void)nk::ReadRpcAnswer("echo", body, 200); });
    OwnErrorOnly<nk::NakamaException>("ReadFriendListAnswer", [&] { (void)nk::ReadFriendListAnswer(body, 200); });
    OwnErrorOnly<nk::NakamaException>("ReadUsersAnswer", [&] { (void)nk::ReadUsersAnswer(body, 200); });
    OwnErrorOnly<nk::NakamaException>("ReadNotificationListAnswer",
                                      [&] { (void)nk::ReadNotificationListAnswer(body, 200); });
    NoThrow("ReadRefusal", [&] {
      const nk::ApiError refusal = nk::ReadRefusal("rpc echo", 400, body);
      (void)refusal.GrpcStatus();
    });
  });
}

// One text message of the realtime socket, as the socket reads each one it receives; the reader
// throws nothing.
int SocketMessages(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    NoThrow("ReadSocketEnvelope", [&] {
      const platform::nakama::SocketEnvelope envelope = platform::nakama::ReadSocketEnvelope(Text(data, size));
      if (envelope.error) (void)envelope.error->Code();
    });
  });
}

}  // namespace

const std::array<FuzzEntry, 12>& OutsideAnswerEntries() {
  static const std::array<FuzzEntry, 12> entries{{
      {"remote_storage_answer", &RemoteStorageAnswer},
      {"cloud_metadata", &CloudMetadata},
      {"experiment_config", &ExperimentConfig},
      {"house_document", &HouseDocument},
      {"offer_documents", &OfferDocuments},
      {"service_answers", &ServiceAnswers},
      {"live_event_answer", &LiveEventAnswer},
      {"feature_rows", &FeatureRows},
      {"dragon_mission_sheets", &DragonMissionSheets},
      {"cloud_isle_sheets", &CloudIsleSheets},
      {"game_server_answers", &GameServerAnswers},
      {"socket_messages", &SocketMessages},
  }};
  return entries;
}

}  // namespace ashvale::fuzz
