#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One part of a multipart/form-data body. A part with a file name is sent as a file's bytes.
struct FormPart {
  std::string name;
  std::string data;
  std::string file_name;  // empty: a plain field
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST or DELETE
  std::string url;             // http:// or https:// only
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<FormPart> form;  // not empty: sent as multipart/form-data
  long connect_timeout_seconds = 10;
  long timeout_seconds = 60;  // the whole exchange, sending included
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string content_type;
  std::string retry_after;  // the Retry-After header, empty when there was none
};

// Why no answer came.
enum class HttpFailureKind {
  NoNetwork,  // the host's name could not be looked up, or no route to it
  Refused,    // nothing listens at the address (the connection was refused)
  TimedOut,   // no connection or no whole answer within the time allowed
  Other,      // anything else (TLS, a broken connection, a bad address)
};

struct HttpFailure {
  HttpFailureKind kind = HttpFailureKind::Other;
  std::string detail;  // the transport's own words, for the curious
};

// Sends HTTP requests and waits for their answers. Redirects are not followed: the answer given
// is the first one.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::variant<HttpResponse, HttpFailure> Send(const HttpRequest& request) = 0;
};

}  // namespace platform
