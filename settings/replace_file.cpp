#include "settings/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/write_all.h"
#include "settings/errors.h"

namespace settings {
namespace {

// What is being written, for the messages: "settings file", "kept game", ...
struct Named {
  const std::filesystem::path& file;
  std::string_view what;
  std::string string() const { return file.string(); }
};

[[noreturn]] void Fail(const Named& file, const std::string& step, int error) {
  std::string message = "cannot write ";
  message += file.what;
  message += " '";
  message += file.string();
  message += "': ";
  message += step;
  message += ": ";
  message += std::generic_category().message(error);
  throw WriteError(message);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The file `file` finally names once every symbolic link on its last part is followed (a link
// may point to a file not yet made). Links inside the folders are left to the system.
std::filesystem::path ThroughLinks(const Named& file) {
  constexpr int kMaxLinks = 40;
  std::filesystem::path target = file.file;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) Fail(file, "cannot follow the link", error.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  Fail(file, "cannot follow the link", ELOOP);
}

// A file descriptor closed on destruction.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }

  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

  // Closes now, reporting the failure a deferred close would hide.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd);
  }

 private:
  int fd_ = -1;
};

void WriteAll(int fd, std::string_view bytes, const Named& file) {
  const base::Written written = base::WriteAll(
      bytes, [fd](const char* data, std::size_t size) { return write(fd, data, size); });
  if (!written.Whole()) Fail(file, "write failed", written.error);
}

void FlushAndClose(Descriptor& fd, const Named& file) {
  if (fsync(fd.Get()) != 0) Fail(file, "flush to disk failed", errno);
  if (fd.Close() != 0) Fail(file, "close failed", errno);
}

// The temporary file beside the target; removed unless it was renamed into place.
class TempFile {
 public:
  // Makes the file in `folder`; afterwards Valid() tells whether it could, and Error() why not.
  TempFile(const std::filesystem::path& folder, const std::filesystem::path& target) {
    std::string stem = ".";
    stem += target.filename().string();
    stem += ".tmp";
    stem += std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder / (stem + "." + std::to_string(attempt));
      fd_.Reset(open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (fd_.Valid()) {
        created_ = true;
        return;
      }
      error_ = errno;
      if (error_ != EEXIST) return;
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (created_ && !renamed_) unlink(path_.c_str());
  }

  bool Valid() const { return fd_.Valid(); }
  int Error() const { return error_; }
  Descriptor& Fd() { return fd_; }
  const std::filesystem::path& Path() const { return path_; }
  void Renamed() { renamed_ = true; }

 private:
  std::filesystem::path path_;
  Descriptor fd_;
  int error_ = 0;
  bool created_ = false;
  bool renamed_ = false;
};

// Makes the rename itself durable; the file is already in place, so a failure here changes nothing.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The normal way: a temporary file beside the target, renamed over it.
void ReplaceByRename(TempFile& temp, const std::filesystem::path& target, const struct stat* old,
                     std::string_view bytes, const Named& file) {
  WriteAll(temp.Fd().Get(), bytes, file);
  if (old != nullptr && fchmod(temp.Fd().Get(), old->st_mode & 07777) != 0) {
    Fail(file, "cannot set permissions", errno);
  }
  FlushAndClose(temp.Fd(), file);
  if (rename(temp.Path().c_str(), target.c_str()) != 0) Fail(file, "cannot replace it", errno);
  temp.Renamed();
  SyncFolder(FolderOf(target));
}

// The way left when the folder takes no new file: the file itself is cut and written again.
void RewriteInPlace(Descriptor& fd, std::string_view bytes, const Named& file) {
  if (ftruncate(fd.Get(), 0) != 0) Fail(file, "cannot empty it", errno);
  WriteAll(fd.Get(), bytes, file);
  FlushAndClose(fd, file);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  ReplaceFile(file, bytes, "settings file");
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string_view what) {
  const Named file{path, what};
  const std::filesystem::path target = ThroughLinks(file);

  // A file the user may not write stays as it is, although its folder would allow a rename. So
  // does a file whose write bits are all off, for root too, who passes every permission check:
  // someone made it read-only on purpose.
  struct stat old {};
  const bool existing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  Descriptor existing_fd;
  if (existing) {
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail(file, "it is read-only", EACCES);
    existing_fd.Reset(open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (!existing_fd.Valid()) Fail(file, "cannot open it for writing", errno);
  }

  TempFile temp(FolderOf(target), target);
  if (temp.Valid()) return ReplaceByRename(temp, target, existing ? &old : nullptr, bytes, file);
  const int error = temp.Error();
  if (existing && (error == EACCES || error == EPERM))
    return RewriteInPlace(existing_fd, bytes, file);
  Fail(file, "cannot create a temporary file in its folder", error);
}

}  // namespace settings
