#pragma once

namespace rm {

// Between IsolatedWorker and its worker program, messages both ways are an 8-byte length (in the
// machine's byte order) and then that many bytes; an answer's first byte is one of these.
enum WorkerOutcome : char { kWorkerDone = 0, kWorkerFailed = 1 };

}  // namespace rm
