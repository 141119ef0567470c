#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "textio/large_memory.hpp"

namespace textio {

namespace {

// With huge pages of another size, the advice is kept or ignored: no harm
// either way.
std::size_t whole_huge_pages(std::size_t bytes) {
  return (bytes + huge_page_size - 1) / huge_page_size * huge_page_size;
}

bool from_the_heap(std::size_t bytes) { return bytes < large_memory_from || bytes > SIZE_MAX / 2; }

}  // namespace

// A large size is mapped with a huge page's room to spare, cut to whole huge
// pages on their bounds (a huge page backs only an aligned 2 MiB) and
// advised as memory for them, zeroed as all fresh memory is; a small one is
// the heap's.
std::byte* take_memory(std::size_t bytes, Contents contents) {
  if (from_the_heap(bytes)) return take_heap_memory(bytes, contents);
  const std::size_t taken = whole_huge_pages(bytes);
  void* const mapped =
      mmap(nullptr, taken + huge_page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = whole_huge_pages(start);
  if (aligned != start) munmap(mapped, aligned - start);
  if (const std::size_t after = start + huge_page_size - aligned; after != 0) {
    munmap(reinterpret_cast<void*>(aligned + taken), after);
  }
  // Only advice: without it (a kernel without huge pages) the memory is as
  // good, a fault a page.
  madvise(reinterpret_cast<void*>(aligned), taken, MADV_HUGEPAGE);
  return reinterpret_cast<std::byte*>(aligned);
}

void give_back_memory(std::byte* memory, std::size_t bytes) {
  if (from_the_heap(bytes)) {
    std::free(memory);
  } else {
    munmap(memory, whole_huge_pages(bytes));
  }
}

}  // namespace textio
