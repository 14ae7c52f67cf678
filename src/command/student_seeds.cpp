// The keyed hash comes from OpenSSL's libcrypto; this file is the only one
// that uses it. In the maker page's build the page computes it (Web Crypto)
// and gives the seeds.
#include "command/student_seeds.h"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#include <openssl/hmac.h>
#endif

#include <cstdint>
#include <stdexcept>
#include <string>

#ifdef __EMSCRIPTEN__
namespace {
std::map<std::string, std::array<int, 3>, std::less<>>& GivenSeeds() {
  static std::map<std::string, std::array<int, 3>, std::less<>> seeds;
  return seeds;
}
}  // namespace

void GiveStudentSeeds(std::map<std::string, std::array<int, 3>, std::less<>> seeds) {
  GivenSeeds() = std::move(seeds);
}

std::array<int, 3> DeriveStudentSeeds(std::string_view /*secret*/, std::string_view id) {
  const auto it = GivenSeeds().find(id);
  if (it == GivenSeeds().end()) {
    throw std::runtime_error("the page gave no seeds for the id " + std::string(id));
  }
  return it->second;
}
#else
std::array<int, 3> DeriveStudentSeeds(std::string_view secret, std::string_view id) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // HMAC reads the key and the message only; an empty message is legal, and
  // a zero-length key is given a valid pointer.
  static const unsigned char kNothing = 0;
  const void* key = secret.empty() ? &kNothing : static_cast<const void*>(secret.data());
  const auto* message = id.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(id.data());
  if (HMAC(EVP_sha256(), key, static_cast<int>(secret.size()), message, id.size(), digest,
           &length) == nullptr ||
      length < 12) {
    throw std::runtime_error("the keyed hash HMAC-SHA256 is not available");
  }
  std::array<int, 3> seeds{};
  for (size_t k = 0; k < 3; ++k) {
    uint32_t word = 0;
    for (size_t b = 0; b < 4; ++b) word = (word << 8) | digest[4 * k + b];
    seeds[k] = static_cast<int>(word % 30000u);
  }
  return seeds;
}
#endif

std::string SecretOfFileText(std::string& text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.find_first_of("\r\n") != std::string::npos) return "the secret must be one line";
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!text.empty() && blank(text.front())) {
    return "the secret begins with a blank or tab; remove it (blanks at the ends of a secret "
           "file are not taken as part of the secret)";
  }
  if (!text.empty() && blank(text.back())) {
    return "the secret ends with a blank or tab; remove it (blanks at the ends of a secret file "
           "are not taken as part of the secret)";
  }
  return {};
}
