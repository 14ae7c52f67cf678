// SHA-256 of a stream of bytes, fed piece by piece (OpenSSL's EVP digest), as
// lower-case hexadecimal: the fingerprint of everything one item of the
// byte-identity corpus produced.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  /// The digest of everything fed so far, in 64 hexadecimal digits; the
  /// digest starts again empty afterwards.
  std::string Hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

/// The SHA-256 of bytes, in 64 hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
