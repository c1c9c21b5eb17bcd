/*
 * Adapts raw fuzzer bytes to the game's readers and finds an adapter by name. Each adapter in this
 * unit runs inside Guarded, which sets up the shared engine first, lets a std::exception end the
 * input quietly and returns 0, so parse results are mostly dropped. The adapters sit in a constant
 * table that AllEntries joins once with four lists from other units; FuzzEntries and FindFuzzEntry
 * hand out views and pointers into that joined list. The engine and the static definitions outlive
 * one input, so adapters that touch them also have a clean-up step.
 */
#include "FuzzEntries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetBundleArchive.h"
#include "assets/AssetMapObject.h"
#include "board/data/Data_Object_Definitions.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/MapData.h"
#include "board/data/SaveData_Board.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SheetOverrideData.h"
#include "board/TiledTileset.h"
#include "core/CompressUtils.h"
#include "core/ExcelTextDataObject.h"
#include "core/JsonExtensions.h"
#include "core/LoadedXmlData.h"
#include "core/QVJson.h"
#include "core/RijndaelConverter.h"
#include "core/SaveData_Timer.h"
#include "core/TimerData.h"
#include "economy/LootTableTest.h"
#include "game/SaveData_Level.h"
#include "economy/WeightedLootTableManager.h"
#include "game/creatures/MonsterDefinition.h"
#include "net/InstrumentsResponses.h"
#include "net/RestErrorResponse.h"
#include "net/RestUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Texture.h"
#include "save/QVSyncJson.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Settings.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_Arcadia.h"
#include "save/records/SaveData_CloudIsle.h"
#include "save/records/SaveData_Currency.h"
#include "save/records/SaveData_DailyStreak.h"
#include "save/records/SaveData_DragonHouse.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "save/records/SaveData_TreasureTower.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_RoyalPass.h"
#include "save/records/SaveData_Shop.h"
#include "NumberReaderEntries.h"
#include "OutsideAnswerEntries.h"
#include "UiTapEntries.h"
#include "StoredBytesEntries.h"

namespace ashvale::fuzz {
namespace {

int SheetText(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // The reader the game's loads use (ImportData is the editor's, refused while an engine runs).
    const platform::TextAsset asset{"_Data_Fuzz", std::string(Text(data, size))};
    // The array holds a pointer to the local asset, so the asset has to stay in scope until the
    // load is done.
    const platform::TextAsset* const assets[] = {&asset};
    ExcelTextDataObject sheet;
    (void)sheet.LoadFromTextAssets("_Data_Fuzz", assets);
  });
}

// Whatever tree the reader accepts is handed to the writer, so both directions run on one input; a
// read that throws ends the input before the write.
int SyncObjectText(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const QVSyncValue value = QVSyncJson::Read(Text(data, size));
    std::string written;
    QVSyncJson::WriteValue(written, value);
  });
}

// Chains text to sync object, to board record, to export. Each step works on what the last one
// built, so an exception at any step skips the rest.
int BoardRecord(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const QVSyncObject sync(Text(data, size));
    const SaveData_Board board(sync);
    (void)board.Export();
  });
}

int XmlTree(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    XmlDataItem root;
    (void)LoadedXmlData::BuildLoadedXmlData(Text(data, size), root);
  });
}

int MapXml(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    XmlDataItem root;
    // The map is built only from a tree that was read successfully; a refused document ends the
    // input here.
    if (!LoadedXmlData::BuildLoadedXmlData(Text(data, size), root)) return;
    (void)MapData::Create("Levels/Fuzz", root, {}, EventTypeID::NONE);
  });
}

// The tileset loader takes a name, not text, so the input is first registered as a text resource
// and then loaded by that name. The key carries the "Levels/" folder while the name given to the
// loader does not.
int TilesetXml(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    platform::Resources& resources = platform::Engine::Get().resources();
    // Text only views the fuzzer's buffer, so the resource gets a string of its own.
    resources.AddText("Levels/FuzzTileset", std::string(Text(data, size)));
    (void)TiledTileset::Load("FuzzTileset");
    // The resources belong to the engine that lives for the whole process, so this input's text is
    // taken out again before the next input adds its own under the same key.
    resources.RemoveText("Levels/FuzzTileset");
  });
}

