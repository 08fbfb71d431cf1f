// The three writers of pondix.cfg against files and folders an ordinary user may not write, and
// against symbolic links. Root passes every permission check, so when the suite runs as root the
// writer runs as the user "nobody" (through setpriv), on files that user owns.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr const char* kSetpriv = "/usr/bin/setpriv";
// Six values: the game takes its default path on this file and tries to replace it.
constexpr std::string_view kOld = "TRUE\r\n1024\r\n768\r\nTRUE\r\nTRUE\r\nTRUE\r\n";

struct Writer {
  const char* name;
  std::string_view written;  // what the file holds after a successful write
};

const Writer kWriters[] = {
    {"replace", "replaced\r\n"},
    // The 41 bytes of the defaults: 640x480 in a window, filtering on, 18 ms a frame.
    {"game", "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n"},
    {"config", "TRUE\r\n800\r\n600\r\nTRUE\r\nFALSE\r\nTRUE\r\n18\r\n"},
};

enum class Link { None, ToFile, Dangling };

struct Case {
  const char* name;
  std::optional<mode_t> file_mode;  // the real file's mode; none: no file
  mode_t folder_mode;               // the folder of the real file
  Link link;                        // pondix.cfg is a link into a folder of its own
  bool written;
  bool in_place;  // written into the same file, not a new one renamed over it
};

const Case kCases[] = {
    {"PlainFile", 0640, 0755, Link::None, true, false},
    {"ReadOnlyFile", 0444, 0755, Link::None, false, false},
    {"ReadOnlyFileInLockedFolder", 0444, 0555, Link::None, false, false},
    {"WritableFileInLockedFolder", 0640, 0555, Link::None, true, true},
    {"NoFileInLockedFolder", std::nullopt, 0555, Link::None, false, false},
    {"LinkToFile", 0640, 0755, Link::ToFile, true, false},
    {"LinkToReadOnlyFile", 0444, 0755, Link::ToFile, false, false},
    {"LinkIntoLockedFolder", 0640, 0555, Link::ToFile, true, true},
    {"DanglingLink", std::nullopt, 0755, Link::Dangling, true, false},
};

struct Stat {
  mode_t mode = 0;
  ino_t inode = 0;
};

std::optional<Stat> StatOf(const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return std::nullopt;
  return Stat{static_cast<mode_t>(st.st_mode & 07777), st.st_ino};
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void Own(const fs::path& path, uid_t user) {
  ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path;
}

// Runs the writer on `file`, as `user` when this process is root; returns its exit status.
int RunWriter(const char* writer, const fs::path& file, bool as_nobody) {
  std::vector<std::string> args;
  if (as_nobody) {
    args = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  args.insert(args.end(), {PONDIX_WRITE_AS_USER, writer, file.string()});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  EXPECT_EQ(error, 0) << "cannot start " << argv[0];
  if (error != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class WritePermissionsTest : public settings_test::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    as_nobody_ = geteuid() == 0;
    if (as_nobody_ && access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "needs setpriv to drop root";
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
      if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0755);
    }
    TempFolder::TearDown();
  }

  bool as_nobody_ = false;
};

TEST_F(WritePermissionsTest, EachWriterOnFilesAndFoldersItMayNotWrite) {
  const uid_t user = as_nobody_ ? kNobody : geteuid();
  for (const Case& c : kCases) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::string(c.name) + " / " + writer.name);
      const fs::path top = folder_ / (std::string(c.name) + "-" + writer.name);
      const fs::path settings_folder = top / "settings";
      const fs::path real_folder = c.link == Link::None ? settings_folder : top / "elsewhere";
      const fs::path file = settings_folder / "pondix.cfg";
      const fs::path real_file = real_folder / (c.link == Link::None ? "pondix.cfg" : "real.cfg");
      fs::create_directories(real_folder);
      fs::create_directories(settings_folder);
      if (c.link != Link::None) fs::create_symlink("../elsewhere/real.cfg", file);
      if (c.file_mode) {
        std::ofstream(real_file, std::ios::binary) << kOld;
        ASSERT_EQ(chmod(real_file.c_str(), *c.file_mode), 0);
        Own(real_file, user);
      }
      for (const fs::path& path : {folder_, top, settings_folder, real_folder}) Own(path, user);
      if (c.link != Link::None) Own(file, user);
      ASSERT_EQ(chmod(real_folder.c_str(), c.folder_mode), 0);
      const std::optional<Stat> before = StatOf(real_file);

      const int status = RunWriter(writer.name, file, as_nobody_);

      EXPECT_EQ(status, c.written ? 0 : 3);
      std::ifstream in(real_file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::optional<Stat> after = StatOf(real_file);
      if (c.written) {
        EXPECT_EQ(bytes, writer.written);
      } else if (c.file_mode) {
        EXPECT_EQ(bytes, kOld);
      } else {
        EXPECT_FALSE(after) << "a file was made";
      }
      if (before && after) {
        EXPECT_EQ(after->mode, before->mode);
        if (c.in_place) {
          EXPECT_EQ(after->inode, before->inode);
        }
      }
      if (c.link != Link::None) {
        EXPECT_TRUE(fs::is_symlink(file)) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(file), "../elsewhere/real.cfg");
        EXPECT_EQ(NamesIn(settings_folder), std::set<std::string>{"pondix.cfg"});
      }
      // No temporary file left behind.
      const std::set<std::string> expected =
          after ? std::set<std::string>{real_file.filename().string()} : std::set<std::string>{};
      EXPECT_EQ(NamesIn(real_folder), expected);
    }
  }
}

// Root may write any file, but one whose write bits are all off was made read-only on purpose:
// no writer changes it, whoever runs it (here the suite's own user, root in CI), directly or
// through a link. A file with a write bit on is written.
TEST_F(WritePermissionsTest, AFileWithoutWriteBitsStaysUnchangedForAnyUser) {
  const struct {
    mode_t mode;
    bool link;
    bool written;
  } cases[] = {{0444, false, false}, {0400, false, false}, {0000, false, false},
               {0444, true, false},  {0644, false, true},  {0600, true, true}};
  for (const auto& c : cases) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::to_string(c.mode) + (c.link ? " through a link / " : " / ") + writer.name);
      const fs::path top =
          folder_ / ("mode" + std::to_string(c.mode) + (c.link ? "link-" : "-") + writer.name);
      fs::create_directories(top);
      const fs::path real_file = top / (c.link ? "real.cfg" : "pondix.cfg");
      const fs::path file = top / "pondix.cfg";
      std::ofstream(real_file, std::ios::binary) << kOld;
      ASSERT_EQ(chmod(real_file.c_str(), c.mode), 0);
      if (c.link) fs::create_symlink("real.cfg", file);

      const int status = RunWriter(writer.name, file, false);

      EXPECT_EQ(status, c.written ? 0 : 3);
      std::ifstream in(real_file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(bytes, c.written ? writer.written : kOld);
      EXPECT_EQ(StatOf(real_file)->mode, c.mode);
      const std::set<std::string> names = c.link ? std::set<std::string>{"pondix.cfg", "real.cfg"}
                                                 : std::set<std::string>{"pondix.cfg"};
      EXPECT_EQ(NamesIn(top), names);
    }
  }
}

}  // namespace
