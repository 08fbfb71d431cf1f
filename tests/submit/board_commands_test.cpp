/*
 * Runs the submit and forget commands whole, with real files in a temporary folder but with
 * recorded HTTP and dialogs. Each test queues the board's answers, calls Run, then looks at the
 * exit code, the two output streams, the requests made and the key and name left in the player's
 * folder. Those files outlive a single Run within a test, and several tests build on that: a first
 * send leaves the key and name that a later send or forget uses. Success exits with 0, and the
 * failures tested here exit with their BoardStatus as a number.
 */
#include "game/shell/board_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "game/shell/board_answer.h"
#include "game/shell/board_player.h"
#include "platform/doubles/recorded_dialogs.h"
#include "platform/doubles/recorded_http.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::HttpFailure;
using platform::HttpFailureKind;
using platform::HttpResponse;
using pondix::BoardStatus;
using pondix::CommandLine;

constexpr const char* kEntry =
    R"({"id":"g7","rank":2,"url":"/games/g7","season":"2026-12","score":60,"energy":80})";

class BoardCommandsTest : public settings_test::TempFolder {
 protected:
  void SetUp() override {
    // Has to run first, since the places below are all built from folder_.
    settings_test::TempFolder::SetUp();
    places_.data_directory = folder_;
    places_.replays_directory = folder_ / "replays";
    places_.player_directory = folder_ / "player";
    places_.board_file = folder_ / "board.cfg";
    fs::create_directories(places_.replays_directory);
    // Stored under the name that Run gives by default, "best", so the command has to find the file
    // in the replays folder and add the extension itself.
    fs::copy_file(PONDIX_GOLDEN_GAME, places_.replays_directory / "best.replay");
    std::ofstream(places_.board_file) << "http://127.0.0.1:8123\n";
  }

  // Options come in pairs, because the loop steps by two and takes args[i + 1] as the value. An
  // option without a value, such as --forget, therefore needs a filler after it; the tests pass
  // "x", which is not read. Without dialogs the command reports through the streams alone.
  int Run(const std::vector<std::string>& args, platform::Dialogs* dialogs = nullptr) {
    CommandLine line;
    line.action = CommandLine::Action::Submit;
    line.replay = "best";
    for (std::size_t i = 0; i < args.size(); i += 2) {
      if (args[i] == "--name") line.name = args[i + 1];
      if (args[i] == "--board") line.board = args[i + 1];
      if (args[i] == "--file") line.replay = args[i + 1];
      if (args[i] == "--forget") line.action = CommandLine::Action::Forget;
    }
    // Each run starts with empty streams, so that the tests can compare the output of the latest
    // run alone.
    out_.str("");
    err_.str("");
    // The 7 is the timeout in seconds, expected again in the request that is sent.
    const pondix::BoardContext context{places_, http_, dialogs, out_, err_, 7};
    return line.action == CommandLine::Action::Forget ? pondix::ForgetOnBoard(line, context)
                                                      : pondix::SubmitToBoard(line, context);
  }

  // Gives the key without its line end, or an empty string if there is no file.
  std::string KeyOnDisk() const {
    std::ifstream in(places_.player_directory / pondix::kBoardKeyFile);
    std::string key;
    std::getline(in, key);
    return key;
  }

  settings::Places places_;
  platform::RecordedHttp http_;
  std::ostringstream out_, err_;
};

