/*
 * Checks that replacing a file is all or nothing: after a success the new bytes are there, after a
 * failure the old ones are, and in both cases no temporary file remains. Failures are forced by a
 * process-wide file size limit and run through three writers: ReplaceFile itself, the loader's
 * default path and WriteConfigLines. The other tests call ReplaceFile directly for exact bytes,
 * bare names, permissions and error text.
 */
#include "settings/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>

#include "settings/config_lines.h"
#include "settings/errors.h"
#include "settings/load_settings.h"
#include "temp_folder.h"

namespace {

// Caps the size of files this process may write, so writes fail with "File too large" the way they
// do on a full disk; restored on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Lowers only the soft limit; with the hard limit untouched, an unprivileged process can raise
    // the soft one again in the destructor.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which the
    // writer can report.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  EXPECT_EQ(stat(file.c_str(), &st), 0);
  // Drops the file type bits and keeps the permissions with the setuid, setgid and sticky bits.
  return st.st_mode & 07777;
}

using Writer = std::function<void(const std::filesystem::path&)>;

struct WriterCase {
  const char* name;
  Writer write;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
  *os << c.name;
}

class FailingWriteTest : public settings_test::TempFolder,
                         public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FailingWriteTest, LeavesTheOldFileIntactAndNoTemporaryFile) {
  // Six lines: the game's loader takes its default path on this file and tries to replace it.
  const std::string old = "TRUE\r\n1024\r\n768\r\nTRUE\r\nTRUE\r\nTRUE\r\n";
  Put(old);
  {
    // Eight bytes is less than any of the writers produces. The inner scope lifts the limit before
    // the checks, since it applies to the whole process.
    FileSizeLimit limit(8);
    EXPECT_THROW(GetParam().write(File()), settings::WriteError);
  }
  EXPECT_EQ(Bytes(), old);
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FailingWriteTest,
    ::testing::Values(WriterCase{"ReplaceFile",
                                 [](const std::filesystem::path& f) {
                                   // 17 bytes, more than twice the limit.
                                   settings::ReplaceFile(f, "FALSE\r\n640\r\n480\r\n");
                                 }},
                      WriterCase{"GameDefaultPath",
                                 [](const std::filesystem::path& f) {
                                   settings::Settings s;
                                   (void)settings::LoadSettings(s, f);
                                 }},
                      WriterCase{"SettingsProgramSave",
                                 [](const std::filesystem::path& f) {
                                   settings::WriteConfigLines(
                                       {"FALSE", "800", "600", "FALSE", "TRUE", "FALSE", "18"}, f);
                                 }}),
    [](const auto& info) { return info.param.name; });

class ReplaceFileTest : public settings_test::TempFolder {};

TEST_F(ReplaceFileTest, WritesEveryByteAndLeavesOnlyTheFile) {
  // The explicit length keeps the zero byte, which would otherwise end the string after "a".
  const std::string bytes("a\0b\r\n\xff", 6);
  Put("an older and longer content that must not survive");
  settings::ReplaceFile(File(), bytes);
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

// A bare name has an empty parent path, which must be taken as the current folder.
TEST_F(ReplaceFileTest, BareNameWritesInTheCurrentFolder) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  settings::ReplaceFile("pondix.cfg", "x\r\n");
  // Restored before the checks because the current folder belongs to the whole process and
  // TearDown removes this one.
  std::filesystem::current_path(previous);
  EXPECT_EQ(Bytes(), "x\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"pondix.cfg"});
}

TEST_F(ReplaceFileTest, ExistingFileKeepsItsPermissions) {
  // With a umask of 022, a newly created file could not get 0664 but only 0644, so the mode has to
  // be carried over explicitly.
  for (const mode_t mode : {0600, 0640, 0664}) {
    Put("old\r\n");
    ASSERT_EQ(chmod(File().c_str(), mode), 0);
    settings::ReplaceFile(File(), "new\r\n");
    EXPECT_EQ(ModeOf(File()), mode);
  }
}

TEST_F(ReplaceFileTest, NewFileFollowsTheUmask) {
  // A new file asks for 0666, and 0666 without the bits of 027 is 0640.
  const mode_t previous = umask(027);
  settings::ReplaceFile(File(), "new\r\n");
  umask(previous);
  EXPECT_EQ(ModeOf(File()), 0640u);
}

TEST_F(ReplaceFileTest, MissingFolderNamesTheFile) {
  const auto file = folder_ / "gone" / "pondix.cfg";
  try {
    settings::ReplaceFile(file, "x");
    ADD_FAILURE() << "no WriteError";
  } catch (const settings::WriteError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
        << e.what();
  }
}

}  // namespace
