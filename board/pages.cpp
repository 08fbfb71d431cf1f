/*
 * Builds the board's HTML pages as strings from entries and seasons that the caller has already
 * looked up. Each page function puts its body together from links, cells and tables, then hands it
 * to Page, which adds the head, the style and the navigation. Page escapes the title but inserts
 * the body as it is, so text must be escaped while the body is being built. The address functions
 * are shared by the pages, so a link to a game or player is spelled in one place. No state is kept
 * between calls.
 */
#include "board/pages.h"

#include "board/text_format.h"

namespace board {
namespace {

// Written into every page, so no separate request for a style sheet is needed. The class names `n`
// and `seasons` must match those that Cell and TopPage write.
constexpr const char* kStyle =
    "body{font-family:sans-serif;max-width:56em;margin:1em auto;padding:0 1em;"
    "background:#f4f8f0;color:#1d2a16}"
    "header{display:flex;gap:1.5em;align-items:baseline;border-bottom:2px solid #5a8f3c;"
    "margin-bottom:1em}header strong{font-size:1.4em;color:#2f6b1d}"
    "a{color:#2a5db0}table{border-collapse:collapse;width:100%}"
    "th,td{padding:.3em .6em;text-align:left;border-bottom:1px solid #cfdcc6}"
    "th{background:#e2edd9}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "dl{display:grid;grid-template-columns:max-content auto;gap:.3em 1em}dt{font-weight:bold}"
    "p.seasons a{margin-right:.8em}code{word-break:break-all}";

// `title` is plain text and is escaped here; `body` must be finished HTML. A caller that escaped
// its title first would show the entities to the reader.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         HtmlEscape(title) + "</title><style>" + kStyle +
         "</style></head><body><header><strong>Pondix board</strong>"
         "<a href=\"/\">Top 100</a><a href=\"/about\">About</a>"
         "<a href=\"/play/index.html\">Play</a></header>\n" +
         body + "\n</body></html>\n";
}

// Escapes both parts for HTML, which does not replace percent-encoding: values inside `url` must
// have been through UrlEncode before they come here.
std::string Link(const std::string& url, const std::string& text) {
  return "<a href=\"" + HtmlEscape(url) + "\">" + HtmlEscape(text) + "</a>";
}

// `html` goes in unescaped so that a cell can hold a link; plain text from a player or the store
// needs HtmlEscape or Link first. `number` aligns the cell to the right with digits of equal
// width.
std::string Cell(const std::string& html, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

// One table of games; `with_name` adds the player's column, `with_season` the season's.
std::string GameTable(const std::vector<RankedEntry>& games, bool with_name, bool with_season) {
  // The tests on the two flags are repeated for each row below and must keep the same order, or
  // cells would land under the wrong heading. With the name and without the season, as on the top
  // page, both heading and rows have seven columns.
  std::string html = "<table><thead><tr><th>Rank</th>";
  if (with_name) html += "<th>Name</th>";
  if (with_season) html += "<th>Season</th>";
  html +=
      "<th>Score</th><th>Energy</th><th>Time played</th><th>Date</th><th>Watch</th></tr>"
      "</thead><tbody>\n";
  for (const RankedEntry& g : games) {
    const Entry& e = g.entry;
    // The rank comes with the entry and is not the row's position, so a player's table may show 3
    // followed by 57.
    html += "<tr>" + Cell(Link(GameUrl(e.id), std::to_string(g.rank)), true);
    if (with_name) html += Cell(Link(PlayerUrl(e.name), e.name));
    if (with_season) html += Cell(Link("/?season=" + UrlEncode(e.result.season), e.result.season));
    html += Cell(std::to_string(e.result.score), true) +
            Cell(std::to_string(e.result.energy), true) + Cell(TimePlayed(e.result.frames), true) +
            Cell(DateOf(e.submitted)) + Cell(Link(WatchUrl(e.id), "Watch")) + "</tr>\n";
  }
  return html + "</tbody></table>";
}

}  // namespace

std::string PlayerUrl(const std::string& name) {
  return "/players/" + UrlEncode(name);
}
std::string GameUrl(const std::string& id) {
  return "/games/" + UrlEncode(id);
}
// The suffix is added after encoding, so a recording's address is its game's address plus
// ".replay": "/games/abc" becomes "/games/abc.replay".
std::string ReplayUrl(const std::string& id) {
  return "/games/" + UrlEncode(id) + ".replay";
}
// Hands the player in the web build the recording's address as a query value. For the id "abc"
// this is "/play/index.html?replay=/games/abc.replay".
std::string WatchUrl(const std::string& id) {
  return "/play/index.html?replay=" + ReplayUrl(id);
}

std::string TopPage(const std::string& season, const std::string& current_season,
                    const std::vector<std::string>& seasons, const std::vector<RankedEntry>& top) {
  std::string body = "<h1>Top 100</h1><p>Season " + HtmlEscape(season);
  // `current_season` only chooses this sentence; the games listed are whatever the caller passed
  // in `top`.
  if (season == current_season)
    body += ": the game version whose rules this board plays now.";
  else
    body +=
        ": an earlier game version. Its games were checked under its rules when they were sent.";
  body += "</p>";
  // The list appears only if it offers somewhere else to go. A single season that is already shown
  // gives no list, but a single one that differs from the shown season does, so a reader of a
  // season not in the list can still reach the other.
  if (seasons.size() > 1 || (seasons.size() == 1 && seasons[0] != season)) {
    body += "<p class=\"seasons\">Seasons: ";
    for (const std::string& s : seasons)
      body += s == season ? "<strong>" + HtmlEscape(s) + "</strong> "
                          : Link("/?season=" + UrlEncode(s), s) + " ";
    body += "</p>";
  }
  if (top.empty())
    body += "<p>No games on the board for this season yet.</p>";
  else
    body += GameTable(top, true, false);
  return Page("Pondix board: top 100", body);
}

std::string PlayerPage(const std::string& name, const std::vector<RankedEntry>& games) {
  std::string body = "<h1>" + HtmlEscape(name) + "</h1>";
  if (games.empty())
    body += "<p>No games on the board.</p>";
  else
    body += GameTable(games, false, true);
  // The name is passed raw because Page escapes the title, unlike the heading above, which is
  // escaped here.
  return Page("Pondix board: " + name, body);
}

std::string GamePage(const RankedEntry& game) {
  const Entry& e = game.entry;
  std::string body = "<h1>Game " + HtmlEscape(e.id) + "</h1><dl>";
  // Appends one line of the description list to `body`. Only `term` is escaped; `html` may hold
  // markup, so callers escape stored text themselves, as the rows for the sending time and the
  // hash do. Numbers from to_string need no escaping.
  auto row = [&](const std::string& term, const std::string& html) {
    body += "<dt>" + HtmlEscape(term) + "</dt><dd>" + html + "</dd>";
  };
  row("Player", Link(PlayerUrl(e.name), e.name));
  row("Rank", std::to_string(game.rank) + " in season " +
                  Link("/?season=" + UrlEncode(e.result.season), e.result.season));
  row("Score", std::to_string(e.result.score));
  row("Energy", std::to_string(e.result.energy));
  row("Time played",
      TimePlayed(e.result.frames) + " (" + std::to_string(e.result.frames) + " frames)");
  row("Sent", HtmlEscape(Iso8601(e.submitted)));
  row("SHA-256", "<code>" + HtmlEscape(e.sha256) + "</code>");
  // The download link is written by hand because Link has no way to add the `download` attribute,
  // which asks the browser to save the file. Its address therefore needs its own HtmlEscape.
  body += "</dl><p>" + Link(WatchUrl(e.id), "Watch") + " &middot; " + "<a href=\"" +
          HtmlEscape(ReplayUrl(e.id)) + "\" download>Download</a></p>";
  return Page("Pondix board: game " + e.id, body);
}

// Only the season varies. The rest tells players how results are obtained and what is kept about
// them, so a change to the checking, the stored data or the sending limit needs a matching change
// in this text.
std::string AboutPage(const std::string& current_season) {
  std::string body =
      "<h1>About this board</h1>"
      "<p>Every game on this board was sent as a recording: the seeds the game started from and "
      "every key the player held, frame by frame. The board played each recording again itself, "
      "with the rules of Pondix " +
      HtmlEscape(current_season) +
      ", and worked out the score, the energy and the time from what it played. No score on it "
      "is one that a player's program reported.</p>"
      "<p>What that proves: the game was played under the game's rules, with the recorded seeds, "
      "to the end shown. It does not prove that a person played it: a program could have "
      "pressed the keys.</p>"
      "<p>Anyone can watch any game: <em>Watch</em> plays the very recording in the browser, and "
      "<em>Download</em> gives its file, which <code>pondix --replay</code> plays on the "
      "desktop.</p>"
      "<p>A new game version with changed rules starts a new season; the games of earlier seasons "
      "stay listed under their season, with the result checked when they were sent.</p>"
      "<p>The board keeps a name, the games sent under it and a hash of the sender's key; no "
      "e-mail address and no account. Addresses are counted only to limit how often one can "
      "send, and forgotten when that window ends.</p>";
  return Page("Pondix board: about", body);
}

// `words` is plain text and is escaped here, so it may repeat something from the request.
std::string NotFoundPage(const std::string& words) {
  return Page("Pondix board: not found", "<h1>Not found</h1><p>" + HtmlEscape(words) + "</p>");
}

}  // namespace board
