#pragma once

#include "platform/http/http_client.h"

namespace platform {

// HttpClient on libcurl: http and https only, no redirects, the system's certificate store.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::variant<HttpResponse, HttpFailure> Send(const HttpRequest& request) override;
};

}  // namespace platform
