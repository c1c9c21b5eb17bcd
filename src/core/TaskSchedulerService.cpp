/*
 * Runs delayed callbacks as routines attached to the scene. Schedule puts the delay and callback
 * in a shared record, which the routine reads after its wait and the returned cancel action flags.
 */
#include "core/TaskSchedulerService.h"

#include <utility>

#include "core/SceneAttachment.h"
#include "platform/engine/Routine.h"

namespace ashvale {
namespace {

// The record is taken by value so that the coroutine keeps it alive across the wait.
platform::Routine RunScheduled(std::shared_ptr<TaskSchedulerService::Task> task, bool realtime) {
  // Milliseconds to seconds: 1500 waits 1.5.
  const double seconds = static_cast<double>(task->Delay) / 1000.0;
  if (realtime) {
    co_await platform::WaitForSecondsRealtime{seconds};
  } else {
    co_await platform::WaitForSeconds{seconds};
  }
  // The flag is read only after the wait, so cancelling works up to this point; an empty callback
  // is skipped.
  if (!task->Cancelled.load() && task->Callback) task->Callback();
}

}  // namespace

TaskSchedulerService::CancelAction TaskSchedulerService::ScheduleTask(float delayTime, std::function<void()> task) {
  return Schedule(delayTime, std::move(task), Clock::Scaled);
}

TaskSchedulerService::CancelAction TaskSchedulerService::ScheduleTaskRealtime(float delayTime,
                                                                              std::function<void()> task) {
  return Schedule(delayTime, std::move(task), Clock::Realtime);
}

TaskSchedulerService::CancelAction TaskSchedulerService::Schedule(float delayTime, std::function<void()> task,
                                                                  Clock clock) {
  auto record = std::make_shared<Task>();
  record->Delay = delayTime;
  record->Callback = std::move(task);
  SceneAttachment::AttachRoutine(RunScheduled(record, clock == Clock::Realtime));
  // Sharing the record keeps a late cancel valid, but also keeps the callback's captures alive
  // while the action is held.
  return [record]() { record->Cancelled.store(true); };
}

}  // namespace ashvale
