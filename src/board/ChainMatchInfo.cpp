/*
 * Follows merge chains from first merge to end through a registry keyed by the originator's GUID.
 * MasterCreatedAMatch opens or extends a chain, MatchOutputCreated lists outputs that keep it
 * open, and the failure and ping calls take them out or ask whether the chain is over.
 * CheckForChainEnd then shows the text, drops the entry and plays a sound. A merge must be counted
 * before its outputs are reported, since only MasterCreatedAMatch creates entries and the other
 * calls ignore unknown GUIDs.
 */
#include "board/ChainMatchInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/MergeServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

std::array<std::array<std::string, ChainMatchInfo::k_chainTextColumns>, ChainMatchInfo::k_chainTextRows>
BuildChainStrings() {
  std::array<std::array<std::string, ChainMatchInfo::k_chainTextColumns>, ChainMatchInfo::k_chainTextRows> table;
  for (int row = 0; row < ChainMatchInfo::k_chainTextRows; ++row) {
    for (int column = 0; column < ChainMatchInfo::k_chainTextColumns; ++column) {
      // Row 2 and column 1 give "Misc/Combo_2B".
      table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
          "Misc/Combo_" + std::to_string(row) + static_cast<char>('A' + column);
    }
  }
  return table;
}

// The key of an object's chain: 0 when it belongs to none.
std::uint64_t KeyOf(const DrawnObject& object) {
  return object.MatchChainOriginatorGuid;
}

}  // namespace

const std::array<std::array<std::string, ChainMatchInfo::k_chainTextColumns>, ChainMatchInfo::k_chainTextRows>
    ChainMatchInfo::k_chainStrings = BuildChainStrings();

UberDictionary<std::uint64_t, std::shared_ptr<ChainMatchInfo>>& ChainMatchInfo::ChainMatchInfos() {
  static UberDictionary<std::uint64_t, std::shared_ptr<ChainMatchInfo>> infos("ChainMatchInfos", __FILE__);
  return infos;
}

ChainMatchInfo::ChainMatchInfo(std::uint64_t originatorGuid, std::string originatorPrefabName)
    : MatchOriginatorGUID(originatorGuid), OriginatorPrefabName(std::move(originatorPrefabName)) {}

// The pointer is borrowed from the registry and holds only while the entry stays there, so it must
// not be used after a call that may end the chain.
ChainMatchInfo* ChainMatchInfo::Find(std::uint64_t guid) {
  if (guid == DrawnObject::k_NO_GUID) return nullptr;
  std::shared_ptr<ChainMatchInfo>* info = ChainMatchInfos().Find(guid);
  return info ? info->get() : nullptr;
}

bool ChainMatchInfo::HasPotentialMatcher(const DrawnObject& object) const {
  return std::any_of(m_activePotentialMatchers.begin(), m_activePotentialMatchers.end(),
                     [&object](const auto& handle) { return handle.Get() == &object; });
}

void ChainMatchInfo::RemovePotentialMatcher(const DrawnObject& object) {
  const auto it = std::find_if(m_activePotentialMatchers.begin(), m_activePotentialMatchers.end(),
                               [&object](const auto& handle) { return handle.Get() == &object; });
  if (it != m_activePotentialMatchers.end()) m_activePotentialMatchers.erase(it);
}

void ChainMatchInfo::MasterCreatedAMatch(DrawnObject& leader, std::string_view leaderPrefabName) {
  // A leader with GUID 41 and no chain opens chain 41 with a count of 1; when an output carrying
  // 41 leads a merge later, the same entry goes to 2. If the carried chain has already ended, a
  // new entry starts under the old key, again from 1.
  const std::uint64_t key = KeyOf(leader) != DrawnObject::k_NO_GUID ? KeyOf(leader) : leader.GUID();
  ChainMatchInfo* info = Find(key);
  if (!info) {
    auto created = std::make_shared<ChainMatchInfo>(key, std::string(leaderPrefabName));
    info = created.get();
    ChainMatchInfos().Set(key, std::move(created));
  }
  // Position and context are overwritten by each merge, so the closing text appears where the
  // chain last merged and goes to that board's services.
  info->MostRecentMatchLeaderPosition = leader.Root().transform().position();
  info->m_context = leader.SharedContext();
  info->IncrementMatches();
}

void ChainMatchInfo::MatchOutputCreated(DrawnObject& output) {
  const MatchObjectDefinition* definition = output.Definition();
  if (!definition || !definition->Matchable()) return;
  ChainMatchInfo* info = Find(KeyOf(output));
  // An output must be listed once only: RemovePotentialMatcher erases just the first match, and a
  // second entry would hold the chain open.
  if (!info || info->HasPotentialMatcher(output)) return;
  info->m_activePotentialMatchers.emplace_back(&output);
}

void ChainMatchInfo::MatchLeaderRetired(DrawnObject& leader) {
  // Taking the leader off the list does not test for the end, so the chain stays registered even
  // with an empty list until another call checks it.
  if (ChainMatchInfo* info = Find(KeyOf(leader))) info->RemovePotentialMatcher(leader);
}

