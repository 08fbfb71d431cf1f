#include "settings/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "settings/errors.h"

namespace settings {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& step, int error) {
  std::string message = "cannot write settings file '";
  message += file.string();
  message += "': ";
  message += step;
  message += ": ";
  message += std::generic_category().message(error);
  throw WriteError(message);
}

// The temporary file beside the target; closed and removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const std::filesystem::path& target) : target_(target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string stem = ".";
    stem += target.filename().string();
    stem += ".tmp";
    stem += std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder / (stem + "." + std::to_string(attempt));
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    Fail(target_, "cannot create a temporary file in its folder", errno);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!renamed_) unlink(path_.c_str());
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(target_, "write failed", errno);
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  void KeepPermissionsOf(const std::filesystem::path& old_file) {
    struct stat old {};
    if (stat(old_file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      if (fchmod(fd_, old.st_mode & 07777) != 0) Fail(target_, "cannot set permissions", errno);
    }
  }

  void FlushAndClose() {
    if (fsync(fd_) != 0) Fail(target_, "flush to disk failed", errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail(target_, "close failed", errno);
  }

  void RenameOverTarget() {
    if (rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot replace it", errno);
    renamed_ = true;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Makes the rename itself durable; the file is already in place, so a failure here changes nothing.
void SyncFolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  TempFile temp(file);
  temp.Write(bytes);
  temp.KeepPermissionsOf(file);
  temp.FlushAndClose();
  temp.RenameOverTarget();
  SyncFolderOf(file);
}

}  // namespace settings
