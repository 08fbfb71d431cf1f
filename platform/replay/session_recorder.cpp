#include "platform/replay/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "base/write_all.h"

namespace replay {

SessionRecorder::SessionRecorder(std::string game_version) {
  AppendHeader(bytes_, game_version);
  checked_ = bytes_.size();
}

SessionRecorder::~SessionRecorder() {
  Flush();
  syncer_.Wait();  // before its descriptors close
  for (int fd : sync_fds_) close(fd);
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
  return Start(file, fd);
}

bool SessionRecorder::AddSessionFile(const SessionSlot& slot) {
  if (!slot.File()) return false;
  const int fd = fcntl(slot.Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    std::cerr << "pondix: cannot record the session in " << *slot.File() << ": "
              << std::strerror(errno) << "\n";
    return false;
  }
  return Start(*slot.File(), fd);
}

bool SessionRecorder::Start(const std::filesystem::path& file, int fd) {
  sinks_.push_back({file, fd});
  Write(sinks_.back(), std::string_view(bytes_).substr(0, flushed_));
  if (sinks_.back().fd < 0) return false;
  // A descriptor of its own for the syncing thread, which a failed write here never closes.
  const int sync_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (sync_fd >= 0) sync_fds_.push_back(sync_fd);
  return true;
}

bool SessionRecorder::Fits(std::size_t bytes) {
  if (finished_) return false;
  // A full recording is cut back to its last check: the part after it could not be checked.
  if (bytes_.size() + bytes + kClosingBytes > kMaxFileBytes) {
    full_ = finished_ = true;
    // What is in the files already stays: whole records, after which a playback ends anyway.
    bytes_.resize(std::max(checked_, flushed_));
    std::cerr << "pondix: the session is longer than a replay may be; it is recorded up to here\n";
    return false;
  }
  return true;
}

// Nothing is recorded after the end. A record takes at most 1 + 2 * 10 bytes beside an answer.
void SessionRecorder::Seed(std::uint32_t seed) {
  if (Fits(21)) encoder_.Seed(bytes_, seed);
}

void SessionRecorder::Keys(std::int64_t read, std::uint16_t held) {
  if (Fits(21)) encoder_.Keys(bytes_, read, held);
}

void SessionRecorder::Answer(std::string_view answer) {
  if (Fits(21 + answer.size())) encoder_.Answer(bytes_, answer);
}

void SessionRecorder::Check(std::int64_t frame, std::uint32_t value) {
  if (!Fits(21)) return;
  encoder_.Check(bytes_, frame, value);
  checked_ = bytes_.size();
}

void SessionRecorder::GameStart(std::int64_t frame) {
  if (Fits(21)) encoder_.GameStart(bytes_, frame);
}

void SessionRecorder::Write(Sink& sink, std::string_view bytes) {
  if (sink.fd < 0) return;
  // `bytes` are whole records; the file holds whole records up to sink.written.
  const int fd = sink.fd;
  const off_t at = static_cast<off_t>(sink.written);
  const base::Written written =
      base::WriteAll(bytes, [fd, at, &bytes](const char* data, std::size_t size) {
        return pwrite(fd, data, size, at + (data - bytes.data()));
      });
  if (written.Whole()) {
    sink.written += written.bytes;
    return;
  }
  // What part of a record went out is taken back: the file ends with a whole record, and so
  // plays to its last check.
  if (written.bytes > 0 && ftruncate(fd, at) != 0) {
    std::cerr << "pondix: cannot take back a part record from " << sink.file << ": "
              << std::strerror(errno) << "\n";
  }
  std::cerr << "pondix: cannot record the session in " << sink.file << ": "
            << std::strerror(written.error) << "; it holds the session up to here\n";
  close(fd);
  sink.fd = -1;
}

void SessionRecorder::Flush() {
  const std::string_view fresh = std::string_view(bytes_).substr(flushed_);
  if (fresh.empty()) return;
  for (Sink& sink : sinks_) Write(sink, fresh);
  flushed_ = bytes_.size();
  // Written, a session survives the program; on disk, a power cut too. Waiting for the disk can
  // take longer than a frame, so that is asked for only now and then, and of another thread.
  if (++flushes_ % kFlushesPerSync == 0) RequestSync();
}

void SessionRecorder::RequestSync() {
  // The descriptors as they are now: the recorder closes none of them before the syncer is done.
  syncer_.Post([fds = sync_fds_] {
    for (int fd : fds) fdatasync(fd);
  });
}

void SessionRecorder::SyncFiles() {
  for (Sink& sink : sinks_) {
    if (sink.fd >= 0) fdatasync(sink.fd);
  }
}

void SessionRecorder::Finish(std::int64_t end_frame, std::uint32_t checksum) {
  if (!finished_) {
    if (encoder_.LastCheck() != end_frame) encoder_.Check(bytes_, end_frame, checksum);
    AppendEnd(bytes_, end_frame);
    finished_ = true;
  }
  Flush();
  SyncFiles();
}

std::string SessionRecorder::KeptGame(std::int64_t start_frame, const GameSummary& summary,
                                      std::int64_t end_frame, std::uint32_t checksum) const {
  std::string file = bytes_;
  Encoder closing = encoder_;
  if (closing.LastCheck() != end_frame) closing.Check(file, end_frame, checksum);
  AppendKeptGameEnd(file, start_frame, summary, end_frame);
  return file;
}

}  // namespace replay
