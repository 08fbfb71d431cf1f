#include "platform/replay/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace replay {

SessionRecorder::SessionRecorder(std::string game_version) {
  AppendHeader(bytes_, game_version);
}

SessionRecorder::~SessionRecorder() {
  Flush();
  for (Sink& sink : sinks_) {
    if (sink.fd >= 0) close(sink.fd);
  }
}

bool SessionRecorder::AddFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::cerr << "pondix: cannot record the session in " << file << ": " << std::strerror(errno)
              << "\n";
    return false;
  }
  sinks_.push_back({file, fd});
  Write(sinks_.back(), std::string_view(bytes_).substr(0, flushed_));
  return sinks_.back().fd >= 0;
}

// Nothing is recorded after the end.
void SessionRecorder::Seed(std::uint32_t seed) {
  if (!finished_) encoder_.Seed(bytes_, seed);
}

void SessionRecorder::Keys(std::int64_t read, std::uint16_t held) {
  if (!finished_) encoder_.Keys(bytes_, read, held);
}

void SessionRecorder::Answer(std::string_view answer) {
  if (!finished_) encoder_.Answer(bytes_, answer);
}

void SessionRecorder::Check(std::int64_t frame, std::uint32_t value) {
  if (!finished_) encoder_.Check(bytes_, frame, value);
}

void SessionRecorder::GameStart(std::int64_t frame) {
  if (!finished_) encoder_.GameStart(bytes_, frame);
}

void SessionRecorder::Write(Sink& sink, std::string_view bytes) {
  while (!bytes.empty() && sink.fd >= 0) {
    const ssize_t written = write(sink.fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      std::cerr << "pondix: cannot record the session in " << sink.file << ": "
                << std::strerror(errno) << "\n";
      close(sink.fd);
      sink.fd = -1;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SessionRecorder::Flush() {
  const std::string_view fresh = std::string_view(bytes_).substr(flushed_);
  if (fresh.empty()) return;
  for (Sink& sink : sinks_) Write(sink, fresh);
  flushed_ = bytes_.size();
  // Written, a session survives the program; on disk, a power cut too. Waiting for the disk can
  // take a frame's time, so that is asked for only now and then.
  if (++flushes_ % kFlushesPerSync == 0) SyncFiles();
}

void SessionRecorder::SyncFiles() {
  for (Sink& sink : sinks_) {
    if (sink.fd >= 0) fdatasync(sink.fd);
  }
}

void SessionRecorder::Finish(std::int64_t end_frame) {
  if (finished_) return;
  AppendEnd(bytes_, end_frame);
  finished_ = true;
  Flush();
  SyncFiles();
}

std::string SessionRecorder::KeptGame(std::int64_t start_frame, const GameSummary& summary,
                                      std::int64_t end_frame) const {
  std::string file = bytes_;
  AppendKeptGameEnd(file, start_frame, summary, end_frame);
  return file;
}

}  // namespace replay
