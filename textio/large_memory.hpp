// Memory for what grows with a class: the student numbers kept for
// the shared-number check and the tables that find the shared ones. Fresh
// memory is mapped in on first touch, one 4 KiB page at a time, and on a
// class of 100,000s of records those page faults cost more than the use of
// the memory; where the system backs memory with huge pages (Linux's
// transparent huge pages), a large size is taken in whole ones, a fault
// each. Elsewhere, and for a small size, it is the heap's.
#pragma once

#include <cstddef>
#include <new>

namespace textio {

// From this size on, memory is taken in whole huge pages where the system
// has them: below it, the page faults saved are fewer than the bytes a huge
// page would zero for nothing.
inline constexpr std::size_t large_memory_from = std::size_t{512} << 10;
// The size of a transparent huge page on x86-64, and on ARM64 with 4 KiB
// pages: what large memory is best taken in multiples of.
inline constexpr std::size_t huge_page_size = std::size_t{2} << 20;

// What fresh memory holds: zeroes, or whatever the heap had there (memory
// that is written before it is read need not be zeroed first).
enum class Contents { zeroes, any };

class LargeMemory {
 public:
  LargeMemory() = default;
  // At least `bytes` bytes (not 0), aligned as the heap aligns; throws
  // std::bad_alloc when the system has none.
  explicit LargeMemory(std::size_t bytes, Contents contents = Contents::zeroes);
  LargeMemory(const LargeMemory& other);  // a copy of its bytes
  LargeMemory& operator=(const LargeMemory& other);
  LargeMemory(LargeMemory&& other) noexcept;
  LargeMemory& operator=(LargeMemory&& other) noexcept;
  ~LargeMemory();

  std::byte* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  std::byte* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// The system's side, one file per kind of system (large_memory_linux.cpp,
// large_memory_heap.cpp): memory of at least `bytes` (not 0), aligned as
// the heap aligns, nullptr when there is none; and giving it back, with
// the size it was taken for.
std::byte* take_memory(std::size_t bytes, Contents contents);
void give_back_memory(std::byte* memory, std::size_t bytes);
// The heap's memory, as both take it (given back with std::free).
std::byte* take_heap_memory(std::size_t bytes, Contents contents);

// Large memory for a container of the standard library that grows with a
// class.
template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  explicit LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    std::byte* const memory = take_memory(count * sizeof(T), Contents::any);
    if (memory == nullptr) throw std::bad_alloc();
    return reinterpret_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t count) {
    give_back_memory(reinterpret_cast<std::byte*>(memory), count * sizeof(T));
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace textio
