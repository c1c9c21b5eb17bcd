#include "services/analytics/sdk/FrameControlledTaskManager.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

namespace ashvale {

FrameControlledTaskManager::FrameControlledTaskManager()
    : m_logger(Logger::Factory::Create<FrameControlledTaskManager>()) {}

void FrameControlledTaskManager::Push(const std::string& name, FrameControlledTask task,
                                      bool removeIfExceptionOccurs) {
  if (name.empty()) throw std::invalid_argument("name");
  if (!task) throw std::invalid_argument("frameControlledTask");
  m_logger.Debug("Task '{0}' pushed.", name);
  FrameTaskModel model;
  model.task = std::move(task);
  model.name = name;
  model.removeIfExceptionOccurs = removeIfExceptionOccurs;
  m_taskExecutionWaitingList.push_front(std::move(model));
}

void FrameControlledTaskManager::Clear() {
  m_logger.Debug("Task list cleared.");
  ++m_clearCount;
  m_taskExecutionWaitingList.clear();
}

void FrameControlledTaskManager::Update() {
  constexpr std::int64_t kWrapAt = std::numeric_limits<std::int64_t>::max() - 1;
  constexpr int kLastGap = static_cast<int>(kFrameGaps.size()) - 1;
  // Oldest first: from the back of the list. Tasks pushed by a running task go to the front and
  // wait for the next Update; a Clear by a running task ends this one.
  const std::uint64_t generation = m_clearCount;
  auto it = m_taskExecutionWaitingList.end();
  while (it != m_taskExecutionWaitingList.begin()) {
    --it;
    FrameTaskModel& model = *it;
    model.frameCount = model.frameCount + 1 >= kWrapAt ? 1 : model.frameCount + 1;
    const bool due =
        model.IsNew() ||
        model.frameCount % kFrameGaps[static_cast<std::size_t>(model.iteratorThresholdTryIndex)] == 0;
    if (!due) continue;
    enum class Outcome { Done, NotYet, Failed } outcome = Outcome::NotYet;
    try {
      outcome = model.task() ? Outcome::Done : Outcome::NotYet;
    } catch (const std::exception& error) {
      if (m_clearCount != generation) return;
      m_logger.Error("Task '{0}' failure with an exception.{1}", model.name,
                     model.removeIfExceptionOccurs ? " It will be removed from the task list." : "", error);
      outcome = Outcome::Failed;
    }
    if (m_clearCount != generation) return;
    switch (outcome) {
      case Outcome::Done:
        it = m_taskExecutionWaitingList.erase(it);
        break;
      case Outcome::NotYet:
        model.frameCount = 0;
        if (model.iteratorThresholdTryIndex < kLastGap) ++model.iteratorThresholdTryIndex;
        break;
      case Outcome::Failed:
        if (model.removeIfExceptionOccurs) it = m_taskExecutionWaitingList.erase(it);
        break;
    }
  }
}

}  // namespace ashvale
