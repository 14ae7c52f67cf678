#include "command/class_set_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// The maker page's in-memory file system has no renameat2: the plain
// renames below, the fallback for such file systems, take over.
namespace {
constexpr unsigned RENAME_NOREPLACE = 1;
constexpr unsigned RENAME_EXCHANGE = 2;
int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
}  // namespace
#endif

namespace {

// The headers of index.csv and the number of fields of their rows: this
// version's (with the names of a roster that gives them, or without), and
// that of class sets made before the column significant.
struct IndexHeader {
  std::string_view text;
  size_t fields;
};
constexpr IndexHeader kIndexHeaders[] = {
    {"id,seed1,seed2,seed3,files,significant,name\r\n", 7},
    {"id,seed1,seed2,seed3,files,significant\r\n", 6},
    {"id,seed1,seed2,seed3,files\r\n", 5},
};
// index.csv of the largest class set is a few MB; a larger file is no index.
constexpr off_t kLargestIndex = off_t{64} << 20;
constexpr char kStagingMark[] = ".kestra-new-";
constexpr size_t kSuffixLength = 6;

std::string Reason() { return std::strerror(errno); }

// The names in a folder, without "." and "..". False when it cannot be read.
bool ListFolder(int fd, std::vector<std::string>& names) {
  const int copy = dup(fd);
  if (copy < 0) return false;
  DIR* dir = fdopendir(copy);
  if (dir == nullptr) {
    close(copy);
    return false;
  }
  rewinddir(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return true;
}

bool IsKind(int fd, const std::string& name, mode_t kind) {
  struct stat info {};
  return fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         (info.st_mode & S_IFMT) == kind;
}

// The rows of index.csv (after its header): id and files, fields quoted as
// CsvText (documents/csv_data.h) quotes them. False when the text is not such a table.
bool ParseIndex(const std::string& text, std::map<std::string, std::string>& rows) {
  const IndexHeader* header = nullptr;
  for (const IndexHeader& known : kIndexHeaders) {
    if (text.rfind(known.text, 0) == 0) header = &known;
  }
  if (header == nullptr) return false;
  size_t at = header->text.size();
  while (at < text.size()) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (;;) {
      if (at >= text.size()) return false;
      const char c = text[at];
      if (quoted) {
        if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
          fields.back() += '"';
          at += 2;
        } else if (c == '"') {
          quoted = false;
          ++at;
        } else {
          fields.back() += c;
          ++at;
        }
      } else if (c == '"') {
        quoted = true;
        ++at;
      } else if (c == ',') {
        fields.emplace_back();
        ++at;
      } else if (text.compare(at, 2, "\r\n") == 0) {
        at += 2;
        break;
      } else {
        fields.back() += c;
        ++at;
      }
    }
    if (fields.size() != header->fields || !rows.emplace(fields[0], fields[4]).second) return false;
  }
  return true;
}

// True when path is one of the space-separated files of a row.
bool Lists(const std::string& files, const std::string& path) {
  return (" " + files + " ").find(" " + path + " ") != std::string::npos;
}

// An earlier writer's temporary file of a listed file: .NAME.kestra-part.
bool IsLeftOver(const std::string& files, const std::string& prefix, const std::string& name) {
  constexpr std::string_view kPart = ".kestra-part";
  if (name.size() <= kPart.size() + 1 || name[0] != '.' ||
      name.compare(name.size() - kPart.size(), kPart.size(), kPart) != 0)
    return false;
  return Lists(files, prefix + name.substr(1, name.size() - kPart.size() - 1));
}

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string suffix;
  for (size_t k = 0; k < kSuffixLength; ++k) suffix += kLetters[device() % 36];
  return suffix;
}

}  // namespace

std::string_view IndexHeaderLine(bool with_names) {
  return kIndexHeaders[with_names ? 0 : 1].text;
}

