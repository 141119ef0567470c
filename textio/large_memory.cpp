/*
 * Owns one block from take_memory and gives it back with give_back_memory and the size it was
 * taken for.
 */
#include "textio/large_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace textio {

std::byte* take_heap_memory(std::size_t bytes, Contents contents) {
  return static_cast<std::byte*>(contents == Contents::zeroes ? std::calloc(bytes, 1) : std::malloc(bytes));
}

LargeMemory::LargeMemory(std::size_t bytes, Contents contents) : size_(bytes) {
  bytes_ = take_memory(bytes, contents);
  if (bytes_ == nullptr) throw std::bad_alloc();
}

LargeMemory::LargeMemory(const LargeMemory& other) : LargeMemory() {
  // A copy of empty memory stays empty, with no block taken.
  if (other.bytes_ == nullptr) return;
  // Not zeroed: memcpy overwrites every byte.
  LargeMemory copy(other.size_, Contents::any);
  std::memcpy(copy.bytes_, other.bytes_, other.size_);
  *this = std::move(copy);
}

LargeMemory& LargeMemory::operator=(const LargeMemory& other) {
  // The copy is built whole before it replaces this memory, so a std::bad_alloc from it leaves
  // this memory as it was.
  if (this != &other) *this = LargeMemory(other);
  return *this;
}

LargeMemory::LargeMemory(LargeMemory&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LargeMemory& LargeMemory::operator=(LargeMemory&& other) noexcept {
  if (this != &other) {
    if (bytes_ != nullptr) give_back_memory(bytes_, size_);
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

LargeMemory::~LargeMemory() {
  if (bytes_ != nullptr) give_back_memory(bytes_, size_);
}

}  // namespace textio
