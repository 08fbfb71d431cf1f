/*
 * Puts the board on HTTP: JSON under /api, HTML pages elsewhere, and the web build under /play.
 * The constructor sets the server's limits and registers the routes; after that Bind must succeed
 * before Serve is called. The handlers run on the server's pool of threads and share the storage,
 * the check pool and the limiter through the captured board, which must therefore stay in place
 * while the server runs. A failing handler ends in the exception handler, and error answers
 * without a body get one in the error handler.
 */
#include "board/http_board.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "board/entry_json.h"
#include "board/pages.h"
#include "board/player_key.h"
#include "board/player_name.h"
#include "board/request_log.h"
#include "board/submission.h"

namespace board {
namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* kJson = "application/json";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr int kTopCount = 100;

bool IsApi(const Request& req) {
  // The slash matters: "/api/top" is the API, but "/apiary" is a page.
  return req.path == "/api" || req.path.rfind("/api/", 0) == 0;
}

void SendJson(Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, kJson);
}

void SendAnswer(Response& res, const Answer& answer) {
  SendJson(res, answer.status, answer.body);
  // Zero means there is no waiting time to tell, so the header is left out.
  if (answer.retry_after > 0) res.set_header("Retry-After", std::to_string(answer.retry_after));
}

void SendPage(Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, kHtml);
}

std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // gmtime_r fills the caller's own struct; gmtime's shared one could be overwritten by another
  // thread's request.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::vector<RankedEntry> WithRanks(Storage& storage, std::vector<Entry> entries) {
  std::vector<RankedEntry> ranked;
  for (Entry& e : entries) {
    // The rank has to be asked for before the next line moves the entry away.
    std::int64_t rank = storage.RankOf(e);
    ranked.push_back({std::move(e), rank});
  }
  return ranked;
}

// A game as pages and the API show it: hidden games are not there.
std::optional<Entry> VisibleGame(Storage& storage, const std::string& id) {
  auto entry = storage.Game(id);
  // A hidden game gives the same nothing as an unknown one, so the answers do not tell that it
  // exists.
  if (!entry || entry->hidden) return std::nullopt;
  return entry;
}

// The name from a path, as the board keeps names (NFC); nothing when it cannot be a name.
std::optional<std::string> NameFromPath(const std::string& text) {
  // CheckName gives either the accepted name or something else that says why not; the reason is
  // dropped here, and callers treat such a name as an unknown player.
  auto checked = CheckName(text);
  if (auto* name = std::get_if<std::string>(&checked)) return *name;
  return std::nullopt;
}

}  // namespace

// The pool and the limiter read settings_, not the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so settings_ must stay declared
// before both of them.
HttpBoard::HttpBoard(Storage& storage, ServeSettings settings,
                     std::function<void(const std::string&)> log)
    : storage_(storage),
      settings_(std::move(settings)),
      log_(std::move(log)),
      pool_(settings_.checks_running, settings_.checks_waiting),
      limiter_(settings_.sends_per_window, settings_.send_window) {
  int threads = settings_.threads;
  // The server calls this when it starts listening and takes ownership of the pool it returns. The
  // count is captured by value, so the function does not depend on the board.
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_.set_read_timeout(settings_.client_timeout);
  server_.set_write_timeout(settings_.client_timeout);
  server_.set_keep_alive_timeout(5);
  // An answer goes out as two writes (head, then body); with Nagle's algorithm the body would
  // wait for the client's delayed acknowledgement of the head, about 40 ms on every request
  // after the first on a kept-alive connection.
  server_.set_tcp_nodelay(true);
  server_.set_payload_max_length(settings_.max_sending);
  Routes();
}

int HttpBoard::Bind(const std::string& host, int port) {
  // Port 0 lets the system choose a free port, and the chosen number is returned; on failure both
  // branches give -1.
  if (port == 0) return server_.bind_to_any_port(host);
  return server_.bind_to_port(host, port) ? port : -1;
}

bool HttpBoard::Serve() {
  return server_.listen_after_bind();
}

void HttpBoard::Stop() {
  server_.stop();
}

bool HttpBoard::Running() const {
  return server_.is_running();
}

