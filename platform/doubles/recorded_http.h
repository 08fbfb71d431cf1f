#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// An HTTP client that records the requests and gives scripted answers in turn (a refused
// connection once the script is used up).
class RecordedHttp : public HttpClient {
 public:
  void QueueAnswer(std::variant<HttpResponse, HttpFailure> answer) {
    answers_.push_back(std::move(answer));
  }

  std::variant<HttpResponse, HttpFailure> Send(const HttpRequest& request) override {
    requests_.push_back(request);
    if (answers_.empty()) return HttpFailure{HttpFailureKind::Refused, "nothing scripted"};
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  const std::vector<HttpRequest>& Requests() const { return requests_; }

 private:
  std::deque<std::variant<HttpResponse, HttpFailure>> answers_;
  std::vector<HttpRequest> requests_;
};

}  // namespace platform
