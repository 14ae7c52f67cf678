// The folder of a class set on disk. A run takes --out with a lock beside
// it, writes every file into a fresh staging folder of its own beside it
// (made with exclusive access, every file and folder inside created anew and
// never through a symbolic link), and only when all is written puts that
// folder in the place of --out; the class set it replaces is removed after
// that. A run that fails or stops leaves --out as it was and removes what it
// made.
//
// Names beside --out DIR: .DIR.kestra-lock (the lock, removed at the end)
// and .DIR.kestra-new-XXXXXX (the staging folder).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

/// How a folder is recognised as a class set that Kestra made: it holds an
/// index.csv with Kestra's header, and every entry is index.csv, one of
/// class_files (e.g. kestra.sty, quiz.xml), a folder named by an id of
/// index.csv that holds only files its row lists, or (a single exercise) a
/// file that index.csv lists. Symbolic links are never part of one. Returns
/// empty when it is one, else why not.
std::string WhyNotAClassSet(int folder_fd, const std::vector<std::string>& class_files);

/// The header line of the index.csv that this version writes, its CR LF
/// included: with the column name when the roster names its students. The
/// same table tells a class set of Kestra's by its index.csv.
std::string_view IndexHeaderLine(bool with_names);

class ClassSetFolder {
 public:
  ClassSetFolder() = default;
  /// Removes the staging folder, the lock and the parent folders it made,
  /// unless the class set was put in place.
  ~ClassSetFolder();
  ClassSetFolder(const ClassSetFolder&) = delete;
  ClassSetFolder& operator=(const ClassSetFolder&) = delete;

  /// Takes the folder `out` before anything is written: kNone, or
  /// kBadSetting and the reason when it cannot be used (a file, a link, a
  /// folder that is not empty without force, a folder that is not a Kestra
  /// class set with force, another run holds it), or kFailed when the lock
  /// or the staging folder cannot be made.
  ErrorCode Take(const std::filesystem::path& out, bool force,
                 const std::vector<std::string>& class_files, std::string& error);

  /// A new file `name` in the staging folder's sub-folder `folder` ("" the
  /// top; made at its first file): its descriptor, or -1 and the reason.
  int CreateFile(const std::string& folder, const std::string& name, std::string& error);
  /// For the threads that make exercises at once: a new sub-folder `folder`
  /// of the staging folder, its descriptor for CreateFileIn (the caller
  /// closes it), or -1 and the reason.
  int CreateFolder(const std::string& folder, std::string& error) const;
  /// CreateFolder in two steps, for a thread that makes the folders ahead:
  /// the new sub-folder `folder` (true, or false and the reason), then its
  /// descriptor (or -1 and the reason).
  bool MakeFolder(const std::string& folder, std::string& error) const;
  int OpenFolder(const std::string& folder, std::string& error) const;
  /// Removes the sub-folder `folder` while it is empty.
  void RemoveFolder(const std::string& folder) const;
  /// A new file `name` in the sub-folder `folder` that CreateFolder gave as
  /// dir: its descriptor, or -1 and the reason.
  int CreateFileIn(int dir, const std::string& folder, const std::string& name,
                   std::string& error) const;

  /// Puts the staging folder in the place of --out and removes the class set
  /// it replaced: kNone, or kFailed and the reason.
  ErrorCode Commit(std::string& error);

 private:
  int FolderFd(const std::string& folder, std::string& error);
  void RemoveStaging();

  std::filesystem::path out_;     ///< as given, for messages
  std::filesystem::path parent_;  ///< the folder that holds --out
  std::string name_;              ///< --out's own name
  int parent_fd_ = -1;
  int lock_fd_ = -1;
  std::string lock_name_;
  int staging_fd_ = -1;
  std::string staging_name_;
  bool out_exists_ = false;
  mode_t out_mode_ = 0;  ///< the permissions of --out when it exists
  bool committed_ = false;
  std::map<std::string, int> folders_;
  std::vector<std::filesystem::path> made_parents_;  ///< outermost first
};
