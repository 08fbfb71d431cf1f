#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace bench {

// Counts, on the current GL context, the fragments whose shader ran and the samples that passed
// the depth test, over any number of spans between Resume and Pause; Take gives the sums since
// the last Take. Reading a count waits for the drawing counted, so timings taken while counting
// are not those of the game. Needs a context with pipeline statistics queries (OpenGL 4.6 or
// ARB_pipeline_statistics_query).
class FragmentCounter {
 public:
  struct Counts {
    std::uint64_t shaded = 0;
    std::uint64_t passed = 0;
  };

  // False when the context offers no pipeline statistics.
  static bool Available();

  FragmentCounter();
  ~FragmentCounter();
  FragmentCounter(const FragmentCounter&) = delete;
  FragmentCounter& operator=(const FragmentCounter&) = delete;

  void Resume();
  void Pause();
  Counts Take();

 private:
  GLuint queries_[2] = {0, 0};
  bool running_ = false;
  Counts sum_;
};

}  // namespace bench
