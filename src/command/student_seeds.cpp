// The keyed hash comes from OpenSSL's libcrypto; this file is the only one
// that uses it. In the maker page's build the page computes it (Web Crypto)
// and gives the seeds.
#include "command/student_seeds.h"

#ifndef __EMSCRIPTEN__
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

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

// The page has keyed the hash already: nothing is held.
struct StudentSeedKey::Keyed {};

StudentSeedKey::StudentSeedKey(std::string_view /*secret*/) : keyed_(new Keyed) {}

StudentSeedKey::~StudentSeedKey() { delete keyed_; }

std::array<int, 3> StudentSeedKey::Seeds(std::string_view id) const {
  const auto it = GivenSeeds().find(id);
  if (it == GivenSeeds().end()) {
    throw std::runtime_error("the page gave no seeds for the id " + std::string(id));
  }
  return it->second;
}
#else
namespace {

[[noreturn]] void NoKeyedHash() {
  throw std::runtime_error("the keyed hash HMAC-SHA256 is not available");
}

}  // namespace

// The HMAC keyed with the secret, copied for each id.
struct StudentSeedKey::Keyed {
  EVP_MAC* mac = nullptr;
  EVP_MAC_CTX* context = nullptr;
  ~Keyed() {
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
  }
};

StudentSeedKey::StudentSeedKey(std::string_view secret) : keyed_(new Keyed) {
  // HMAC reads the key only; a zero-length key is given a valid pointer.
  static const unsigned char kNothing = 0;
  const auto* key =
      secret.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(secret.data());
  char digest_name[] = "SHA256";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
      OSSL_PARAM_construct_end()};
  keyed_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (keyed_->mac != nullptr) keyed_->context = EVP_MAC_CTX_new(keyed_->mac);
  if (keyed_->context == nullptr ||
      EVP_MAC_init(keyed_->context, key, secret.size(), params) != 1) {
    delete keyed_;
    NoKeyedHash();
  }
}

StudentSeedKey::~StudentSeedKey() { delete keyed_; }

std::array<int, 3> StudentSeedKey::Seeds(std::string_view id) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  size_t length = 0;
  EVP_MAC_CTX* context = EVP_MAC_CTX_dup(keyed_->context);
  // An empty message is legal, and is given a valid pointer.
  static const unsigned char kNothing = 0;
  const auto* message = id.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(id.data());
  const bool done = context != nullptr && EVP_MAC_update(context, message, id.size()) == 1 &&
                    EVP_MAC_final(context, digest, &length, sizeof digest) == 1;
  EVP_MAC_CTX_free(context);
  if (!done || length < 12) NoKeyedHash();
  std::array<int, 3> seeds{};
  for (size_t k = 0; k < 3; ++k) {
    uint32_t word = 0;
    for (size_t b = 0; b < 4; ++b) word = (word << 8) | digest[4 * k + b];
    seeds[k] = static_cast<int>(word % 30000u);
  }
  return seeds;
}

#endif

std::array<int, 3> DeriveStudentSeeds(std::string_view secret, std::string_view id) {
  return StudentSeedKey(secret).Seeds(id);
}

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
