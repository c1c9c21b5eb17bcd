#pragma once

#include <sys/random.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace platform {

// Fills `count` bytes from the kernel's random generator, through short reads and interruptions;
// false with errno set when it gives none. Header only: the loopback services use it too.
inline bool FillFromSystemRandom(void* bytes, std::size_t count) {
  auto* at = static_cast<unsigned char*>(bytes);
  for (std::size_t got = 0; got < count;) {
    const ssize_t read = ::getrandom(at + got, count - got, 0);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      if (read == 0) errno = EIO;
      return false;
    }
    got += static_cast<std::size_t>(read);
  }
  return true;
}

}  // namespace platform
