// A byte-identity manifest: a text file of lines "HASH  NAME" (as sha256sum
// writes them), one per item of a corpus in the corpus's order, after
// comment lines that start with '#'. Reading, writing, and the comparison of
// a fresh run with the recorded lines.
#pragma once

#include <string>
#include <vector>

#include "identity/identity_item.h"

struct ManifestLine {
  std::string name;
  std::string hash;
};

/// The lines of the manifest file; false with a reason when it cannot be
/// read or a line is malformed.
bool ReadManifest(const std::string& path, std::vector<ManifestLine>& lines, std::string& error);

/// The text of a manifest: the comment lines (each given without its '# '),
/// then one line per item.
std::string ManifestText(const std::vector<std::string>& comments,
                         const std::vector<IdentityItem>& items);

/// One way a fresh run differs from the manifest.
struct ManifestDifference {
  enum class Kind { kDiffers, kMissing, kNew };
  Kind kind;
  std::string name;
  std::string recorded;  ///< the manifest's hash (empty for a new item)
  std::string produced;  ///< the fresh run's hash (empty for a missing item)
};

/// Every item whose hash differs from its line, every line no item
/// produced (missing) and every item without a line (new), in the order of
/// the items, the missing ones last.
std::vector<ManifestDifference> CompareManifest(const std::vector<ManifestLine>& recorded,
                                                const std::vector<IdentityItem>& items);
