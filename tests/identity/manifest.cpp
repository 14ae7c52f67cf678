// Manifest files of the identity harness: reading, writing, comparing; see manifest.h.
#include "identity/manifest.h"

#include <fstream>
#include <map>
#include <set>

// Turns manifest text into name and hash pairs, writes items back out in that form, and compares
// the two by name. Reading appends to the caller's vector without clearing it, and entries before
// a malformed line stay there when it fails. Hashes are compared as plain text, so both sides must
// use the lower-case digits that reading insists on.
bool ReadManifest(const std::string& path, std::vector<ManifestLine>& lines, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t gap = line.find("  ");
    // Both searches must stop at 64, so the line opens with exactly 64 lower-case hex digits and
    // the first double space follows directly. The name after it may hold double spaces of its
    // own.
    const bool hex = gap == 64 && line.find_first_not_of("0123456789abcdef") == 64;
    if (!hex || gap + 2 >= line.size()) {
      error = path + ":" + std::to_string(number) + ": not a line \"HASH  NAME\": " + line;
      return false;
    }
    lines.push_back({line.substr(gap + 2), line.substr(0, gap)});
  }
  return true;
}

std::string ManifestText(const std::vector<std::string>& comments,
                         const std::vector<IdentityItem>& items) {
  std::string text;
  for (const std::string& comment : comments)
    text += comment.empty() ? "#\n" : "# " + comment + "\n";
  for (const IdentityItem& item : items) text += item.hash + "  " + item.name + "\n";
  return text;
}

std::vector<ManifestDifference> CompareManifest(const std::vector<ManifestLine>& recorded,
                                                const std::vector<IdentityItem>& items) {
  std::map<std::string, std::string> wanted;
  // A name recorded twice keeps its last hash here, yet the final loop reports it once per line if
  // no item has it.
  for (const ManifestLine& line : recorded) wanted[line.name] = line.hash;
  std::vector<ManifestDifference> differences;
  std::set<std::string> seen;
  for (const IdentityItem& item : items) {
    seen.insert(item.name);
    const auto it = wanted.find(item.name);
    if (it == wanted.end()) {
      differences.push_back({ManifestDifference::Kind::kNew, item.name, "", item.hash});
    } else if (it->second != item.hash) {
      differences.push_back({ManifestDifference::Kind::kDiffers, item.name, it->second, item.hash});
    }
  }
  for (const ManifestLine& line : recorded) {
    if (seen.count(line.name) == 0)
      differences.push_back({ManifestDifference::Kind::kMissing, line.name, line.hash, ""});
  }
  return differences;
}
