/*
 * Forwards board actions to one replaceable callable. Installing, testing and sending all reach it
 * through the same accessor, so they act on whichever instance ContextSlot yields at that moment,
 * and exceptions from the callable end here in the log.
 */
#include "board/BoardActionSink.h"

#include <exception>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

BoardActionSink::Sink& BoardActionSink::Installed() {
  return ContextSlot<BoardActionSink>::Current().m_sink;
}

void BoardActionSink::Install(Sink sink) {
  Installed() = std::move(sink);
}

bool BoardActionSink::IsInstalled() {
  return static_cast<bool>(Installed());
}

void BoardActionSink::Send(BoardActionID action, DrawnObject* target, int count) {
  // A copy: a listener may install another sink while it runs.
  const Sink sink = Installed();
  // Calling an empty std::function would throw std::bad_function_call.
  if (!sink) return;
  try {
    sink(action, target, count);
  } catch (const std::exception& error) {
    platform::EngineLog::LogException(error);
  } catch (...) {
    // The action's number is logged because a thrown non-standard object carries no message to
    // read.
    platform::EngineLog::LogException("unknown", "non-standard exception in a listener of the board action " +
                                                     std::to_string(static_cast<int>(action)));
  }
}

}  // namespace ashvale
