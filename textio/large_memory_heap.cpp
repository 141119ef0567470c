#include <cstdlib>

#include "textio/large_memory.hpp"

namespace textio {

// A system without transparent huge pages: the heap's memory (a large size
// comes fresh from the system, already zero: calloc does not zero it again).
std::byte* take_memory(std::size_t bytes, Contents contents) { return take_heap_memory(bytes, contents); }

void give_back_memory(std::byte* memory, std::size_t) { std::free(memory); }

}  // namespace textio
