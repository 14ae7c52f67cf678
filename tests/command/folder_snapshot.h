// What a class set's tests compare two folders by: everything below a
// folder, by its name relative to the folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "output/temp_files.h"

/// Every entry below folder: its contents for a file, "<folder>" or
/// "<link>", so that two states of a folder compare whole (a folder left
/// empty or made in excess is seen too).
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_symlink()) {
      entries[name] = "<link>";
    } else if (entry.is_directory()) {
      entries[name] = "<folder>";
    } else {
      entries[name] = ReadFile(entry.path().string());
    }
  }
  return entries;
}

/// Every regular file below folder: its contents by name.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).generic_string()] =
          ReadFile(entry.path().string());
  }
  return files;
}
