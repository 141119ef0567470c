// The file work of converting a session, with nothing converted:
//   session_floor FOLDER SIZES
// For each line "NAME DAT TXT ANS" of SIZES (the sizes of NAME's outputs,
// as a conversion wrote them), does to FOLDER/NAME.GBK and its outputs what
// gbkconvert --all does to them, call for call: opens, locks and looks at
// the course file and reads its first block; opens, locks and looks at each
// output, emptying one that holds something; reads the course file to its
// end in the conversion's blocks and closes it; writes each output whole in
// such blocks and closes it. What gbkconvert --all takes beyond this is the conversion
// itself: the benchmark's session shows both. Exit code 1 when a call
// fails, 2 on bad arguments.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t block_size = 256 * 1024;  // the conversion's read and write blocks
constexpr std::size_t first_block = 4096;       // the course file's check reads as much
char block[block_size];                         // read into and written from

struct Descriptor {
  int fd;
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

bool fail(const char* what, const char* name) {
  std::fprintf(stderr, "session_floor: %s %s: %s\n", what, name, std::strerror(errno));
  return false;
}

constexpr int open_flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

// Opens, locks and looks at an output; empties it if it holds something.
// (The conversion also looks at the name of an output that its folder
// listing found; the benchmark removes the outputs before each run.)
bool open_output(const char* name, Descriptor& out) {
  struct stat status {};
  out.fd = open(name, O_WRONLY | O_CREAT | open_flags, 0666);
  if (out.fd < 0 || flock(out.fd, LOCK_EX | LOCK_NB) != 0 || fstat(out.fd, &status) != 0) return fail("open", name);
  if (status.st_size != 0 && ftruncate(out.fd, 0) != 0) return fail("empty", name);
  return true;
}

bool write_output(Descriptor& out, long long size, const char* name) {
  while (size > 0) {
    const auto piece = static_cast<std::size_t>(size < static_cast<long long>(block_size) ? size : block_size);
    if (write(out.fd, block, piece) != static_cast<ssize_t>(piece)) return fail("write", name);
    size -= static_cast<long long>(piece);
  }
  return true;
}

bool convert_nothing(const char* folder, const char* base, const long long (&sizes)[3]) {
  static const char* const endings[3] = {".dat", ".txt", ".ans"};
  char name[4096];
  std::snprintf(name, sizeof name, "%s/%s.GBK", folder, base);
  Descriptor course(open(name, O_RDONLY | open_flags));
  struct stat status {};
  if (course.fd < 0 || flock(course.fd, LOCK_EX | LOCK_NB) != 0 || fstat(course.fd, &status) != 0 ||
      pread(course.fd, block, first_block, 0) < 0) {
    return fail("open", name);
  }
  Descriptor outputs[3] = {Descriptor(-1), Descriptor(-1), Descriptor(-1)};
  char output_names[3][4096];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(output_names[i], sizeof output_names[i], "%s/%s%s", folder, base, endings[i]);
    if (!open_output(output_names[i], outputs[i])) return false;
  }
  ssize_t got;
  while ((got = read(course.fd, block, block_size)) > 0) {
  }
  if (got < 0) return fail("read", name);
  close(course.fd);
  course.fd = -1;
  for (int i = 0; i < 3; ++i) {
    if (!write_output(outputs[i], sizes[i], output_names[i])) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: session_floor FOLDER SIZES\n", stderr);
    return 2;
  }
  std::FILE* sizes_file = std::fopen(argv[2], "r");
  if (sizes_file == nullptr) {
    fail("open", argv[2]);
    return 2;
  }
  char base[1024];
  long long sizes[3];
  bool done = true;
  while (done && std::fscanf(sizes_file, "%1023s %lld %lld %lld", base, &sizes[0], &sizes[1], &sizes[2]) == 4) {
    done = convert_nothing(argv[1], base, sizes);
  }
  std::fclose(sizes_file);
  return done ? 0 : 1;
}