void HttpBoard::Routes() {
  server_.set_logger([this](const Request& req, const Response& res) {
    log_(
        RequestLine(NowText(), req.remote_addr, req.method, req.path, res.status, res.body.size()));
  });

  server_.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr ep) {
    std::string words = "unknown failure";
    try {
      // The exception arrives as a pointer, and rethrowing it is the way to get at its words.
      // Something not derived from std::exception keeps "unknown failure".
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      words = e.what();
    } catch (...) {
    }
    log_("error: " + req.method + " " + req.path + ": " + words + "\n");
    // The exception's own words go only to the log; the client gets this general sentence.
    const std::string sentence = "The board could not do this just now. Please try again later.";
    if (IsApi(req))
      SendJson(res, 500, ErrorJson(sentence));
    else
      SendPage(res, 500, NotFoundPage(sentence));
  });

  // Answers httplib makes itself (no route, a request too large, a bad request) get the board's
  // words too.
  server_.set_error_handler([](const Request& req, Response& res) {
    // httplib also calls this for error statuses set by the routes below, whose own words must not
    // be replaced.
    if (!res.body.empty()) return;
    std::string words;
    switch (res.status) {
      case 404:
        words = "There is nothing at this address.";
        break;
      case 413:
        words = "A sending may hold at most 1 MB.";
        break;
      case 405:
        words = "This address does not take that method.";
        break;
      default:
        words = "The board could not read this request.";
        break;
    }
    // A 413 gets JSON whatever its path, while other errors follow the kind of address asked for.
    if (IsApi(req) || res.status == 413) {
      res.set_content(ErrorJson(words), kJson);
    } else {
      res.set_content(NotFoundPage(words), kHtml);
    }
  });

  // --- The API ---

  auto about_api = [this](const Request&, Response& res) {
    SendJson(
        res, 200,
        nlohmann::json{
            {"board", "pondix-board"}, {"version", PONDIX_VERSION}, {"season", settings_.season}}
            .dump());
  };
  server_.Get("/api", about_api);
  // The route without the final slash does not match this address, so both are registered with one
  // handler.
  server_.Get("/api/", about_api);

  server_.Get("/api/top", [this](const Request& req, Response& res) {
    // Without a season in the query, the board's current one is shown.
    std::string season = req.has_param("season") ? req.get_param_value("season") : settings_.season;
    nlohmann::json entries = nlohmann::json::array();
    std::int64_t rank = 0;
    // The rank is the place in the list, counted from 1, so it relies on Top giving the entries in
    // ranking order. No separate rank query is needed for each entry.
    for (const Entry& e : storage_.Top(season, kTopCount)) entries.push_back(EntryJson(e, ++rank));
    SendJson(res, 200, nlohmann::json{{"season", season}, {"entries", entries}}.dump());
  });

  // The pattern must match the whole path, so an id with anything but digits finds no route here.
  server_.Get(R"(/api/games/(\d+))", [this](const Request& req, Response& res) {
    auto entry = VisibleGame(storage_, req.matches[1]);
    if (!entry) return SendJson(res, 404, ErrorJson("There is no such game on the board."));
    SendJson(res, 200, EntryJson(*entry, storage_.RankOf(*entry)).dump());
  });

  server_.Get("/api/players/(.+)", [this](const Request& req, Response& res) {
    auto name = NameFromPath(req.matches[1]);
    // The owner decides whether a player exists, not the number of games: a known name without
    // games gets an empty list and not a 404.
    if (!name || !storage_.NameOwner(*name))
      return SendJson(res, 404, ErrorJson("There is no such player on the board."));
    nlohmann::json entries = nlohmann::json::array();
    for (const RankedEntry& r : WithRanks(storage_, storage_.PlayerGames(*name)))
      entries.push_back(EntryJson(r.entry, r.rank));
    SendJson(res, 200, nlohmann::json{{"name", *name}, {"entries", entries}}.dump());
  });

  // The tests go from the request to the board: no usable key gives 400, an unknown name 404, and
  // a key that is not the owner's 403. Nothing is deleted until all three have passed.
  server_.Delete("/api/players/(.+)", [this](const Request& req, Response& res) {
    auto key = KeyFromAuthorization(req.get_header_value("Authorization"));
    if (!key)
      return SendJson(res, 400,
                      ErrorJson("The board needs your player's key (Authorization: Bearer and 64 "
                                "hexadecimal digits)."));
    auto name = NameFromPath(req.matches[1]);
    auto owner = name ? storage_.NameOwner(*name) : std::nullopt;
    if (!owner) return SendJson(res, 404, ErrorJson("There is no such player on the board."));
    // The board holds a hash of the owner's key, so the key that was sent is hashed before the two
    // are compared.
    if (!SameKeyHash(*owner, KeyHash(*key)))
      return SendJson(res, 403, ErrorJson("This name belongs to another player's key."));
    std::int64_t removed = storage_.DeletePlayer(*name);
    SendJson(res, 200, nlohmann::json{{"deleted", removed}}.dump());
  });

  server_.Post("/api/games", [this](const Request& req, Response& res,
                                    const httplib::ContentReader& reader) {
    // Asked before the body is read, so an address over its limit costs the board no upload and no
    // check. A positive result is the wait, which goes out as Retry-After.
    if (std::int64_t wait = limiter_.Take(req.remote_addr); wait > 0) {
      SendAnswer(res, Answer{429,
                             ErrorJson("You have sent many games in a short time. Please wait a "
                                       "little before sending again."),
                             wait});
      return;
    }
    if (!req.is_multipart_form_data())
      return SendJson(res, 400,
                      ErrorJson("A game is sent as multipart/form-data with a part named replay "
                                "and one named name."));

    // The sending is read as a stream, with a cap on its size and on its time, whatever its
    // Content-Length says.
    Sending sending;
    std::string part;
    std::size_t total = 0;
    bool too_large = false, too_slow = false;
    const auto started = std::chrono::steady_clock::now();
    reader(
        [&](const httplib::MultipartFormData& header) {
          // Called at the start of each part. The name is kept because the data callback is not
          // told which part its bytes belong to.
          part = header.name;
          // Made even before any data comes, so an empty part differs from an absent one and the
          // appends below have a string to add to. A second part of the same name starts afresh.
          if (part == "replay") sending.replay.emplace();
          if (part == "name") sending.name.emplace();
          return true;
        },
        [&](const char* data, std::size_t length) {
          // The total covers the data of all parts, so parts with other names count towards the
          // cap although their bytes are not kept.
          total += length;
          if (total > settings_.max_sending) {
            too_large = true;
            return false;
          }
          // Looked at only when data arrives; a client that sends nothing more is left to the read
          // timeout set in the constructor.
          if (std::chrono::steady_clock::now() - started > settings_.upload_time) {
            too_slow = true;
            return false;
          }
          if (part == "replay") sending.replay->append(data, length);
          if (part == "name") sending.name->append(data, length);
          return true;
        });
    // Returning false above stops the reading, and the flags tell why. httplib may also have set
    // 413 itself, from the payload limit given in the constructor.
    if (too_large || res.status == 413)
      return SendJson(res, 413, ErrorJson("A sending may hold at most 1 MB."));
    if (too_slow) return SendJson(res, 408, ErrorJson("The sending took too long to arrive."));

    if (req.has_header("Authorization"))
      sending.authorization = req.get_header_value("Authorization");
    sending.now = static_cast<std::int64_t>(std::time(nullptr));
    SubmitServices services{storage_, settings_.check, pool_, settings_.season};
    SendAnswer(res, Submit(services, sending));
  });

  // --- The pages ---

  server_.Get("/", [this](const Request& req, Response& res) {
    std::string season = req.has_param("season") ? req.get_param_value("season") : settings_.season;
    std::vector<RankedEntry> top;
    std::int64_t rank = 0;
    // Braces evaluate from left to right, and the rank does not depend on the entry, so moving the
    // entry first does no harm.
    for (Entry& e : storage_.Top(season, kTopCount)) top.push_back({std::move(e), ++rank});
    SendPage(res, 200, TopPage(season, settings_.season, storage_.Seasons(), top));
  });

  server_.Get("/about", [this](const Request&, Response& res) {
    SendPage(res, 200, AboutPage(settings_.season));
  });

  server_.Get("/players/(.+)", [this](const Request& req, Response& res) {
    auto name = NameFromPath(req.matches[1]);
    if (!name || !storage_.NameOwner(*name))
      return SendPage(res, 404, NotFoundPage("There is no such player on the board."));
    SendPage(res, 200, PlayerPage(*name, WithRanks(storage_, storage_.PlayerGames(*name))));
  });

  server_.Get(R"(/games/(\d+)\.replay)", [this](const Request& req, Response& res) {
    auto entry = VisibleGame(storage_, req.matches[1]);
    // The recording is looked up only for a visible game, so a hidden one cannot be downloaded by
    // its number either.
    auto bytes = entry ? storage_.GameBytes(entry->id) : std::nullopt;
    if (!bytes) return SendPage(res, 404, NotFoundPage("There is no such game on the board."));
    res.set_header("Content-Disposition",
                   "attachment; filename=\"pondix-" + entry->id + ".replay\"");
    res.set_content(*bytes, "application/octet-stream");
  });

  server_.Get(R"(/games/(\d+))", [this](const Request& req, Response& res) {
    auto entry = VisibleGame(storage_, req.matches[1]);
    if (!entry) return SendPage(res, 404, NotFoundPage("There is no such game on the board."));
    std::int64_t rank = storage_.RankOf(*entry);
    SendPage(res, 200, GamePage({*entry, rank}));
  });

  // The web build, so Watch plays a game on the board's own origin.
  server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server_.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  server_.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  if (!settings_.web.empty()) {
    // This runs within the constructor, so a wrong folder stops the board from being made at all
    // instead of giving failed pages later.
    if (!server_.set_mount_point("/play", settings_.web.string()))
      throw std::runtime_error("the web build folder " + settings_.web.string() +
                               " cannot be served (is it a folder?)");
  } else {
    // Without a web build, these addresses say plainly that the game's page is not served here,
    // where the error handler would give its general 404 words.
    server_.Get("/play/.*", [](const Request&, Response& res) {
      SendPage(res, 404, NotFoundPage("This board does not serve the game's page."));
    });
  }
}

}  // namespace board
