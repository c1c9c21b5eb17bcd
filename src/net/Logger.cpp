#include "net/Logger.h"

#include <mutex>
#include <stdexcept>

namespace ashvale {
namespace {

// Guards the maps of the tree; loggers may be created from any thread.
std::recursive_mutex& TreeMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// The global logger once created; compared against without forcing its creation.
std::atomic<const Logger*> s_globalLogger{nullptr};

UberDictionary<std::string, std::unique_ptr<Logger>>& RootMap() {
  static UberDictionary<std::string, std::unique_ptr<Logger>> roots("roots", "Logger");
  return roots;
}

}  // namespace

Logger::Logger(std::string category, Logger* parent)
    : m_parent(parent), m_category(std::move(category)), m_children("children", "Logger") {
  if (parent) {
    if (parent->m_fullCategoryName.empty() || parent == s_globalLogger.load())
      m_fullCategoryName = m_category;
    else
      m_fullCategoryName = parent->m_fullCategoryName + "." + m_category;
  } else {
    m_fullCategoryName = m_category;
    m_logLevel.store(static_cast<std::int32_t>(DefaultLogLevel), std::memory_order_relaxed);
    m_appender.store(std::make_shared<DefaultAppender>());
  }
  // Created under the tree lock: the parent's effective level cannot change meanwhile.
  if (parent) m_effectiveLevel.store(parent->m_effectiveLevel.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

Logger::~Logger() = default;

Logger& Logger::Global() {
  static Logger& global = []() -> Logger& {
    Logger& created = Factory::Create(GlobalName, nullptr);
    s_globalLogger.store(&created);
    return created;
  }();
  return global;
}

Logger& Logger::Factory::Create(TypeKey type) {
  return FindOrCreate(type.FullName(), &Global());
}

Logger& Logger::Factory::Create(std::string_view categoryName) {
  return FindOrCreate(categoryName, &Global());
}

Logger& Logger::Factory::Create(std::string_view categoryName, Logger* parent) {
  return FindOrCreate(categoryName, parent);
}

std::unique_ptr<Logger> Logger::Factory::Detached(std::string_view categoryName) {
  return std::unique_ptr<Logger>(new Logger(std::string(categoryName), nullptr));
}

Logger& Logger::FindOrCreate(std::string_view name, Logger* parent) {
  std::lock_guard lock(TreeMutex());
  for (;;) {
    auto& map = parent ? parent->m_children : RootMap();
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos && dot >= 1) {
      const std::string head(name.substr(0, dot));
      const std::string_view rest = name.substr(dot + 1);
      if (rest.empty()) throw std::invalid_argument("Invalid category. Sub category cannot be empty.");
      std::unique_ptr<Logger>* entry = map.Find(head);
      if (!entry) {
        map.Add(head, std::unique_ptr<Logger>(new Logger(head, parent)));
        entry = map.Find(head);
      }
      parent = entry->get();
      name = rest;
      continue;
    }
    const std::string leaf(name);
    std::unique_ptr<Logger>* entry = map.Find(leaf);
    if (!entry) {
      map.Add(leaf, std::unique_ptr<Logger>(new Logger(leaf, parent)));
      entry = map.Find(leaf);
    }
    return **entry;
  }
}

std::vector<Logger*> Logger::Children() const {
  std::lock_guard lock(TreeMutex());
  std::vector<Logger*> children;
  for (const auto& entry : m_children) children.push_back(entry.second.get());
  return children;
}

void Logger::SetLevel(LogLevel level) {
  std::lock_guard lock(TreeMutex());
  m_logLevel.store(static_cast<std::int32_t>(level), std::memory_order_relaxed);
  PropagateLevel(static_cast<std::int32_t>(level));
}

void Logger::PropagateLevel(std::int32_t effective) {
  m_effectiveLevel.store(effective, std::memory_order_relaxed);
  for (const auto& entry : m_children) {
    Logger& child = *entry.second;
    if (child.m_logLevel.load(std::memory_order_relaxed) == kNoOwnLevel) child.PropagateLevel(effective);
  }
}

std::shared_ptr<IAppender> Logger::Appender() const {
  for (const Logger* logger = this; logger; logger = logger->m_parent) {
    auto own = logger->m_appender.load();
    if (own) return own;
  }
  return nullptr;
}

void Logger::SetAppender(std::shared_ptr<IAppender> appender) {
  m_appender.store(std::move(appender));
}

void Logger::WritePassed(LogLevel level, std::string_view message, std::span<const FormatArg> args,
                         const std::exception* exception) {
  const auto appender = Appender();
  if (!appender) throw std::logic_error("Logger \"" + m_fullCategoryName + "\" has no appender.");
  LogData data;
  data.logLevel = level;
  data.message = message;
  data.args = args;
  data.time = LocalNow();
  data.category = m_category;
  data.fullCategoryName = m_fullCategoryName;
  data.exception = exception;
  appender->Write(data);
}

}  // namespace ashvale
