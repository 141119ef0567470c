#include <gtest/gtest.h>
#include <sys/mman.h>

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

// Whether memory advised for huge pages here is eligible for them: not
// under an emulator that keeps the advice from the kernel (qemu-user).
bool advice_reaches_the_kernel() {
  const std::size_t size = 2 * huge_page_size;
  void* const mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  const std::uintptr_t aligned =
      (reinterpret_cast<std::uintptr_t>(mapped) + huge_page_size - 1) / huge_page_size * huge_page_size;
  madvise(reinterpret_cast<void*>(aligned), huge_page_size, MADV_HUGEPAGE);
  const bool eligible = huge_page_eligible(reinterpret_cast<void*>(aligned)) == 1;
  munmap(mapped, size);
  return eligible;
}

// Large memory starts on a huge page's bounds and is advised for huge
// pages, so that the kernel backs it with them in its "madvise" mode as in
// "always"; small memory is the heap's.
TEST(LargeMemoryOnLinux, LargeSizesAreAlignedAndAdvisedForHugePages) {
  const LargeMemory large(3 << 20);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % huge_page_size, 0u);
  const std::string mode = huge_page_mode();
  if (mode.empty() || mode == "never" || !advice_reaches_the_kernel()) {
    GTEST_SKIP() << "no transparent huge pages to advise here (mode \"" << mode << "\")";
  }
  EXPECT_EQ(huge_page_eligible(large.data()), 1);
  const LargeMemory small(large_memory_from / 2);
  if (mode == "madvise") {
    EXPECT_EQ(huge_page_eligible(small.data()), 0);
  }
}

}  // namespace
}  // namespace textio
