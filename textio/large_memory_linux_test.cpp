#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "textio/large_memory.hpp"

namespace textio {
namespace {

// The kernel's mode of transparent huge pages: "always", "madvise" or
// "never" (the one in brackets).
std::string huge_page_mode() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t open = text.find('[');
  const std::size_t close = text.find(']', open);
  return open == std::string::npos || close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

// The THPeligible line of the mapping that holds `address`, from
// /proc/self/smaps; -1 when there is none.
int huge_page_eligible(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.starts_with("THPeligible:")) {
      return std::stoi(line.substr(line.find(':') + 1));
    }
  }
  return -1;
}

// Large memory starts on a huge page's bounds and is advised for huge
// pages, so that the kernel backs it with them in its "madvise" mode as in
// "always"; small memory is the heap's.
TEST(LargeMemoryOnLinux, LargeSizesAreAlignedAndAdvisedForHugePages) {
  const std::string mode = huge_page_mode();
  if (mode.empty() || mode == "never") {
    GTEST_SKIP() << "this kernel gives no transparent huge pages: " << mode;
  }
  const LargeMemory large(3 << 20);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % (2 << 20), 0u);
  EXPECT_EQ(huge_page_eligible(large.data()), 1);
  const LargeMemory small(large_memory_from / 2);
  if (mode == "madvise") {
    EXPECT_EQ(huge_page_eligible(small.data()), 0);
  }
}

}  // namespace
}  // namespace textio
