#include <dirent.h>
#include <sys/stat.h>

#include "platform/file_search.hpp"
#include "textio/directory_stream_posix.hpp"
#include "textio/file_system.hpp"

namespace platform {

namespace {

// Only regular files are normal files here: a directory has the directory
// attribute, and a FIFO, socket or device counts as a system file, so that a
// course file is never one of them. The type the directory entry tells
// spares a stat of each; a link, or an entry of a file system that does not
// tell, is looked at through stat, which follows the link.
int attributes_of(const std::string& path, const dirent& entry) {
  int attributes = entry.d_name[0] == '.' ? hidden : 0;
  switch (entry.d_type) {
    case DT_REG: return attributes;
    case DT_DIR: return attributes | directory;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return attributes | system;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return attributes | system;  // a dangling link
  if (S_ISDIR(info.st_mode)) return attributes | directory;
  if (!S_ISREG(info.st_mode)) return attributes | system;
  return attributes;
}

}  // namespace

std::vector<DirectoryEntry> matching_entries(std::string_view pattern) {
  std::string full(pattern);
  if (full.ends_with('/')) full += "*.*";
  const std::string directory(textio::os::folder_part(full));
  const std::string last = full.substr(directory.size());

  std::vector<DirectoryEntry> entries;
  const std::string resolved = directory.empty() ? std::string() : textio::os::resolve_name(directory);
  const textio::os::DirectoryStream dir(resolved.empty() ? std::string(".") : resolved);
  if (dir.stream == nullptr) return entries;
  while (const dirent* entry = ::readdir(dir.stream)) {
    const std::string name(entry->d_name);
    if (!wildcard_match(last, name)) continue;
    entries.push_back({name, attributes_of(resolved + name, *entry)});
  }
  return entries;
}

}  // namespace platform
