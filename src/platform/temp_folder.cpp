/*
 * Builds a name template and lets mkdtemp make the folder, filling in the X's within tried itself.
 */
#include "platform/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>

std::filesystem::path MakeTempFolder(const std::string& prefix, std::string& tried) {
  const char* tmp = std::getenv("TMPDIR");
  tried = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  if (mkdtemp(tried.data()) == nullptr) return {};
  return tried;
}