int GzipFile(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] { (void)CompressUtils::DecompressGzip(Text(data, size)); });
}

int EncryptedFile(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    static const std::array<std::uint8_t, 16> kIv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Built once, on the first input, and shared by later ones. The key and the initial vector are
    // constants, so a saved input is deciphered the same way in every run.
    static const auto converter = RijndaelConverter::Create("00112233445566778899aabbccddeeff", kIv);
    if (!converter) return;
    // Each line of an enciphered file is deciphered on its own.
    const std::string_view text = Text(data, size);
    std::size_t start = 0;
    // With "ab\ncd" (size 5) the first pass takes "ab" and moves start to 3, the second takes "cd"
    // and moves it to 6, which ends the loop. Because the test is <=, an empty input or a trailing
    // newline still gives one empty line to decipher.
    while (start <= text.size()) {
      // On the last line find returns npos, which min turns into the text size, so adding 1 below
      // cannot wrap round to 0.
      const std::size_t end = std::min(text.find('\n', start), text.size());
      (void)converter.Value().Decrypt(text.substr(start, end - start));
      start = end + 1;
    }
  });
}

int JsonHelpers(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string_view text = Text(data, size);
    (void)JsonExtensions::Deserialize<std::optional<SaveData_Timer>>(text);
    (void)JsonExtensions::Deserialize<std::optional<TimerData>>(text);
    (void)QVJson::Deserialize<std::optional<SaveData_RangeF>>(std::string(text));
  });
}

// The same body is read both as an error answer and as a successful one.
int RestAnswer(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string body(Text(data, size));
    (void)RestUtils::ParseErrorResponse("HTTP/1.1 500 Internal Server Error", HttpError::Client, body);
    const auto response = JsonExtensions::Deserialize<std::optional<GetPublicIpResponse>>(body);
    if (response && response->Validate()) {
      // Reached only when the body parsed and passed Validate; the signature is then computed over
      // the string built from its fields.
      if (const auto text = response->CreateValidationString("secret")) (void)RestUtils::SignatureOf(*text);
    }
  });
}

int DragonSheet(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const platform::TextAsset asset{std::string(MonsterDefinition::k_MonsterDataResourceFileName),
                                    std::string(Text(data, size))};
    const platform::TextAsset* const assets[] = {&asset};
    ExcelTextDataObject sheet;
    if (sheet.LoadFromTextAssets(MonsterDefinition::k_MonsterDataResourceFileName, assets)) {
      (void)MonsterDefinition::LoadAllMonsterDefinitions(&sheet);
    }
    // Definitions are held statically, not by the sheet, so they are cleared before the next
    // input. The call stands outside the if and so also runs when the sheet was refused.
    MatchObjectDefinition::ClearAllDefinitions();
  });
}

int SheetOverride(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] { (void)SheetOverrideData::LoadOverrideData<_Data_Object_Definitions>(Text(data, size)); });
}

int LootTableJson(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::string_view text = Text(data, size);
    WeightedLootTableManager manager;
    (void)manager.Init(text);
    // Only the construction from the text is exercised; the object is not used afterwards.
    const LootTableTest test{std::optional<std::string_view>(text)};
  });
}

