// The three seeds of a student's exercise, derived from the teacher's secret
// and the student's id with a keyed hash, so that the teacher can make any
// student's exercise again and a student cannot work out another's.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

/// The secret of a secret file, which is read as text: a leading UTF-8
/// byte-order mark and the line ends (LF, CR LF or CR) at the end of the file
/// are not part of the secret, so that a file written by any editor gives the
/// seeds that --secret gives for the same text. Turns the file's text into
/// the secret and returns empty, or returns why the file holds no usable
/// secret: a line end inside it (the secret is one line), or a blank or tab
/// at its start or end (never taken silently as part of it; a secret that
/// really has one is given with --secret or KESTRA_SECRET).
std::string SecretOfFileText(std::string& text);

/// HMAC-SHA256 with the secret as key and the id's bytes as message; the
/// first twelve bytes of the digest, read as three big-endian 32-bit numbers,
/// each taken modulo 30000, are the seeds s1, s2, s3 (each 0..29999, the
/// range of the seed setting). The rule is fixed: the same secret and id give
/// the same seeds with every version and on every machine. Test vector:
/// secret "geheim 2026" (given so, or as the line of a secret file, see
/// SecretOfFileText), id "001": digest 5cfdb480 070507ef a820ddcc ..., seeds
/// 10688, 20223, 6220.
std::array<int, 3> DeriveStudentSeeds(std::string_view secret, std::string_view id);

/// DeriveStudentSeeds for many ids of one secret: the keyed hash is set up
/// once (finding the algorithm and keying it take longer than hashing an id),
/// and each id's hash starts from a copy of it. Not for several threads at
/// once.
class StudentSeedKey {
 public:
  explicit StudentSeedKey(std::string_view secret);
  ~StudentSeedKey();
  StudentSeedKey(const StudentSeedKey&) = delete;
  StudentSeedKey& operator=(const StudentSeedKey&) = delete;

  /// The seeds of id, as DeriveStudentSeeds(secret, id) gives them.
  std::array<int, 3> Seeds(std::string_view id) const;

 private:
  struct Keyed;
  Keyed* keyed_;
};

#ifdef __EMSCRIPTEN__
/// The maker page's build has no OpenSSL: the page computes the same
/// HMAC-SHA256 with the browser's Web Crypto for every id and gives the
/// seeds here (id -> seeds) before the run; DeriveStudentSeeds then returns
/// them, and throws for an id the page gave none for.
void GiveStudentSeeds(std::map<std::string, std::array<int, 3>, std::less<>> seeds);
#endif
