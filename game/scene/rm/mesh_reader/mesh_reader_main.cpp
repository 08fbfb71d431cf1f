// The mesh reader: parses the .x files the game sends it, in a process of its own, so a damaged
// file can crash or exhaust only this process. Started by the game with its end of a socket as
// descriptor 3 and its memory allowance in bytes as the only argument.
#include <iostream>

#include "game/scene/rm/worker_serve.h"
#include "game/scene/rm/x_file_import.h"

int main(int argc, char** argv) {
  const unsigned long long memory_limit = argc == 2 ? rm::ParseMemoryLimit(argv[1]) : 0;
  if (memory_limit == 0) {
    std::cerr << rm::kMeshReaderProgram
              << ": started by the game only (usage: pondix-mesh-reader BYTES, with the socket "
                 "to the game as descriptor 3)\n";
    return 2;
  }
  rm::ServeRequests(rm::ServeImport, memory_limit);
}