TEST_F(BoardCommandsTest, TheFirstSendMakesTheKeyAndSendsTheGameWithTheName) {
  http_.QueueAnswer(HttpResponse{201, kEntry, "application/json", ""});
  EXPECT_EQ(Run({"--name", "Ann"}), 0) << err_.str();

  ASSERT_EQ(http_.Requests().size(), 1u);
  // A copy, so it can still be compared after the second send has added to the recorded requests.
  const platform::HttpRequest sent = http_.Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  // The line in board.cfg has no final slash; it is added before the API path is joined on.
  EXPECT_EQ(sent.url, "http://127.0.0.1:8123/api/games");
  EXPECT_EQ(sent.timeout_seconds, 7);
  const std::string key = KeyOnDisk();
  ASSERT_EQ(key.size(), 64u);
  // Looked up by name, so the test does not depend on the order of the headers.
  const auto authorization = std::find_if(sent.headers.begin(), sent.headers.end(),
                                          [](const auto& h) { return h.first == "Authorization"; });
  ASSERT_NE(authorization, sent.headers.end());
  EXPECT_EQ(authorization->second, "Bearer " + key);

  std::ifstream golden(PONDIX_GOLDEN_GAME, std::ios::binary);
  const std::string game{std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()};
  ASSERT_EQ(sent.form.size(), 2u);
  EXPECT_EQ(sent.form[0].name, "replay");
  // The recording must arrive byte for byte, which is why the golden file is read in binary mode.
  EXPECT_EQ(sent.form[0].data, game);
  EXPECT_EQ(sent.form[0].file_name, "best.replay");
  EXPECT_EQ(sent.form[1].name, "name");
  EXPECT_EQ(sent.form[1].data, "Ann");
  EXPECT_EQ(sent.form[1].file_name, "");

  EXPECT_EQ(out_.str(),
            "The board took your game: rank 2 in season 2026-12 (score 60, energy 80).\n"
            "Its page: http://127.0.0.1:8123/games/g7\n");
  EXPECT_EQ(pondix::KeptBoardName(places_.player_directory), "Ann");

  // The next send takes the kept name and the same key.
  http_.QueueAnswer(HttpResponse{200, kEntry, "application/json", ""});
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(http_.Requests().size(), 2u);
  EXPECT_EQ(http_.Requests()[1].form[1].data, "Ann");
  // Equal headers mean an equal key, so the board sees both games as coming from the same player.
  EXPECT_EQ(http_.Requests()[1].headers, sent.headers);
}

// A name the board refused is not kept: the next send must not carry it again unasked.
TEST_F(BoardCommandsTest, ARefusedNameIsNotKept) {
  http_.QueueAnswer(HttpResponse{409, R"({"error":"That name belongs to someone else."})", "", ""});
  EXPECT_EQ(Run({"--name", "Bob"}), static_cast<int>(BoardStatus::Refused));
  // Refusals go to the error stream with the program's name in front, and standard output stays
  // empty.
  EXPECT_EQ(err_.str(), "pondix: That name belongs to someone else.\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(pondix::KeptBoardName(places_.player_directory), std::nullopt);
}

// All these checks must come before the key is made: a command that fails early leaves neither a
// request nor a key file behind.
TEST_F(BoardCommandsTest, NothingIsSentWithoutAGameANameOrABoard) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::function<void()> prepare;
    const char* reason;
  } cases[] = {
      {"no name given nor kept", {}, [] {}, "the board needs your name at the first send"},
      {"no last game kept",
       {"--name", "Ann", "--file", "last"},
       [] {},
       "No game has been kept yet"},
      {"not a recording",
       {"--name", "Ann", "--file", (folder_ / "junk.replay").string()},
       [this] { std::ofstream(folder_ / "junk.replay") << "hello"; },
       "not a Pondix replay"},
      {"no board address",
       {"--name", "Ann"},
       [this] { fs::remove(places_.board_file); },
       "no board address"},
  };
  // The cases share one folder and their changes add up. The case that removes board.cfg has to
  // stay last, or those after it would fail for want of an address.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    EXPECT_EQ(Run(c.args), static_cast<int>(BoardStatus::NotSent));
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    EXPECT_TRUE(http_.Requests().empty());
    EXPECT_FALSE(fs::exists(places_.player_directory / pondix::kBoardKeyFile));
  }
}

