/*
 * Carries out one HTTP exchange per call on libcurl's easy interface and blocks until it ends.
 * Send sets up a fresh handle from the request, KeepBody gathers the body into an Answer on Send's
 * stack, and the result becomes an HttpResponse or, through KindOf, an HttpFailure. An error
 * status such as 404 is a response, not a failure. The small deleters free the handle, the header
 * list and the form on every way out of Send.
 */
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

// Answers larger than this are not a board's: reading stops there.
constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

struct Answer {
  std::string body;
  bool too_large = false;
};

// libcurl calls this for each piece of the body and ends the transfer with CURLE_WRITE_ERROR when
// fewer bytes are returned than were offered. A piece that would pass the limit is dropped whole:
// with 4,194,000 bytes held and 1,000 more offered, the body stays as it is and too_large is set.
std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* answer_pointer) {
  auto& answer = *static_cast<Answer*>(answer_pointer);
  const std::size_t bytes = size * count;
  if (answer.body.size() + bytes > kMaxAnswerBytes) {
    answer.too_large = true;
    return 0;  // stops the transfer
  }
  answer.body.append(data, bytes);
  return bytes;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// `os_error` counts only for a failed connect, where it tells an unreachable network from a
// refusal; any other value there, 0 included, gives Refused.
HttpFailureKind KindOf(CURLcode code, long os_error) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpFailureKind::NoNetwork;
    case CURLE_COULDNT_CONNECT:
      if (os_error == ENETUNREACH || os_error == EHOSTUNREACH || os_error == ENETDOWN) {
        return HttpFailureKind::NoNetwork;
      }
      return HttpFailureKind::Refused;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailureKind::TimedOut;
    default:
      return HttpFailureKind::Other;
  }
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
  curl_global_cleanup();
}

std::variant<HttpResponse, HttpFailure> CurlHttpClient::Send(const HttpRequest& request) {
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return HttpFailure{HttpFailureKind::Other, "libcurl could not start"};
  CURL* handle = curl.get();
  // Starts empty so that the failure path can tell whether libcurl wrote a detail or its general
  // text for the code must serve.
  char error_text[CURL_ERROR_SIZE] = {};
  Answer answer;

  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a process with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request.connect_timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, request.timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, KeepBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Pondix");

  std::unique_ptr<curl_slist, ListDeleter> headers;
  auto add_header = [&headers](const std::string& line) {
    // A failed append returns null and leaves the old list intact, so that list is kept. On
    // success the result already contains the old nodes, so the pointer must let go of them before
    // reset, which would otherwise free them.
    curl_slist* longer = curl_slist_append(headers.get(), line.c_str());
    if (longer != nullptr) {
      (void)headers.release();
      headers.reset(longer);
    }
  };
  for (const auto& [name, value] : request.headers) add_header(name + ": " + value);
  // The whole body goes at once, without waiting for a "100 Continue" first.
  add_header("Expect:");
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, MimeDeleter> mime;
  if (!request.form.empty()) {
    mime.reset(curl_mime_init(handle));
    for (const FormPart& part : request.form) {
      curl_mimepart* field = curl_mime_addpart(mime.get());
      curl_mime_name(field, part.name.c_str());
      // Copies the bytes by explicit length, so the data may contain zero bytes.
      curl_mime_data(field, part.data.data(), part.data.size());
      if (!part.file_name.empty()) {
        curl_mime_filename(field, part.file_name.c_str());
        curl_mime_type(field, "application/octet-stream");
      }
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
  }
  // GET is libcurl's default, and a form has already made the request a POST. A POST without a
  // form needs POSTFIELDS to become one, with an explicit length of 0.
  if (request.method != "GET" && request.method != "POST") {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "POST" && request.form.empty()) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
  }

  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A body cut off by KeepBody still counts as an answer once a status has arrived, and keeps the
  // pieces that fitted. Other errors are failures even after a status, such as a timeout halfway
  // through a 200.
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && answer.too_large && status != 0)) {
    long os_error = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &os_error);
    return HttpFailure{KindOf(code, os_error),
                       error_text[0] != '\0' ? error_text : curl_easy_strerror(code)};
  }

  HttpResponse response;
  response.status = status;
  response.body = std::move(answer.body);
  // This text and the header below belong to the handle, so both are copied before it is freed.
  char* content_type = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &content_type) == CURLE_OK &&
      content_type != nullptr) {
    response.content_type = content_type;
  }
  curl_header* retry_after = nullptr;
  if (curl_easy_header(handle, "Retry-After", 0, CURLH_HEADER, -1, &retry_after) == CURLHE_OK) {
    response.retry_after = retry_after->value;
  }
  return response;
}

}  // namespace platform
