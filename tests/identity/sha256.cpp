// SHA-256 over OpenSSL's EVP digest; see sha256.h.
#include "identity/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

// Feeds bytes to one OpenSSL digest context per object and gives the result as hexadecimal text.
// The constructor readies the context, Update adds to it, and Hex finishes it and starts it anew,
// so one object can hash several streams in turn.
struct Sha256::Context {
  EVP_MD_CTX* md = nullptr;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  context_->md = EVP_MD_CTX_new();
  if (context_->md == nullptr || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_->md); }

void Sha256::Update(std::string_view bytes) {
  if (!bytes.empty() && EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1)
    throw std::runtime_error("SHA-256 failed");
}

std::string Sha256::Hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A finished context takes no more updates, so it is initialised again at once.
  if (EVP_DigestFinal_ex(context_->md, digest, &size) != 1 ||
      EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first, so byte 10 gives "0a" and keeps its leading zero.
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 sha;
  sha.Update(bytes);
  return sha.Hex();
}
