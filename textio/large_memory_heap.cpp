#include <cstdlib>

#include "textio/large_memory.hpp"

namespace textio {

// A system without transparent huge pages: the heap's memory, zeroed by
// the allocator (a large size comes fresh from the system, already zero).
std::byte* take_zeroed_memory(std::size_t bytes) { return static_cast<std::byte*>(std::calloc(bytes, 1)); }

void give_back_memory(std::byte* memory, std::size_t) { std::free(memory); }

}  // namespace textio
