#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/UberDictionary.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

struct BoardContext;
class DrawnObject;

// One merge chain on the board: the first merge and the chain reactions it sets off. Every output
// of the chain carries the GUID of the object whose merge started it (MatchChainOriginatorGuid);
// the info counts the merges of the chain and keeps the outputs that may still merge. When none is
// left the chain ends: chains of two merges or more float a chain text whose wording grows with the
// chain's length. Main thread only.
class ChainMatchInfo {
 public:
  static constexpr int k_chainTextRows = 9;
  static constexpr int k_chainTextColumns = 3;
  // "Misc/Combo_" + row + A, B or C.
  static const std::array<std::array<std::string, k_chainTextColumns>, k_chainTextRows> k_chainStrings;

  // Originator GUID -> the chain it started.
  static UberDictionary<std::uint64_t, std::shared_ptr<ChainMatchInfo>>& ChainMatchInfos();

  std::uint64_t MatchOriginatorGUID = 0;
  std::string OriginatorPrefabName;
  platform::Vector3 MostRecentMatchLeaderPosition;
  int ChainCount = 0;

  ChainMatchInfo(std::uint64_t originatorGuid, std::string originatorPrefabName);

  // A merge finale begins creating outputs: the leader's chain (its own GUID when it carries none)
  // counts one more merge.
  static void MasterCreatedAMatch(DrawnObject& leader, std::string_view leaderPrefabName);
  // A matchable output of a chain may merge again.
  static void MatchOutputCreated(DrawnObject& output);
  static void MatchLeaderRetired(DrawnObject& leader);
  // A matchable output found nothing to merge with: it leaves the chain.
  static void ObjectFailedToChain(DrawnObject& object);
  static void PingFromNonMatchableMatchOutput(DrawnObject& object);
  static void PingFromDyingMatchSlaveInput(DrawnObject& object);
  // Ends the chain when none of its outputs may still merge.
  static void CheckForChainEnd(ChainMatchInfo& info);
  void ChainEndCelebration() const;
  void IncrementMatches() { ++ChainCount; }
  static bool VerifyGUID(std::uint64_t guid, bool printErrors);

  // The chain text term of a chain of that many merges and a column 0 to 2 ("Misc/Combo_2A" ...);
  // chains of 8 merges or more use row 8.
  static const std::string& ChainTextTerm(int chainCount, int column);
  // The outputs that may still merge (entries of objects already gone read as absent).
  const std::vector<platform::Handle<DrawnObject>>& ActivePotentialMatchers() const {
    return m_activePotentialMatchers;
  }
  // Forgets every chain (scene changes, tests).
  static void ClearAll();

 private:
  static ChainMatchInfo* Find(std::uint64_t guid);
  bool HasPotentialMatcher(const DrawnObject& object) const;
  void RemovePotentialMatcher(const DrawnObject& object);

  // The context of the board of the chain's latest merge (its merge services hear of the chain).
  const BoardContext& Context() const;

  std::vector<platform::Handle<DrawnObject>> m_activePotentialMatchers;
  std::shared_ptr<const BoardContext> m_context;
};

}  // namespace ashvale
