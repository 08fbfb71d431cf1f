/*
 * Reuses one pair of queries for every span: Resume begins both, and Pause ends them and adds
 * their results to the sum that Take returns and clears.
 */
#include "fragment_counter.h"

namespace bench {

bool FragmentCounter::Available() {
  return epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
}

FragmentCounter::FragmentCounter() {
  glGenQueries(2, queries_);
}

FragmentCounter::~FragmentCounter() {
  Pause();
  glDeleteQueries(2, queries_);
}

void FragmentCounter::Resume() {
  if (running_) return;
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[0]);
  glBeginQuery(GL_SAMPLES_PASSED, queries_[1]);
  running_ = true;
}

void FragmentCounter::Pause() {
  if (!running_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_SAMPLES_PASSED);
  running_ = false;
  // Read before the next Resume, because beginning a query again discards its earlier result.
  GLuint64 shaded = 0, passed = 0;
  glGetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &shaded);
  glGetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &passed);
  sum_.shaded += shaded;
  sum_.passed += passed;
}

// Holds finished spans only; one still running is added at its Pause.
FragmentCounter::Counts FragmentCounter::Take() {
  const Counts counts = sum_;
  sum_ = {};
  return counts;
}

}  // namespace bench