void ChainMatchInfo::ObjectFailedToChain(DrawnObject& object) {
  ChainMatchInfo* info = Find(KeyOf(object));
  // An object that is not listed keeps its GUID and cannot end the chain from here.
  if (!info || !info->HasPotentialMatcher(object)) return;
  info->RemovePotentialMatcher(object);
  // With the GUID cleared, a later merge led by this object opens a chain of its own instead of
  // adding to this one.
  object.MatchChainOriginatorGuid = DrawnObject::k_NO_GUID;
  CheckForChainEnd(*info);
}

void ChainMatchInfo::PingFromNonMatchableMatchOutput(DrawnObject& object) {
  // Such an output was never listed, because MatchOutputCreated turns away what is not matchable.
  // Without this ping, a chain whose last merge yields only such outputs would get no end check
  // from them.
  if (ChainMatchInfo* info = Find(KeyOf(object))) CheckForChainEnd(*info);
}

void ChainMatchInfo::PingFromDyingMatchSlaveInput(DrawnObject& object) {
  ChainMatchInfo* info = Find(KeyOf(object));
  if (!info) return;
  info->RemovePotentialMatcher(object);
  CheckForChainEnd(*info);
}

// Suppose outputs P and Q are listed, P is destroyed silently and Q then fails to chain. Q is
// removed by the caller, the purge drops P's dead handle, and the empty list ends the chain. The
// reference passed in may be dangling once this returns.
void ChainMatchInfo::CheckForChainEnd(ChainMatchInfo& info) {
  // Outputs that are gone without a word (destroyed by other means) no longer hold the chain open.
  std::erase_if(info.m_activePotentialMatchers, [](const auto& handle) { return !handle; });
  if (!info.m_activePotentialMatchers.empty()) return;
  if (DEBUG::PrintMatchChains) {
    platform::EngineLog::Log("[" + std::to_string(info.ChainCount) + "] Match Chain Length from Originator [" +
                             info.OriginatorPrefabName + "] for guid: " + std::to_string(info.MatchOriginatorGUID));
  }
  info.ChainEndCelebration();
  // The info dies with its entry: keep it alive for the rest of this call.
  const std::shared_ptr<ChainMatchInfo> keep = ChainMatchInfos()[info.MatchOriginatorGUID];
  // From here Find returns null for this GUID, so late reports from objects still carrying it do
  // nothing, and the debug listing below leaves this chain out.
  ChainMatchInfos().Remove(info.MatchOriginatorGUID);

  MergeServices& services = info.Context().Merge();
  // Sound depends on the event being live, while the text above does not. A single merge is
  // silent, and lengths 2, 3 and 4 or more each have their own sound.
  if (services.IsMergeComboEventLive()) {
    if (info.ChainCount > 3) {
      services.PlaySound("SFX_PointsEarned_Long_2");
    } else if (info.ChainCount == 3) {
      services.PlaySound("SFX_PointsEarned_Medium");
    } else if (info.ChainCount == 2) {
      services.PlaySound("SFX_PointsEarned_Short_2");
    }
  }

  if (DEBUG::CheckErrors_ThisIsASlowOperation) {
    for (const auto& [guid, remaining] : ChainMatchInfos()) {
      platform::EngineLog::Log(">>> Remaining Match Chain Info for originator: " + remaining->OriginatorPrefabName +
                               "; it has " + std::to_string(remaining->m_activePotentialMatchers.size()) +
                               " lingering objects in the potential match list.");
      for (const auto& handle : remaining->m_activePotentialMatchers) {
        if (const DrawnObject* object = handle.Get()) platform::EngineLog::Log("{" + object->PrefabName() + "}");
      }
    }
  }
}

const std::string& ChainMatchInfo::ChainTextTerm(int chainCount, int column) {
  // Out-of-range arguments are pulled to the nearest edge, so a chain of 12 with column 1 reads
  // "Misc/Combo_8B".
  const int row = std::clamp(chainCount, 0, k_chainTextRows - 1);
  const int col = std::clamp(column, 0, k_chainTextColumns - 1);
  return k_chainStrings[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void ChainMatchInfo::ChainEndCelebration() const {
  if (ChainCount < 2) return;
  const int column = Globals::RandomInt(0, k_chainTextColumns - 1);
  // The position was copied at the last merge, so the leader need not exist any more; only the
  // depth is fixed.
  const platform::Vector3 at{MostRecentMatchLeaderPosition.x, MostRecentMatchLeaderPosition.y, -2.0f};
  Context().Merge().CreateChainText(ChainTextTerm(ChainCount, column), ChainCount, at);
}

const BoardContext& ChainMatchInfo::Context() const {
  // The context is empty until the first merge is counted, hence the fallback.
  return m_context ? *m_context : BoardContext::Defaults();
}

bool ChainMatchInfo::VerifyGUID(std::uint64_t guid, bool printErrors) {
  // Only the presence of a GUID is tested, not whether its chain is still registered.
  if (guid != DrawnObject::k_NO_GUID) return true;
  if (printErrors) platform::EngineLog::LogError("ChainMatchInfo: an object of a merge chain has no GUID");
  return false;
}

void ChainMatchInfo::ClearAll() {
  // Open chains vanish without text or sound.
  ChainMatchInfos().Clear();
}

}  // namespace ashvale
