#include "platform/replay/session_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "platform/replay/replay_data.h"
#include "settings/replace_file.h"

namespace replay {
namespace {

std::filesystem::path Numbered(const char* stem, int slot) {
  std::string name = stem;
  if (slot > 1) name += "-" + std::to_string(slot);
  return name + ".replay";
}

// The whole of what `fd` holds, when it is no longer than a replay may be.
std::optional<std::string> ReadWhole(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < 0 ||
      static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got =
        pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::filesystem::path CurrentName(int slot) {
  return Numbered("current", slot);
}
std::filesystem::path PreviousName(int slot) {
  return Numbered("previous", slot);
}

SessionSlot::SessionSlot(const std::filesystem::path& folder) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::filesystem::path file = folder / CurrentName(slot);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::cerr << "pondix: cannot record the session in " << file << ": " << std::strerror(errno)
                << "\n";
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);  // another running copy records there
      continue;
    }
    fd_ = fd;
    file_ = file;
    const std::optional<std::string> before = ReadWhole(fd);
    if (before && !before->empty()) {
      try {
        settings::ReplaceFile(folder / PreviousName(slot), *before, "previous session");
      } catch (const std::exception& e) {
        std::cerr << "pondix: cannot keep the previous session: " << e.what() << "\n";
      }
    }
    if (slot > 1) {
      std::cerr << "pondix: another copy of Pondix records " << CurrentName(1)
                << "; this session is recorded in " << file << "\n";
    }
    return;
  }
  std::cerr << "pondix: " << kSlots
            << " copies of Pondix record their sessions already; this one is not recorded\n";
}

SessionSlot::~SessionSlot() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace replay
