/*
 * Starts a real HTTP board on a local port and talks to it as a client would, with the fake check
 * and an SQLite file in a temporary folder. Start opens the storage, binds the port and serves on
 * a separate thread; tests then send requests through Client or Send, and TearDown stops the
 * server and joins the thread. Where HTTP is not enough, tests use the storage directly or read
 * the collected log, which is shared with the server's threads under log_mutex.
 */
#include "board/http_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/sqlite_storage.h"
#include "fake_check.h"

namespace {

using board_test::Recording;
using nlohmann::json;

// Two players' keys, 64 lowercase letters each; the refusals below show that 64 capital A's are
// not accepted.
const std::string kKey(64, 'a');
const std::string kOtherKey(64, 'b');

class HttpBoardTest : public ::testing::Test {
 protected:
  void Start(board::ServeSettings settings) {
    storage = std::make_unique<board::SqliteStorage>(folder.path() / "board.sqlite");
    // The server calls this from its own threads while a test may be reading the log, hence the
    // lock.
    http = std::make_unique<board::HttpBoard>(*storage, settings, [this](const std::string& line) {
      std::lock_guard lock(log_mutex);
      log += line;
    });
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. Bind
    // returns the port chosen.
    port = http->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    serving = std::thread([this] { http->Serve(); });
    // Waits up to a second, 500 times 2 ms, for the server thread to get going, so that requests
    // and the Stop in TearDown do not come before Serve has begun.
    for (int i = 0; i < 500 && !http->Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void Start() { Start(Settings()); }

  board::ServeSettings Settings() {
    board::ServeSettings s;
    s.check = board_test::FakeCheck(folder.path());
    s.season = "1.0.0";
    s.web = folder.path() / "web";
    std::filesystem::create_directories(s.web);
    std::ofstream(s.web / "index.html") << "<p>the game</p>";
    s.checks_running = 2;
    s.checks_waiting = 8;
    // High enough to keep the rate limit out of the way of tests that do not lower it.
    s.sends_per_window = 1000;
    return s;
  }

  void TearDown() override {
    // Stop comes first, since Serve returns only once stopped and the join would wait for it. Both
    // conditions matter when Start gave up before making the server or the thread.
    if (http) http->Stop();
    if (serving.joinable()) serving.join();
  }

  httplib::Client Client() {
    httplib::Client c("127.0.0.1", port);
    // Leaves room for a send, which is answered only after its check has run.
    c.set_read_timeout(30);
    return c;
  }

  httplib::Result Send(const std::string& replay, const std::string& name,
                       const std::string& key = kKey) {
    httplib::Headers headers;
    // An empty key means no Authorization header at all, not a header with an empty key.
    if (!key.empty()) headers.emplace("Authorization", "Bearer " + key);
    httplib::MultipartFormDataItems items = {
        {"replay", replay, "game.replay", "application/octet-stream"}, {"name", name, "", ""}};
    return Client().Post("/api/games", headers, items);
  }

  static json Body(const httplib::Result& r) { return json::parse(r->body); }

  // Members are destroyed in reverse order, so the server goes before the storage it was given,
  // and the folder with the database file goes last.
  board_test::TempFolder folder;
  std::unique_ptr<board::SqliteStorage> storage;
  std::unique_ptr<board::HttpBoard> http;
  std::thread serving;
  int port = 0;
  std::mutex log_mutex;
  std::string log;
};

TEST_F(HttpBoardTest, AGameSentIsCheckedKeptAndListed) {
  Start();
  auto first = Send(Recording(60, 40, 24499), "Zoë");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 201) << first->body;
  json entry = Body(first);
  EXPECT_EQ(entry["rank"], 1);
  EXPECT_EQ(entry["score"], 60);
  EXPECT_EQ(entry["energy"], 40);
  EXPECT_EQ(entry["frames"], 24499);
  EXPECT_EQ(entry["season"], "1.0.0");
  EXPECT_EQ(entry["name"], "Zoë");
  const std::string id = entry["id"];
  EXPECT_EQ(entry["url"], "/games/" + id);

  // The score is equal, so the higher energy, 50 against 40, puts this game first although it took
  // more frames.
  auto better = Send(Recording(60, 50, 30000), "other", kOtherKey);
  ASSERT_EQ(better->status, 201);
  EXPECT_EQ(Body(better)["rank"], 1);

  // The same bytes again: the entry made then, not a second one.
  auto again = Send(Recording(60, 40, 24499), "Zoë");
  ASSERT_EQ(again->status, 200);
  EXPECT_EQ(Body(again)["id"], id);
  // The rank is the present one: the entry was first when it was sent and has since been
  // overtaken.
  EXPECT_EQ(Body(again)["rank"], 2);

  auto cli = Client();
  json top = json::parse(cli.Get("/api/top")->body);
  ASSERT_EQ(top["entries"].size(), 2u);
  EXPECT_EQ(top["entries"][1]["id"], id);
  EXPECT_EQ(top["entries"][1]["rank"], 2);
  EXPECT_EQ(top["entries"][1]["submitted"].get<std::string>().size(), 20u);
  EXPECT_EQ(json::parse(cli.Get("/api/games/" + id)->body)["name"], "Zoë");
  // The name's last letter is two bytes in UTF-8, written here as %C3%AB.
  json player = json::parse(cli.Get("/api/players/Zo%C3%AB")->body);
  EXPECT_EQ(player["entries"].size(), 1u);
  EXPECT_EQ(cli.Get("/games/" + id + ".replay")->body, Recording(60, 40, 24499));
  auto page = cli.Get("/games/" + id);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("/play/index.html?replay=/games/" + id + ".replay"), std::string::npos);
  json about = json::parse(cli.Get("/api/")->body);
  EXPECT_EQ(about["board"], "pondix-board");
  EXPECT_EQ(about["season"], "1.0.0");
}

TEST_F(HttpBoardTest, RefusalsHaveTheirStatusAndWords) {
  Start();
  // Gives the name "owner" to kKey, so that the later send of that name under kOtherKey meets a
  // 409. It is also the one entry left in the list at the end.
  ASSERT_EQ(Send(Recording(10, 10, 10, "owned"), "owner")->status, 201);
  struct Case {
    std::string replay, name, key;
    // A malformed request or a damaged or gameless recording gives 400, while one of another
    // version or out of step gives 422. The 413 case is one byte over 1 << 20.
    int status;
    std::string words;  // part of the error sentence
  } cases[] = {
      {Recording(1, 1, 1), "frog", "", 400, "key"},
      {Recording(1, 1, 1), "frog", std::string(64, 'A'), 400, "key"},
      {Recording(1, 1, 1), "tab\tname", kKey, 400, "printable"},
      {Recording(1, 1, 1), std::string(25, 'x'), kKey, 400, "24 characters"},
      {"", "frog", kKey, 400, "no recording"},
      {"nothing to play", "frog", kKey, 400, "damaged"},
      {"refuse damaged\n", "frog", kKey, 400, "Refused: damaged."},
      {"refuse no_game\n", "frog", kKey, 400, "Refused: no_game."},
      {"refuse version\n", "frog", kKey, 422, "Refused: version."},
      {"refuse out_of_step\n", "frog", kKey, 422, "Refused: out_of_step."},
      {Recording(5, 5, 5), "owner", kOtherKey, 409, "belongs to another player"},
      {std::string((1 << 20) + 1, 'x'), "frog", kKey, 413, "1 MB"},
  };
  for (const Case& c : cases) {
    auto r = Send(c.replay, c.name, c.key);
    ASSERT_TRUE(r) << c.words;
    EXPECT_EQ(r->status, c.status) << c.words << ": " << r->body;
    // The body is parsed only when the status is as expected; another answer might not be JSON,
    // and the exception would cut off the remaining cases.
    if (r->status == c.status) {
      EXPECT_NE(Body(r)["error"].get<std::string>().find(c.words), std::string::npos) << r->body;
    }
  }
  auto plain = Client().Post("/api/games", "name=frog", "application/x-www-form-urlencoded");
  EXPECT_EQ(plain->status, 400);
  // Nothing refused was kept.
  EXPECT_EQ(json::parse(Client().Get("/api/top")->body)["entries"].size(), 1u);
}

TEST_F(HttpBoardTest, AnAddressSendingTooOftenIsToldToWait) {
  auto s = Settings();
  s.sends_per_window = 2;
  Start(s);
  EXPECT_EQ(Send(Recording(1, 1, 1, "a"), "frog")->status, 201);
  EXPECT_EQ(Send(Recording(1, 1, 1, "b"), "frog")->status, 201);
  // The salts make three different recordings, so this one is held back for its count and not
  // answered as a repeat.
  auto third = Send(Recording(1, 1, 1, "c"), "frog");
  EXPECT_EQ(third->status, 429);
  EXPECT_GT(std::stoi(third->get_header_value("Retry-After")), 0);
  EXPECT_TRUE(Body(third).contains("error"));
}

TEST_F(HttpBoardTest, AFullQueueIsRefusedAtOnceWithRetryAfter) {
  auto s = Settings();
  // With one running and none waiting, a single check under way fills the pool.
  s.checks_running = 1;
  s.checks_waiting = 0;
  Start(s);
  // The script sleeps two seconds, within its four seconds of wall time, and then goes on to
  // accept the score line.
  std::thread slow([&] { EXPECT_EQ(Send("sleep 2\n" + Recording(1, 1, 1), "slow")->status, 201); });
  // Long enough for the slow send to have its check running, and well short of the two seconds it
  // lasts.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  auto busy = Send(Recording(2, 2, 2), "quick", kOtherKey);
  // Joined before the last send, which needs the only turn to be free again.
  slow.join();
  EXPECT_EQ(busy->status, 503);
  EXPECT_GT(std::stoi(busy->get_header_value("Retry-After")), 0);
  // The very recording turned away before is now accepted as new, so the refusal kept nothing of
  // it.
  EXPECT_EQ(Send(Recording(2, 2, 2), "quick", kOtherKey)->status, 201);
}

TEST_F(HttpBoardTest, OnlyTheKeysOwnerTakesANameOffTheBoard) {
  Start();
  Send(Recording(1, 1, 1, "a"), "frog");
  Send(Recording(2, 1, 1, "b"), "frog");
  auto cli = Client();
  auto del = [&](const std::string& name, const std::string& key) {
    httplib::Headers h;
    if (!key.empty()) h.emplace("Authorization", "Bearer " + key);
    return cli.Delete("/api/players/" + name, h);
  };
  // No key gives 400, another player's key 403 and an unknown name 404. The count of 2 further
  // down also shows that these attempts deleted nothing.
  EXPECT_EQ(del("frog", "")->status, 400);
  EXPECT_EQ(del("frog", kOtherKey)->status, 403);
  EXPECT_EQ(del("toad", kKey)->status, 404);
  auto done = del("frog", kKey);
  ASSERT_EQ(done->status, 200);
  EXPECT_EQ(Body(done)["deleted"], 2);
  EXPECT_EQ(cli.Get("/api/players/frog")->status, 404);
  EXPECT_EQ(cli.Get("/players/frog")->status, 404);
}

TEST_F(HttpBoardTest, PagesEscapeNamesAndHiddenGamesAreGone) {
  Start();
  auto sent = Send(Recording(1, 1, 1), "<script>x</script>");
  ASSERT_EQ(sent->status, 201);
  const std::string id = Body(sent)["id"];
  auto cli = Client();
  // The list, the game's page and the player's page each print the name. In the last path the
  // slash is written %2F, so the name stays one part of the path.
  for (const std::string& path :
       {std::string("/"), "/games/" + id, std::string("/players/%3Cscript%3Ex%3C%2Fscript%3E")}) {
    auto page = cli.Get(path);
    ASSERT_EQ(page->status, 200) << path;
    // This looks at the whole page, so a plain script tag in the page's own markup would fail it
    // too.
    EXPECT_EQ(page->body.find("<script>"), std::string::npos) << path;
    EXPECT_NE(page->body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos) << path;
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  }
  // Hidden in the storage while the server runs, so the requests below also show that it does not
  // go on serving an earlier answer.
  storage->Hide(id);
  for (const std::string& path : {"/games/" + id, "/games/" + id + ".replay", "/api/games/" + id})
    EXPECT_EQ(cli.Get(path)->status, 404) << path;
  EXPECT_EQ(cli.Get("/")->body.find("&lt;script&gt;"), std::string::npos);
}

TEST_F(HttpBoardTest, EarlierSeasonsStayListedUnderTheirSeason) {
  Start();
  // Put straight into the storage, because a game sent over HTTP is checked by a script that
  // answers with version 1.0.0.
  board::NewGame old;
  old.name = "veteran";
  old.key_hash = "k";
  old.bytes = "old";
  old.sha256 = "0";
  old.result = {"0.9.0", 50, 50, 1000};
  storage->AddGame(old);
  Send(Recording(10, 10, 10), "newcomer");
  auto cli = Client();
  std::string now = cli.Get("/")->body;
  EXPECT_NE(now.find("newcomer"), std::string::npos);
  // With 50 points against 10 the veteran would rank first, so it is the season that keeps it off
  // this page.
  EXPECT_EQ(now.find("veteran"), std::string::npos);
  EXPECT_NE(now.find("href=\"/?season=0.9.0\""), std::string::npos);
  EXPECT_NE(cli.Get("/?season=0.9.0")->body.find("veteran"), std::string::npos);
  json earlier = json::parse(cli.Get("/api/top?season=0.9.0")->body);
  EXPECT_EQ(earlier["entries"][0]["name"], "veteran");
}

TEST_F(HttpBoardTest, ServesTheWebBuildUnderPlayAndNothingBesideIt) {
  Start();
  auto cli = Client();
  auto page = cli.Get("/play/index.html");
  ASSERT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<p>the game</p>");
  // The database lies one level above the web folder, so a single step up would reach it. The
  // second path writes the two dots percent-encoded.
  for (const char* path : {"/play/../board.sqlite", "/play/%2e%2e/board.sqlite", "/board.sqlite"})
    EXPECT_EQ(cli.Get(path)->status, 404) << path;
  auto api = cli.Get("/api/nothing");
  EXPECT_EQ(api->status, 404);
  EXPECT_TRUE(json::parse(api->body).contains("error"));
}

TEST_F(HttpBoardTest, EachRequestIsLoggedWithoutKeyOrFullAddress) {
  Start();
  Send(Recording(1, 1, 1), "frog");
  Client().Get("/about");
  // A request's line is written just after its answer went out.
  for (int i = 0; i < 200; ++i) {
    {
      // The inner block releases the lock before the sleep; held any longer, it would keep the
      // server from writing the line this loop waits for.
      std::lock_guard lock(log_mutex);
      if (log.find("GET /about") != std::string::npos) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(log_mutex);
  // The last part of the address is replaced by an x, and the key sent with this request must not
  // show up anywhere in the log.
  EXPECT_NE(log.find(" 127.0.0.x POST /api/games 201 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.0.x GET /about 200 "), std::string::npos) << log;
  EXPECT_EQ(log.find(kKey), std::string::npos);
  EXPECT_EQ(log.find("127.0.0.1"), std::string::npos);
}

TEST_F(HttpBoardTest, AKeptAliveConnectionIsAnsweredWithoutWaitingForAcknowledgements) {
  // Each answer is a head and a body written apart; if the second write waited for the client's
  // delayed acknowledgement of the first, every request after the first on a connection would
  // take about 40 ms.
  Start();
  // One client for all the requests, unlike Send, which makes a new one each time and so would
  // never reuse a connection.
  auto cli = Client();
  cli.set_keep_alive(true);
  std::vector<double> took;
  for (int i = 0; i < 15; ++i) {
    const auto began = std::chrono::steady_clock::now();
    auto page = cli.Get("/about");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    took.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count());
  }
  // Puts the eighth smallest of the 15 times at index 7, which is the median. A few slow requests
  // on a busy machine do not fail the test, but a wait of 40 ms on the 14 after the first would.
  std::nth_element(took.begin(), took.begin() + 7, took.end());
  EXPECT_LT(took[7], 30.0) << "median milliseconds of a request on a kept-alive connection";
}

}  // namespace
