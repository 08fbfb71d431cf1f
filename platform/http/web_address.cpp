/*
 * Checks, joins and escapes web addresses with libcurl's URL functions. HttpAddress and
 * ResolveAddress each load a URL handle and finish in HttpOnly, which checks scheme and host and
 * gives back the address as the parser writes it. PercentEncoded works on bare text and needs no
 * handle.
 */
#include "platform/http/web_address.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// libcurl allocates the text, so `owned` frees it once the copy is made. A part the address lacks
// is an error to libcurl and gives nullopt too.
std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  std::unique_ptr<char, TextDeleter> owned(text);
  return std::string(text);
}

// The address held by `url` when it is an http or https address with a host.
std::optional<std::string> HttpOnly(CURLU* url) {
  const auto scheme = Part(url, CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  const auto host = Part(url, CURLUPART_HOST);
  if (!host || host->empty()) return std::nullopt;
  return Part(url, CURLUPART_URL);
}

}  // namespace

std::optional<std::string> HttpAddress(const std::string& address) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return HttpOnly(url.get());
}

// Setting the URL on a handle that already holds one resolves the new text against it, so `base`
// must go in first: path "/a/b" with reference "c" gives "/a/c".
std::optional<std::string> ResolveAddress(const std::string& base, const std::string& reference) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return HttpOnly(url.get());
}

// "a.b/c" leaves libcurl as "a.b%2Fc" and this function as "a%2Eb%2Fc". The result is empty for an
// empty text and also when libcurl cannot escape it.
std::string PercentEncoded(const std::string& text) {
  std::unique_ptr<char, TextDeleter> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
  if (!escaped) return {};
  // Dots too: a segment "." or ".." would otherwise be taken as a step in the path.
  std::string encoded;
  for (const char* c = escaped.get(); *c != '\0'; ++c) {
    if (*c == '.') {
      encoded += "%2E";
    } else {
      encoded += *c;
    }
  }
  return encoded;
}

}  // namespace platform