// From the desktop menu: the name is asked in a dialog, and the answer shown in one.
TEST_F(BoardCommandsTest, DialogsAskTheNameAndShowTheAnswer) {
  platform::RecordedDialogs dialogs;
  dialogs.QueueAnswer("Cleo");
  http_.QueueAnswer(HttpResponse{201, kEntry, "application/json", ""});
  // No name is given or kept, so the command has to ask; the queued answer is what the player
  // types.
  EXPECT_EQ(Run({}, &dialogs), 0);
  ASSERT_EQ(http_.Requests().size(), 1u);
  EXPECT_EQ(http_.Requests()[0].form[1].data, "Cleo");
  ASSERT_EQ(dialogs.Shown().size(), 2u);
  EXPECT_EQ(dialogs.Shown()[0].kind, "InputBox");
  EXPECT_EQ(dialogs.Shown()[1].kind, "MessageBox");
  EXPECT_NE(dialogs.Shown()[1].text.find("rank 2"), std::string::npos);

  // Cancelled: nothing is sent, and the box says why.
  fs::remove(places_.player_directory / pondix::kBoardNameFile);
  // The first send kept Cleo, so the name file had to go, or the command would use that name
  // without asking. With no answer queued, the question counts as cancelled.
  platform::RecordedDialogs cancelled;
  EXPECT_EQ(Run({}, &cancelled), static_cast<int>(BoardStatus::NotSent));
  // Still the one request of the first send.
  EXPECT_EQ(http_.Requests().size(), 1u);
  ASSERT_EQ(cancelled.Shown().size(), 2u);
  EXPECT_EQ(cancelled.Shown()[1].icon, platform::MessageIcon::Exclamation);
}

TEST_F(BoardCommandsTest, ForgetSendsTheKeyForTheKeptName) {
  // Forgetting needs a key from an earlier send. It must not make one, since a new key would match
  // no player on the board.
  EXPECT_EQ(Run({"--forget", "x"}), static_cast<int>(BoardStatus::NotSent));
  EXPECT_NE(err_.str().find("no game was ever sent from here"), std::string::npos);
  EXPECT_TRUE(http_.Requests().empty());
  EXPECT_FALSE(fs::exists(places_.player_directory / pondix::kBoardKeyFile));

  http_.QueueAnswer(HttpResponse{201, kEntry, "", ""});
  // The name has a space, a dot and a slash to try the encoding in the forget address; this send
  // also leaves the key and the name behind.
  ASSERT_EQ(Run({"--name", "Ann B./x"}), 0);
  http_.QueueAnswer(HttpResponse{200, R"({"deleted":3})", "", ""});
  EXPECT_EQ(Run({"--forget", "x"}), 0) << err_.str();
  ASSERT_EQ(http_.Requests().size(), 2u);
  const platform::HttpRequest forget = http_.Requests()[1];
  EXPECT_EQ(forget.method, "DELETE");
  // The name must remain one path segment: a bare slash would split it in two. The dot is escaped
  // as well, to %2E.
  EXPECT_EQ(forget.url, "http://127.0.0.1:8123/api/players/Ann%20B%2E%2Fx");
  EXPECT_TRUE(forget.form.empty());
  // The key sent with the game is sent again, and it is what ties the request to the player.
  EXPECT_EQ(forget.headers, http_.Requests()[0].headers);
  EXPECT_EQ(out_.str(), "The board took Ann B./x off, with 3 games.\n");
}

TEST_F(BoardCommandsTest, ABoardThatIsDownSaysSo) {
  http_.QueueAnswer(HttpFailure{HttpFailureKind::Refused, "Couldn't connect to server"});
  // The option wins over the address in board.cfg, as the message and the request both show.
  EXPECT_EQ(Run({"--name", "Ann", "--board", "http://127.0.0.1:9"}),
            static_cast<int>(BoardStatus::Down));
  EXPECT_EQ(err_.str(),
            "pondix: The board at http://127.0.0.1:9/ is not running: nothing answers there. "
            "Nothing was sent.\n");
  // The request was handed over and recorded, but the connection was refused, so the message can
  // still say that nothing was sent.
  EXPECT_EQ(http_.Requests().at(0).url, "http://127.0.0.1:9/api/games");
}

}  // namespace
