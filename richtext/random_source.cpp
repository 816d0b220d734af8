/*
 * Keeps one generator state per thread, starting at 1 and changed through the returned reference.
 */
#include "richtext/random_source.h"

namespace richtext {

std::uint32_t& CrtRandomSequence::ThreadState() {
    thread_local std::uint32_t state = 1;
    return state;
}

}  // namespace richtext
