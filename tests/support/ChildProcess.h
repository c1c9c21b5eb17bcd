#pragma once

// A program run as a child process whose output (stdout and stderr) is read line by line, and that
// can be killed at a chosen moment: the kill tests' harness.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Starts the program with these arguments (the program's path is the first one).
  explicit ChildProcess(const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::dup2(fds[1], STDERR_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    m_fd = fds[0];
  }
  ~ChildProcess() {
    Kill();
    if (m_fd >= 0) ::close(m_fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return m_pid > 0 && m_fd >= 0; }
  pid_t Pid() const { return m_pid; }

  // Reads lines until the deadline or until onLine answers true; false when the output ended first.
  template <class F>
  bool ReadLinesUntil(std::chrono::steady_clock::time_point deadline, F&& onLine) {
    for (;;) {
      for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        if (onLine(line)) return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return true;
      pollfd descriptor{m_fd, POLLIN, 0};
      if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return true;
      char buffer[8192];
      const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
      if (got <= 0) return false;
      m_pending.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // SIGKILL, then waits for the child; its exit status (-1 when it was not running).
  int Kill() { return Signal(SIGKILL); }

  // SIGSTOP, then waits until the child has stopped (a signal is not acted on at once); false when
  // the child is not running.
  bool Stop() {
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0) return false;
    int status = 0;
    return ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
  }

  // Sends the signal, then waits for the child; its wait status (-1 when it was not running).
  int Signal(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    return Wait();
  }

  // Waits for the child to end by itself; its wait status (-1 when it was not running).
  int Wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_pending;
};

}  // namespace testing_support
