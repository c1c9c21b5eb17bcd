/*
 * Turns the two JSON texts of a visit into records and decides which additive maps the home map is
 * loaded with. FromTexts parses both texts and constructs the object; the constructor stores the
 * records first and then builds the map, because the choice of maps looks through the level's
 * saved cells. The cells of the third premium land sit in a static that all visits share. Texts
 * that cannot be read end in a report and a null result.
 */
#include "features/friendcamp/QVFriendCamp.h"

#include <exception>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/EventTypeID.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ErrorReporting.h"
#include "game/SaveData_Level.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncJson.h"
#include "save/QVSyncObject.h"

namespace ashvale {
namespace {

// A visit's file text as its sync object; none (reported) when it is no JSON object.
std::optional<QVSyncObject> ReadFile(const std::string& text, const char* what) {
  // The size is tested before parsing, so an oversized text costs no parse. A text of exactly
  // 8,388,608 bytes is still read.
  if (text.size() > QVFriendCamp::kMaxFileTextBytes) {
    ErrorReporting::RecordException("FriendCampReadFailed", std::string("The visited camp's ") + what +
                                                                " file is larger than " +
                                                                std::to_string(QVFriendCamp::kMaxFileTextBytes) + " bytes");
    return std::nullopt;
  }
  QVSyncValue value = QVSyncJson::Read(text);
  if (!value.IsMap()) {
    ErrorReporting::RecordException("FriendCampReadFailed",
                                    std::string("The visited camp's ") + what + " file is not a JSON object");
    return std::nullopt;
  }
  return QVSyncObject(*value.Map());
}

}  // namespace

QVFriendCamp::QVFriendCamp(std::shared_ptr<const SaveData_Level> levelData,
                           std::shared_ptr<const SaveData_OwnedMonsters> monsterData)
    : level(std::move(levelData)), monsters(std::move(monsterData)) {
  // Must run after the initialisers: the map choice reads level, and levelData has already been
  // moved from.
  map = LoadCampMapData();
}

std::shared_ptr<QVFriendCamp> QVFriendCamp::FromTexts(const std::string& campText, const std::string& monstersText) {
  // Both texts are read before either result is tested, so a visit with two bad files reports
  // both.
  const std::optional<QVSyncObject> camp = ReadFile(campText, "camp");
  const std::optional<QVSyncObject> dragons = ReadFile(monstersText, "dragons");
  if (!camp || !dragons) return nullptr;
  // A text can be a JSON object and still not fit its record. Exceptions from the record
  // constructors, and from the map building inside the QVFriendCamp constructor, end here.
  try {
    auto levelRecord = std::make_shared<SaveData_Level>("Level_Home", *camp);
    auto monsterRecord = std::make_shared<SaveData_OwnedMonsters>(*dragons);
    return std::make_shared<QVFriendCamp>(std::move(levelRecord), std::move(monsterRecord));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("FriendCampReadFailed",
                                    std::string("The visited camp's files do not read: ") + error.what());
    return nullptr;
  }
}

std::shared_ptr<const MapData> QVFriendCamp::LoadCampMapData() const {
  std::vector<std::string> additive;
  // This land depends on the app's configuration alone, while the third one depends on where the
  // owner's saved cells lie.
  if (AshvaleAppConfig::PREMIUM_LAND_2_STATE() != 0) additive.emplace_back(kPremiumLand2Map);
  if (HasItemOverPremiumLand3()) additive.emplace_back(kPremiumLand3Map);
  MapLoadResult loaded = MapData::Load(kHomeMap, additive, EventTypeID::NONE);
  // A failed load leaves map null while FromTexts still returns the visit, so users of map must
  // test it.
  return loaded.Ok() ? std::shared_ptr<const MapData>(std::move(loaded.map)) : nullptr;
}

// Loads the land's map by itself, without the home map, so the indices are those of its own fog
// tiles only.
std::optional<std::unordered_set<QVIndex>> QVFriendCamp::LoadPremiumLand3Indices() {
  MapLoadResult loaded = MapData::Load(kPremiumLand3Map, {}, EventTypeID::NONE);
  if (!loaded.Ok()) return std::nullopt;
  std::unordered_set<QVIndex> indices;
  const MapData& land = *loaded.map;
  for (std::int32_t x = 0; x < land.m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < land.m_heightInCells; ++y) {
      const TiledTile* fog = land.Fog.At(x, y);
      if (fog && fog->FogGroup != FogGroupID::NONE) indices.insert(QVIndex{x, y});
    }
  }
  return indices;
}

bool QVFriendCamp::HasItemOverPremiumLand3() const {
  try {
    // A successful read is kept for later calls, even if the set is empty. A failed one leaves the
    // optional empty, so the next call tries again.
    if (!pl3Indices) pl3Indices = LoadPremiumLand3Indices();
    if (!pl3Indices || !level) return false;
    for (const SaveData_Cell& cell : level->m_boardData.m_cellsData)
      if (pl3Indices->contains(QVIndex{cell.m_xIndex, cell.m_yIndex})) return true;
    return false;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("HasItemOverPremiumLand3", error.what());
    return false;
  }
}

}  // namespace ashvale
