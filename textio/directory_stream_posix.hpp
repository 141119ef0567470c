// A directory's entries being read, closed on every way out. POSIX builds
// only.
#pragma once

#include <dirent.h>

#include <string>

namespace textio::os {

struct DirectoryStream {
  DIR* stream;  // nullptr when the directory could not be opened
  explicit DirectoryStream(const std::string& path) : stream(::opendir(path.c_str())) {}
  ~DirectoryStream() {
    if (stream != nullptr) ::closedir(stream);
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
};

}  // namespace textio::os
