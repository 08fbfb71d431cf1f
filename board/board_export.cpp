/*
 * Writes the board's entries and recordings to a folder, and reads such a folder back into a
 * storage. Export writes the recordings first and then the list that refers to them; import goes
 * the other way, taking each line of the list and looking up its recording. Import judges lines
 * one by one, so a bad line is counted and skipped while the rest still go in.
 */
#include "board/board_export.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "board/sha256.h"

namespace board {
namespace {

bool PlainId(const std::string& id) {
  if (id.empty() || id.size() > 18) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, since buffered bytes may only fail to reach the disk when they are
  // flushed there.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void ExportBoard(Storage& storage, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "games");
  std::string lines;
  storage.ForEach([&](const Entry& e, const std::string& bytes, const std::string& key_hash) {
    WriteFile(folder / "games" / (e.id + ".replay"), bytes);
    // The hidden flag and the key hash travel too, so an imported entry keeps its visibility and
    // its owner.
    nlohmann::json line = {{"id", e.id},
                           {"name", e.name},
                           {"season", e.result.season},
                           {"score", e.result.score},
                           {"energy", e.result.energy},
                           {"frames", e.result.frames},
                           {"submitted", e.submitted},
                           {"sha256", e.sha256},
                           {"hidden", e.hidden},
                           {"key_hash", key_hash}};
    lines += line.dump() + "\n";
  });
  // The list is written last and whole, so a list always names recordings that are there.
  WriteFile(folder / "entries.jsonl.part", lines);
  // The rename stays within one folder, so a reader finds the old list or the new one, not half of
  // one.
  std::filesystem::rename(folder / "entries.jsonl.part", folder / "entries.jsonl");
}

ImportCount ImportBoard(Storage& storage, const std::filesystem::path& folder) {
  std::ifstream list(folder / "entries.jsonl");
  if (!list) throw std::runtime_error("no export in " + folder.string() + " (entries.jsonl)");
  ImportCount count;
  std::string text;
  while (std::getline(list, text)) {
    if (text.empty()) continue;
    // With exceptions turned off, broken JSON gives a discarded value; the first at() below then
    // throws and the line is refused like one lacking a field.
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    Entry e;
    std::string key_hash;
    try {
      e.id = line.at("id").get<std::string>();
      e.name = line.at("name").get<std::string>();
      e.result.season = line.at("season").get<std::string>();
      e.result.score = line.at("score").get<std::int64_t>();
      e.result.energy = line.at("energy").get<std::int64_t>();
      e.result.frames = line.at("frames").get<std::int64_t>();
      e.submitted = line.at("submitted").get<std::int64_t>();
      e.sha256 = line.at("sha256").get<std::string>();
      e.hidden = line.at("hidden").get<bool>();
      key_hash = line.at("key_hash").get<std::string>();
    } catch (const nlohmann::json::exception&) {
      ++count.refused;
      continue;
    }
    // The id names a file: only plain numbers, so no line can reach outside the folder.
    if (!PlainId(e.id)) {
      ++count.refused;
      continue;
    }
    std::ifstream in(folder / "games" / (e.id + ".replay"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A missing recording leaves the stream failed from its opening; one that opens must still
    // match the listed hash.
    if (!in || Sha256Hex(bytes.str()) != e.sha256) {
      ++count.refused;
      continue;
    }
    if (storage.Import(e, bytes.str(), key_hash))
      ++count.added;
    else
      ++count.present;
  }
  return count;
}

}  // namespace board
