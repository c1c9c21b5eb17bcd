/*
 * Makes a displayed number run toward its target over several frames. Update fetches the current
 * points and passes them to UpdateUINumberIncrementally, where Step moves the caller's amount and
 * FormatGrouped writes the label. The return value tells Update whether the number still moved,
 * which decides between the bonus tick and ending the bonus state.
 */
#include "ui/HUD_UpdatePoints.h"

#include <cstdlib>

namespace ashvale {
namespace {

// Moves the amount one step toward the target; false when it is already there.
bool Step(std::int64_t& currentAmount, std::int64_t targetAmount, std::int64_t steps) {
  if (currentAmount == targetAmount) return false;
  const bool rising = targetAmount > currentAmount;
  // The difference is taken as unsigned so that the two ends of the 64-bit range cannot overflow it.
  const std::uint64_t difference =
      rising ? static_cast<std::uint64_t>(targetAmount) - static_cast<std::uint64_t>(currentAmount)
             : static_cast<std::uint64_t>(currentAmount) - static_cast<std::uint64_t>(targetAmount);
  // The share is taken from what is left, so the count slows as it nears the target: from 0 to 100
  // with 10 steps it moves by 10, then 9, then 8. A step count below 1 is treated as 1 and jumps
  // straight to the target.
  std::uint64_t step = difference / static_cast<std::uint64_t>(steps < 1 ? 1 : steps);
  // Without this the division would give 0 once the rest is smaller than the step count, and the
  // number would never arrive. The step is at most the remaining difference, so it can't
  // overshoot.
  if (step < 1) step = 1;
  currentAmount = rising ? static_cast<std::int64_t>(static_cast<std::uint64_t>(currentAmount) + step)
                         : static_cast<std::int64_t>(static_cast<std::uint64_t>(currentAmount) - step);
  return true;
}

std::int64_t StepsFor(std::int64_t current, std::int64_t target, bool decreaseStepsForNegativeDeltas) {
  return decreaseStepsForNegativeDeltas && target <= current ? HUD_UpdatePoints::k_numUINumberStepsForNegativeDeltas
                                                             : HUD_UpdatePoints::k_numUINumberSteps;
}

}  // namespace

bool HUD_UpdatePoints::UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                                   std::int64_t targetAmount, std::int64_t steps) {
  if (!Step(currentAmount, targetAmount, steps)) return false;
  // The amount moves even without a label, so the count still finishes.
  if (numberLabel) numberLabel->SetText(FormatGrouped(currentAmount));
  return true;
}

bool HUD_UpdatePoints::UpdateUINumberIncrementally(platform::UILabel* numberLabel, std::int64_t& currentAmount,
                                                   std::int64_t targetAmount, std::int64_t steps) {
  if (!Step(currentAmount, targetAmount, steps)) return false;
  if (numberLabel) numberLabel->SetText(FormatGrouped(currentAmount));
  return true;
}

bool HUD_UpdatePoints::UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                                   std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas) {
  // StepsFor returns a 64-bit integer, which selects the overload taking a step count; a bool here
  // would call this same overload again.
  return UpdateUINumberIncrementally(numberLabel, currentAmount, targetAmount,
                                     StepsFor(currentAmount, targetAmount, decreaseStepsForNegativeDeltas));
}

bool HUD_UpdatePoints::UpdateUINumberIncrementally(platform::UILabel* numberLabel, std::int64_t& currentAmount,
                                                   std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas) {
  return UpdateUINumberIncrementally(numberLabel, currentAmount, targetAmount,
                                     StepsFor(currentAmount, targetAmount, decreaseStepsForNegativeDeltas));
}

std::string HUD_UpdatePoints::FormatGrouped(std::int64_t value) {
  const bool negative = value < 0;
  // Negating as unsigned also works for the lowest 64-bit value, whose magnitude doesn't fit the
  // signed type.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Written backwards into a fixed buffer: the counters call this every frame they move.
  char buffer[32];
  // The longest result has 19 digits, 6 commas and a sign, 26 characters in all, so it fits the
  // buffer.
  int end = static_cast<int>(sizeof(buffer));
  int digits = 0;
  do {
    // The comma goes in only when another digit follows, so 123 stays "123" and 1234567 becomes
    // "1,234,567". The loop body runs at least once, which writes 0 as "0".
    if (digits > 0 && digits % 3 == 0) buffer[--end] = ',';
    buffer[--end] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (negative) buffer[--end] = '-';
  return std::string(buffer + end, buffer + sizeof(buffer));
}

void HUD_UpdatePoints::Update() {
  // Without a source, or when the source has no points, the shown number stays as it is and the
  // bonus state ends below.
  const std::optional<std::int64_t> points = LevelPoints ? LevelPoints() : std::nullopt;
  if (points &&
      UpdateUINumberIncrementally(ScoreLabel_PointsAmount.Get(), _displayPointsAmount, *points, k_numUINumberSteps)) {
    // The frame that reaches the target still counts as moving and may tick; the flag is cleared
    // on the next frame that finds nothing to move.
    if (s_currentlyTickingBonusPoints && PlayBonusTick) PlayBonusTick();
    return;
  }
  s_currentlyTickingBonusPoints = false;
}

}  // namespace ashvale
