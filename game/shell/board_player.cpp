/*
 * Keeps the player's board key and board name as two small files in one folder. The key file goes
 * through POSIX descriptors, which give control over how it is created, who may read it and when
 * it reaches the disk. BoardKeyMadeOnce tries to create it exclusively and turns to ReadBoardKey
 * when it is already there, so an existing key is never overwritten. The name is less delicate: it
 * is read as a plain line and replaced whenever another one is kept.
 */
#include "game/shell/board_player.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "settings/places.h"
#include "settings/replace_file.h"

namespace pondix {
namespace {

// Each byte becomes two digits, so the text form is 64 characters long.
constexpr std::size_t kKeyBytes = 32;

// Upper-case digits are turned down too, since FreshKey writes only lower-case ones.
bool IsKey(const std::string& text) {
  if (text.size() != 2 * kKeyBytes) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The error number is a parameter because building the text could itself change errno.
std::string Because(const std::filesystem::path& file, const char* what, int error) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(error);
}

// Owns one file descriptor and closes it on every way out. It cannot be copied, or two owners
// would close the same number.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Gives up ownership, so that the caller can close the descriptor itself and see whether that
  // worked.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string FreshKey() {
  std::array<unsigned char, kKeyBytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may give fewer bytes than asked or be interrupted by a signal, hence the loop with
    // a moving start.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : bytes) {
    // The high four bits come first: 0xAF gives 'a' (10), then 'f' (15).
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

// Writes all of `text` to `fd`.
bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    // write may take only part of the text, so the next round goes on from what is already
    // written.
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::variant<std::optional<BoardKey>, std::string> ReadBoardKey(
    const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kBoardKeyFile;
  // O_NOFOLLOW makes the open fail when the key file is itself a symbolic link, which is then
  // reported as unreadable.
  Descriptor fd(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    // Only a missing file means "no key yet". Any other failure is given as a reason, so that a
    // key that exists but cannot be read is not taken for none.
    if (errno == ENOENT) return std::optional<BoardKey>();
    return Because(file, "cannot read the board key", errno);
  }
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that is read below. A
  // directory can be opened for reading and is turned away here.
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return "the board key " + file.string() + " is not a file";
  }
  // Room for 64 digits, a newline and one byte more. The spare byte shows up a file that is too
  // long: 64 digits, a newline and an "x" come to 66 characters and fail IsKey.
  std::string text(2 * kKeyBytes + 2, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Because(file, "cannot read the board key", errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  // At most one newline is dropped, so a key without one is accepted and a key with two is not.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!IsKey(text)) {
    return "the board key " + file.string() +
           " is damaged (it should hold 64 hexadecimal digits); move it away and a new key is "
           "made at the next send, under which your earlier games are no longer yours";
  }
  return std::optional<BoardKey>(BoardKey{text});
}

std::variant<BoardKey, std::string> BoardKeyMadeOnce(const std::filesystem::path& folder) {
  settings::MakePrivateFolders(folder);
  const std::filesystem::path file = folder / kBoardKeyFile;
  std::string key;
  try {
    // Drawn before the file is created, so a failure here leaves no empty key file.
    key = FreshKey();
  } catch (const std::system_error& e) {
    return std::string("cannot make a board key: ") + e.what();
  }
  // O_EXCL with O_CREAT refuses any existing entry, a symbolic link included. The mode is given at
  // creation, so the file is at no moment open to other users.
  Descriptor fd(
      open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (fd.get() < 0) {
    // Already there (made by an earlier send, or by another copy just now): that one counts.
    if (errno == EEXIST) {
      auto read = ReadBoardKey(folder);
      if (auto* reason = std::get_if<std::string>(&read)) return *reason;
      if (auto& kept = std::get<std::optional<BoardKey>>(read)) return *kept;
      return "the board key " + file.string() + " vanished while it was read";
    }
    return Because(file, "cannot make the board key", errno);
  }
  // On failure errno is saved before unlink can change it. The partly written file is removed
  // because the next send would otherwise find it and call it damaged.
  if (!WriteAll(fd.get(), key + "\n") || fsync(fd.get()) != 0) {
    const int error = errno;
    unlink(file.c_str());
    return Because(file, "cannot write the board key", error);
  }
  // Some write errors appear only at close, so it is called and checked here. release() keeps the
  // destructor from closing the same number again.
  if (close(fd.release()) != 0) {
    const int error = errno;
    unlink(file.c_str());
    return Because(file, "cannot write the board key", error);
  }
  return BoardKey{key};
}

std::optional<std::string> KeptBoardName(const std::filesystem::path& folder) {
  std::ifstream in(folder / kBoardNameFile, std::ios::binary);
  std::string name;
  // Only the first line counts; a missing, empty or unreadable file means that no name is kept.
  if (!in || !std::getline(in, name) || name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> KeepBoardName(const std::filesystem::path& folder,
                                         const std::string& name) {
  // Exceptions become a reason in words, so that the caller can warn and still report a finished
  // send.
  try {
    settings::MakePrivateFolders(folder);
    settings::ReplaceFile(folder / kBoardNameFile, name + "\n", "the board name");
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace pondix