std::string WhyNotAClassSet(int folder_fd, const std::vector<std::string>& class_files) {
  const int index = openat(folder_fd, "index.csv", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (index < 0) return "it has no index.csv";
  struct stat info {};
  std::string text;
  if (fstat(index, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestIndex) {
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(index, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  close(index);
  std::map<std::string, std::string> rows;
  if (!ParseIndex(text, rows)) {
    return "its index.csv is not one that Kestra wrote";
  }
  std::vector<std::string> names;
  if (!ListFolder(folder_fd, names)) return "it cannot be read: " + Reason();
  const auto single = rows.find("");
  for (const std::string& name : names) {
    const bool file = IsKind(folder_fd, name, S_IFREG);
    if (name == "index.csv") continue;
    if (file && std::find(class_files.begin(), class_files.end(), name) != class_files.end())
      continue;
    if (file && single != rows.end() &&
        (Lists(single->second, name) || IsLeftOver(single->second, "", name)))
      continue;
    const auto row = rows.find(name);
    if (row == rows.end() || name.empty() || !IsKind(folder_fd, name, S_IFDIR)) {
      return "it holds " + name + ", which its index.csv does not list";
    }
    const int sub =
        openat(folder_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::string> inside;
    const bool listed = sub >= 0 && ListFolder(sub, inside);
    if (!listed) {
      if (sub >= 0) close(sub);
      return "its folder " + name + " cannot be read";
    }
    for (const std::string& entry : inside) {
      if (!IsKind(sub, entry, S_IFREG) ||
          !(Lists(row->second, name + "/" + entry) || IsLeftOver(row->second, name + "/", entry))) {
        close(sub);
        return "it holds " + name + "/" + entry + ", which its index.csv does not list";
      }
    }
    close(sub);
  }
  return {};
}

ClassSetFolder::~ClassSetFolder() {
  if (!committed_) RemoveStaging();
  for (auto& [name, fd] : folders_) close(fd);
  folders_.clear();
  if (staging_fd_ >= 0) close(staging_fd_);
  if (lock_fd_ >= 0) {
    // Removed while it is still held, so that no other run takes a lock on
    // a file that is about to go (a run that opened it before checks that
    // the file it locked is still the one of that name).
    unlinkat(parent_fd_, lock_name_.c_str(), 0);
    close(lock_fd_);
  }
  if (parent_fd_ >= 0) close(parent_fd_);
  if (!committed_) {
    for (auto it = made_parents_.rbegin(); it != made_parents_.rend(); ++it) {
      std::error_code ignored;
      fs::remove(*it, ignored);  // only while empty
    }
  }
}

void ClassSetFolder::RemoveStaging() {
  if (staging_name_.empty()) return;
  for (auto& [name, fd] : folders_) close(fd);
  folders_.clear();
  if (staging_fd_ >= 0) close(staging_fd_);
  staging_fd_ = -1;
  std::error_code ignored;
  fs::remove_all(parent_ / staging_name_, ignored);
  staging_name_.clear();
}

ErrorCode ClassSetFolder::Take(const fs::path& out, bool force,
                               const std::vector<std::string>& class_files, std::string& error) {
  out_ = out;
  const std::string shown = out.string();
  std::error_code ec;
  fs::path full = fs::absolute(out, ec).lexically_normal();
  while (full.has_relative_path() && full.filename().empty()) full = full.parent_path();
  if (ec || !full.has_relative_path()) {
    error = shown + ": give a folder below the root";
    return ErrorCode::kBadSetting;
  }
  name_ = full.filename().string();
  parent_ = full.parent_path();

  // The folders above --out are made when missing (and removed again when
  // the run fails).
  std::vector<fs::path> missing;
  for (fs::path p = parent_; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
       p = p.parent_path()) {
    missing.insert(missing.begin(), p);
    if (p == p.parent_path()) break;
  }
  for (const fs::path& p : missing) {
    if (mkdir(p.c_str(), 0777) == 0) {
      made_parents_.push_back(p);
    } else if (errno != EEXIST) {
      error = "cannot create the folder " + p.string() + ": " + Reason();
      return errno == ENOTDIR ? ErrorCode::kBadSetting : ErrorCode::kFailed;
    }
  }
  parent_fd_ = open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd_ < 0) {
    error = "cannot use the folder " + parent_.string() + ": " + Reason();
    return errno == ENOTDIR ? ErrorCode::kBadSetting : ErrorCode::kFailed;
  }

  // The lock: a file beside --out, held with flock while the run lasts. The
  // system lets go of it when a run ends in any way, so a crash leaves no
  // lock held, only the file, which the next run takes.
  lock_name_ = "." + name_ + ".kestra-lock";
  for (;;) {
    const int fd =
        openat(parent_fd_, lock_name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = "cannot create the lock " + (parent_ / lock_name_).string() + ": " + Reason();
      return ErrorCode::kFailed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      error = held ? "another kestra make is writing " + shown + " (it holds " +
                         (parent_ / lock_name_).string() + "); try again when it has finished"
                   : "cannot lock " + (parent_ / lock_name_).string() + ": " + Reason();
      close(fd);
      return held ? ErrorCode::kBadSetting : ErrorCode::kFailed;
    }
    struct stat held {
    }, named{};
    if (fstat(fd, &held) == 0 &&
        fstatat(parent_fd_, lock_name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      lock_fd_ = fd;
      break;
    }
    close(fd);  // the file was removed by the run that held it: again
  }

  // What --out is now.
  struct stat info {};
  if (fstatat(parent_fd_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      error = shown + " is a symbolic link; give the folder itself";
      return ErrorCode::kBadSetting;
    }
    if (!S_ISDIR(info.st_mode)) {
      error = shown + " exists and is not a folder";
      return ErrorCode::kBadSetting;
    }
    const int fd =
        openat(parent_fd_, name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::string> names;
    if (fd < 0 || !ListFolder(fd, names)) {
      error = "cannot read the folder " + shown + ": " + Reason();
      if (fd >= 0) close(fd);
      return ErrorCode::kBadSetting;
    }
    std::string why = names.empty() ? std::string() : WhyNotAClassSet(fd, class_files);
    close(fd);
    if (!names.empty() && !why.empty()) {
      error = shown + " is not empty and not a class set that Kestra made (" + why +
              "); choose another folder";
      return ErrorCode::kBadSetting;
    }
    if (!names.empty() && !force) {
      error = shown + " holds a class set; give --force to replace it";
      return ErrorCode::kBadSetting;
    }
    out_exists_ = true;
    out_mode_ = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    error = "cannot use " + shown + ": " + Reason();
    return ErrorCode::kBadSetting;
  }

  // Staging folders of runs that were killed outright: no run holds them
  // while this one holds the lock.
  std::vector<std::string> beside;
  const std::string stale = "." + name_ + kStagingMark;
  if (ListFolder(parent_fd_, beside)) {
    for (const std::string& entry : beside) {
      if (entry.size() == stale.size() + kSuffixLength && entry.rfind(stale, 0) == 0 &&
          IsKind(parent_fd_, entry, S_IFDIR)) {
        std::error_code ignored;
        fs::remove_all(parent_ / entry, ignored);
      }
    }
  }

  // The staging folder: a new name, made here and now or not at all.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stale + RandomSuffix();
    if (mkdirat(parent_fd_, candidate.c_str(), 0777) == 0) {
      staging_name_ = candidate;
      break;
    }
    if (errno != EEXIST) {
      error = "cannot create a folder in " + parent_.string() + ": " + Reason();
      return ErrorCode::kFailed;
    }
  }
  if (staging_name_.empty()) {
    error = "cannot create a new folder in " + parent_.string();
    return ErrorCode::kFailed;
  }
  staging_fd_ =
      openat(parent_fd_, staging_name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (staging_fd_ < 0) {
    error = "cannot open the folder " + (parent_ / staging_name_).string() + ": " + Reason();
    return ErrorCode::kFailed;
  }
  // The folder that takes the place of --out keeps its permissions.
  if (out_exists_) fchmod(staging_fd_, out_mode_);
  return ErrorCode::kNone;
}

int ClassSetFolder::FolderFd(const std::string& folder, std::string& error) {
  if (folder.empty()) return staging_fd_;
  if (auto it = folders_.find(folder); it != folders_.end()) return it->second;
  // One student's folder is open at a time: a class set has more students
  // than a process may have open files.
  for (auto& [name, fd] : folders_) close(fd);
  folders_.clear();
  const int fd = CreateFolder(folder, error);
  if (fd < 0) return -1;
  folders_[folder] = fd;
  return fd;
}

int ClassSetFolder::CreateFolder(const std::string& folder, std::string& error) const {
  return MakeFolder(folder, error) ? OpenFolder(folder, error) : -1;
}

bool ClassSetFolder::MakeFolder(const std::string& folder, std::string& error) const {
  const std::string shown = (out_ / folder).string();
  if (folder.find('/') != std::string::npos || folder == "." || folder == "..") {
    error = "cannot create the folder " + shown + ": not a plain name";
    return false;
  }
  if (mkdirat(staging_fd_, folder.c_str(), 0777) != 0) {
    error = "cannot create the folder " + shown + ": " + Reason();
    return false;
  }
  return true;
}

int ClassSetFolder::OpenFolder(const std::string& folder, std::string& error) const {
  const int fd =
      openat(staging_fd_, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) error = "cannot open the folder " + (out_ / folder).string() + ": " + Reason();
  return fd;
}

void ClassSetFolder::RemoveFolder(const std::string& folder) const {
  unlinkat(staging_fd_, folder.c_str(), AT_REMOVEDIR);
}

int ClassSetFolder::CreateFile(const std::string& folder, const std::string& name,
                               std::string& error) {
  const int dir = FolderFd(folder, error);
  if (dir < 0) return -1;
  return CreateFileIn(dir, folder, name, error);
}

int ClassSetFolder::CreateFileIn(int dir, const std::string& folder, const std::string& name,
                                 std::string& error) const {
  const int fd =
      openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) error = "cannot write " + (out_ / folder / name).string() + ": " + Reason();
  return fd;
}

ErrorCode ClassSetFolder::Commit(std::string& error) {
  for (auto& [name, fd] : folders_) close(fd);
  folders_.clear();
  close(staging_fd_);
  staging_fd_ = -1;
  const char* staging = staging_name_.c_str();
  const char* name = name_.c_str();
  if (!out_exists_) {
    int done = renameat2(parent_fd_, staging, parent_fd_, name, RENAME_NOREPLACE);
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
      done = faccessat(parent_fd_, name, F_OK, AT_SYMLINK_NOFOLLOW) == 0
                 ? (errno = EEXIST, -1)
                 : renameat(parent_fd_, staging, parent_fd_, name);
    }
    if (done != 0) {
      error = "cannot put the class set in place as " + out_.string() + ": " + Reason();
      return ErrorCode::kFailed;
    }
    committed_ = true;
    staging_name_.clear();
    return ErrorCode::kNone;
  }
  // The new class set and the one it replaces change places at once; the
  // earlier one, now under the staging folder's name, is removed after.
  if (renameat2(parent_fd_, staging, parent_fd_, name, RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) {
      error = "cannot put the class set in place as " + out_.string() + ": " + Reason();
      return ErrorCode::kFailed;
    }
    // A file system without the exchange: the earlier class set steps aside
    // first, and comes back when the new one cannot take its place.
    const std::string aside = staging_name_ + "-old";
    if (renameat(parent_fd_, name, parent_fd_, aside.c_str()) != 0) {
      error = "cannot move the earlier class set " + out_.string() + " aside: " + Reason();
      return ErrorCode::kFailed;
    }
    if (renameat(parent_fd_, staging, parent_fd_, name) != 0) {
      error = "cannot put the class set in place as " + out_.string() + ": " + Reason();
      renameat(parent_fd_, aside.c_str(), parent_fd_, name);
      return ErrorCode::kFailed;
    }
    staging_name_ = aside;
  }
  committed_ = true;
  std::error_code ec;
  fs::remove_all(parent_ / staging_name_, ec);
  if (ec) {
    error = "the class set is in place in " + out_.string() + ", but the one it replaced (now " +
            (parent_ / staging_name_).string() + ") could not be removed: " + ec.message();
    return ErrorCode::kFailed;
  }
  staging_name_.clear();
  return ErrorCode::kNone;
}
