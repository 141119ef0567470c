// The file work of converting a session, with nothing converted:
//   session_floor FOLDER SIZES
// For each line "NAME DAT TXT ANS" of SIZES (the sizes of NAME's outputs,
// as a conversion wrote them), does to FOLDER/NAME.GBK and its outputs what
// gbkconvert --all does to them, through the same file functions: opens and
// locks the course file and reads its first block; opens and locks each
// output, emptying one that holds something; reads the course file to its
// end in the conversion's blocks and closes it; writes each output whole in
// such blocks and closes it. What gbkconvert --all takes beyond this is the
// conversion itself: the benchmark's session shows both. Exit code 1 when a
// call fails, 2 on bad arguments.
#include <cstdio>
#include <string>

#include "textio/file_system.hpp"

namespace {

namespace os = textio::os;

constexpr std::size_t block_size = 256 * 1024;  // the conversion's read and write blocks
constexpr std::size_t first_block = 4096;       // the course file's check reads as much
char block[block_size];                         // read into and written from

bool failed(const os::Failure& failure, const std::string& name) {
  if (failure.error_number == 0) return false;
  std::fprintf(stderr, "session_floor: %s: %s\n", name.c_str(), failure.reason.c_str());
  return true;
}

bool convert_nothing(const std::string& folder, const std::string& base, const long long (&sizes)[3]) {
  static const char* const endings[3] = {".dat", ".txt", ".ans"};
  const std::string course_name = folder + "/" + base + ".GBK";
  os::OpenResult course = os::open_for_input(course_name, os::NameMatch::exact);
  std::size_t got = 0;
  if (failed(course.failure, course_name) ||
      failed(os::read_at(course.file, 0, block, first_block, got), course_name)) {
    return false;
  }
  os::OpenResult outputs[3];
  for (int i = 0; i < 3; ++i) {
    outputs[i] = os::open_for_output(folder + "/" + base + endings[i], os::NameMatch::exact);
    if (failed(outputs[i].failure, outputs[i].path)) return false;
  }
  do {
    if (failed(os::read_some(course.file, block, block_size, got), course_name)) return false;
  } while (got > 0);
  if (failed(os::close_file(course.file), course_name)) return false;
  for (int i = 0; i < 3; ++i) {
    for (long long left = sizes[i]; left > 0;) {
      const std::size_t piece = left < static_cast<long long>(block_size) ? static_cast<std::size_t>(left) : block_size;
      if (failed(os::write_all(outputs[i].file, block, piece), outputs[i].path)) return false;
      left -= static_cast<long long>(piece);
    }
    if (failed(os::close_file(outputs[i].file), outputs[i].path)) return false;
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
    std::fprintf(stderr, "session_floor: cannot read %s\n", argv[2]);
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