// Older binary save files: each record kind reads the same bytes from their start.
int LegacyBinaryRecord(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)ReadBinaryRecord<SaveData_Timer>(bytes);
    (void)ReadBinaryRecord<SaveData_TimeStamp>(bytes);
    (void)ReadBinaryRecord<SaveData_Settings>(bytes);
    (void)ReadBinaryRecord<SaveData_Cloud>(bytes);
    (void)ReadBinaryRecord<SaveData_InnerMetrics>(bytes);
    (void)ReadBinaryRecord<SaveData_PlayerData>(bytes);
    (void)ReadBinaryRecord<SaveData_Shop>(bytes);
    (void)ReadBinaryRecord<SaveData_DailyQuest>(bytes);
    (void)ReadBinaryRecord<SaveData_DailyPass>(bytes);
    (void)ReadBinaryRecord<SaveData_Event>(bytes);
    (void)ReadBinaryRecord<SaveData_Event_Challenge>(bytes);
    (void)ReadBinaryRecord<SaveData_PermaCostIncs>(bytes);
    (void)ReadBinaryRecord<SaveData_PurpleStarManager>(bytes);
    (void)ReadBinaryRecord<SaveData_PurchaseHistory>(bytes);
    (void)ReadBinaryRecord<SaveData_RoyalPassProgress>(bytes);
    (void)ReadBinaryRecord<SaveData_EggBank>(bytes);
  });
}

// A downloaded asset map document and a downloaded or cached bundle file.
int AssetMapAndBundle(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    (void)AssetMapObject::Parse(Text(data, size));
    (void)AssetBundleArchive::Read(std::span<const std::uint8_t>(data, size));
  });
}

int DrawnObjectBinary(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // An old save file's object record, and the current form it migrates to.
    const QVBinaryResult<SaveData_DrawnObject> record =
        ReadBinaryRecord<SaveData_DrawnObject>(std::span<const std::uint8_t>(data, size));
    // A refused record has no value to export, so the result is tested before Value is called.
    if (record) (void)record.Value().Export().WriteToJson();
  });
}

int LevelBinary(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // An old save file's level (board, objects, goals, enemy director), its map-version head and the
    // current form it migrates to.
    const std::span<const std::uint8_t> bytes(data, size);
    const QVBinaryResult<SaveData_Level> record = ReadBinaryRecord<SaveData_Level>(bytes);
    if (record) (void)record.Value().Export().WriteToJson();
    // A new reader over the same bytes starts again at the first byte, and it runs whether or not
    // the full read above gave a record.
    QVBinaryReader head(bytes);
    (void)SaveData_Level::ReadOnlyToMapVersion(head);
  });
}

int ImageHeader(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // A downloaded or cached picture: its header, and the texture decoded from it.
    (void)platform::ReadImageHeader(std::span<const std::uint8_t>(data, size));
    // The decode does not depend on the header result, so the decoder also meets pictures whose
    // header was refused.
    platform::Texture2D texture(1, 1, platform::TextureFormat::ARGB32, false);
    (void)texture.LoadImage(std::span<const std::uint8_t>(data, size));
  });
}

// A feature record's stored or cloud sync object: every record imports the same object and writes
// itself back.
template <class... Records>
void ImportEach(const QVSyncObject& data) {
  (
      [&data] {
        // The try is inside the fold, once per record type, so one type that throws does not keep
        // the later ones from running. The comma fold goes through the types in the order they are
        // listed.
        try {
          (void)Records(data).Export().WriteToJson();
        } catch (const std::exception&) {
        }
      }(),
      ...);
}

int FeatureRecordSync(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // Parsed once, outside the per-record try: text that cannot be parsed ends the whole input
    // through Guarded, before any record is tried.
    const QVSyncObject object(Text(data, size));
    ImportEach<SaveData_Shop, SaveData_ShopV2, SaveData_DailyQuest, SaveData_DailyPass, SaveData_Event,
               SaveData_PermaCostIncs, SaveData_PurpleStarManager, SaveData_PurchaseHistory, SaveData_FlyByShops,
               SaveData_SeasonalOffers, SaveData_W2E, SaveData_RenewableCurrencies, SaveData_DailyStreak,
               SaveData_DragonShrine, SaveData_DragonHouse, SaveData_RoyalPassProgress, SaveData_RoyalPassBeaconProgress,
               SaveData_EggBank, SaveData_MockCRMOfferManagement, SaveData_DragonMissions, SaveData_TreasureTower,
               SaveData_CloudIsle, SaveData_Arcadia, SaveData_BeaconMissionProgress>(object);
  });
}

