/*
 * Works out a challenge level's time limit from its stored base time, its difficulty and the
 * active variant. The variant is read on every call, so a changed override or setting affects
 * levels already initialised.
 */
#include "game/ChallengeLevelData.h"

#include <cmath>

#include "app/AshvaleAppConfig.h"

namespace ashvale {
namespace {

// One override shared by all levels, empty until SetVariant fills it; setting it to nullopt
// returns control to the app config.
std::optional<ChallengeLevelV2VariantID>& VariantOverride() {
  static std::optional<ChallengeLevelV2VariantID> variant;
  return variant;
}

// To the nearest whole second, an exact half to the even neighbour (the default rounding mode).
float ToNearestSecond(float seconds) { return std::nearbyint(seconds); }

}  // namespace

ChallengeLevelV2VariantID ChallengeLevelData::Variant() {
  if (VariantOverride()) return *VariantOverride();
  return static_cast<ChallengeLevelV2VariantID>(AshvaleAppConfig::CHALLENGE_LEVEL_VARIANT());
}

void ChallengeLevelData::SetVariant(std::optional<ChallengeLevelV2VariantID> variant) { VariantOverride() = variant; }

float ChallengeLevelData::TimeLimit() const {
  using V = ChallengeLevelV2VariantID;
  using D = ChallengeLevelDifficultyID;
  switch (Variant()) {
    case V::Variant1_Easier:
      // A base of 90 s gives 112.5, which rounds to the even 112.
      return ToNearestSecond(m_timeLimit * 1.25f);
    case V::Variant2_Normal:
      return m_timeLimit;
    case V::Variant3_Harder: {
      // The easiest cut is for later levels: 100 s becomes 75 at Level1, 85 at Level2 and 90
      // otherwise.
      const float factor = Difficulty == D::Level1 ? 0.75f : Difficulty == D::Level2 ? 0.85f : 0.9f;
      return ToNearestSecond(m_timeLimit * factor);
    }
    case V::Variant4_EasierFirstPartOnly:
      return Difficulty == D::Level1 ? ToNearestSecond(m_timeLimit * 1.25f) : m_timeLimit;
    case V::Variant5_V1TimesPlus2Levels:
      return Difficulty == D::Level1 ? m_v1TimeLimit : m_timeLimit;
  }
  // Reached when the configured number matches no case, since the cast does not check it.
  return m_timeLimit;
}

void ChallengeLevelData::Init(float timeLimitSeconds, const std::string& rewardID, std::int32_t rewardDupeCost,
                              ChallengeLevelDifficultyID difficulty, float v1TimeLimit) {
  m_timeLimit = timeLimitSeconds;
  RewardDupeCostGems = rewardDupeCost;
  Difficulty = difficulty;
  m_v1TimeLimit = v1TimeLimit;
  // Cleared first, so an empty or unknown id leaves no reward from an earlier Init.
  Reward.reset();
  if (!rewardID.empty()) {
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(rewardID)) Reward = *definition;
  }
}

}  // namespace ashvale
