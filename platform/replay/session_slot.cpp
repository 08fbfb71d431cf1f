/*
 * Claims one of a numbered row of session files by locking it, saves its old content under the
 * matching previous name and empties it for the new session. The constructor tries the slots in
 * order and keeps the first it can both lock and move. Locking comes before reading and emptying,
 * so two running copies do not move the same session.
 */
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

// Slot 1 carries no number: "current" gives current.replay for slot 1 and current-2.replay for
// slot 2.
std::filesystem::path Numbered(const char* stem, int slot) {
  std::string name = stem;
  if (slot > 1) name += "-" + std::to_string(slot);
  return name + ".replay";
}

// The `size` bytes `fd` holds.
std::optional<std::string> ReadWhole(int fd, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got =
        pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended before `size` bytes; a partly read session counts as unreadable,
    // so it never replaces the previous one.
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// Keeps what the locked session file `fd` holds as `previous` and then empties it. Returns why,
// when it cannot: the file is then left as it was.
std::optional<std::string> MoveToPrevious(int fd, const std::filesystem::path& previous) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::string(std::strerror(errno));
  // Stopping here also keeps an empty file from overwriting the previous session with nothing.
  if (st.st_size == 0) return std::nullopt;  // nothing to keep
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    return "it is larger than a replay may be";
  }
  const std::optional<std::string> before = ReadWhole(fd, static_cast<std::size_t>(st.st_size));
  if (!before) return "it cannot be read";
  try {
    settings::ReplaceFile(previous, *before, "previous session");
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  // Emptied only once the copy is in place, so a failure further up loses nothing. If this step
  // fails, the session exists under both names.
  if (ftruncate(fd, 0) != 0) return "it cannot be emptied: " + std::string(std::strerror(errno));
  return std::nullopt;
}

}  // namespace

std::filesystem::path CurrentName(int slot) {
  return Numbered("current", slot);
}
std::filesystem::path PreviousName(int slot) {
  return Numbered("previous", slot);
}

SessionSlot::SessionSlot(const std::filesystem::path& folder) {
  bool other_copy = false;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::filesystem::path file = folder / CurrentName(slot);
    // Opened without O_TRUNC: the lock is not held yet, so the content may belong to a running
    // copy.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::cerr << "pondix: cannot record the session in " << file << ": " << std::strerror(errno)
                << "\n";
      // Unlike a locked slot, a failed open ends the search, leaving File() empty and Descriptor()
      // at -1.
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);  // another running copy records there
      other_copy = other_copy || slot == 1;
      continue;
    }
    const std::filesystem::path previous = folder / PreviousName(slot);
    if (const std::optional<std::string> why = MoveToPrevious(fd, previous)) {
      // The session there is worth more than the slot: it stays, and the next slot is tried.
      std::cerr << "pondix: the session in " << file << " cannot be kept as " << previous << " ("
                << *why << "); it stays as it is\n";
      close(fd);
      continue;
    }
    fd_ = fd;
    file_ = file;
    if (slot > 1) {
      std::cerr << "pondix: ";
      if (other_copy) std::cerr << "another copy of Pondix records " << CurrentName(1) << "; ";
      std::cerr << "this session is recorded in " << file << "\n";
    }
    return;
  }
  std::cerr << "pondix: none of the " << kSlots
            << " session files is free (other copies of Pondix record in them, or the sessions in "
               "them cannot be kept); this session is not recorded\n";
}

SessionSlot::~SessionSlot() {
  // Duplicates of this descriptor share its flock lock, which lasts until the last of them is
  // closed.
  if (fd_ >= 0) close(fd_);
}

}  // namespace replay