// The size is written out, so a new row needs it raised as well: too many rows do not compile,
// while a size above the row count leaves entries with an empty name and a null function. A name
// is also the harness's suffix and the corpus folder, so renaming one affects both.
constexpr std::array<FuzzEntry, 19> kParserEntries{{
    {"sheet_text", &SheetText},
    {"sync_object_text", &SyncObjectText},
    {"board_record", &BoardRecord},
    {"xml_tree", &XmlTree},
    {"map_xml", &MapXml},
    {"tileset_xml", &TilesetXml},
    {"gzip_file", &GzipFile},
    {"encrypted_file", &EncryptedFile},
    {"json_helpers", &JsonHelpers},
    {"rest_answer", &RestAnswer},
    {"sheet_override", &SheetOverride},
    {"loot_table_json", &LootTableJson},
    {"legacy_binary_record", &LegacyBinaryRecord},
    {"asset_map_bundle", &AssetMapAndBundle},
    {"drawn_object_binary", &DrawnObjectBinary},
    {"level_binary", &LevelBinary},
    {"dragon_sheet", &DragonSheet},
    {"image_header", &ImageHeader},
    {"feature_record_sync", &FeatureRecordSync},
}};

// The parser entries, then those of the stored bytes met at start-up, then those of the answers,
// documents and feature rows met after it, then those of the numbers that count or price things,
// then the player's taps.
const std::vector<FuzzEntry>& AllEntries() {
  // Filled on the first call and never changed after, so pointers to its elements stay valid while
  // the process runs.
  static const std::vector<FuzzEntry> entries = [] {
    std::vector<FuzzEntry> all(kParserEntries.begin(), kParserEntries.end());
    // Begin and end come from two separate calls, so each list function must return the same
    // container every time, as one returning a reference to a static does.
    all.insert(all.end(), StoredBytesEntries().begin(), StoredBytesEntries().end());
    all.insert(all.end(), OutsideAnswerEntries().begin(), OutsideAnswerEntries().end());
    all.insert(all.end(), NumberReaderEntries().begin(), NumberReaderEntries().end());
    all.insert(all.end(), UiTapEntries().begin(), UiTapEntries().end());
    return all;
  }();
  return entries;
}

}  // namespace

std::span<const FuzzEntry> FuzzEntries() {
  return AllEntries();
}

// An exact, case-sensitive search in list order; if two lists used one name, the earlier would
// win. The harness run as fuzz_map_xml asks for "map_xml", and a null answer makes it exit with
// code 2.
const FuzzEntry* FindFuzzEntry(std::string_view name) {
  for (const FuzzEntry& entry : AllEntries()) {
    // The loop variable is a reference, so this is the address of the element in the static list,
    // not of a copy that would be gone on return.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Guarded calls this before its try block, so a set-up failure is not swallowed as if it were bad
// input.
void EnsureFuzzEnvironment() {
  // Made once and kept for the process: maps fetch their tilesets from the built-in content.
  static const bool ready = [] {
    // Turned off before the engine is made, so that its start-up is quiet too.
    platform::EngineLog::SetConsoleEcho(false);
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    // A data folder of this process's own: the bundle cache and the preferences live there.
    std::error_code ec;
    // Shared memory on Linux, which keeps the files off the disk. Where it is no directory the
    // system's temporary folder is used, and the error code form makes that test report a failure
    // without throwing.
    const std::filesystem::path shm = "/dev/shm";
    // Process 4321 gets /dev/shm/ashvale-fuzz-4321, so parallel runs do not share files. It is
    // static because the exit handler below captures nothing and still has to name it.
    static const std::filesystem::path root =
        (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
        ("ashvale-fuzz-" + std::to_string(::getpid()));
    options.dataDir = root / "engine";
    // Registered after root is constructed, so at exit the handler runs before root is destroyed.
    // Removing root takes the engine folder below it along.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    });
    // An engine that already exists in the process is kept, and the options set above then go
    // unused.
    static platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) engine = new platform::Engine(options);  // lives for the process
    // The value only gives the static something to hold; its one-time initialization is what makes
    // later calls do nothing.
    return true;
  }();
  (void)ready;
}

}  // namespace ashvale::fuzz
