// One line of a byte-identity manifest: an item of the corpus (a session, a
// make run, a file a make run wrote), the SHA-256 of everything it produced,
// and how a developer makes it again when it differs.
#pragma once

#include <string>

struct IdentityItem {
  std::string name;    ///< unique in its manifest, without blanks
  std::string hash;    ///< 64 hexadecimal digits
  std::string replay;  ///< what runs the item again (keys, arguments), for a report
};
