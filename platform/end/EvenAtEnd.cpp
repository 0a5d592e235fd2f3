/*
 * Counts living objects to answer the query.
 */
#include "platform/end/EvenAtEnd.h"

namespace platform {

namespace {
// With two nested, the inner's end leaves 1: still true.
int depth = 0;
} // namespace

EvenAtEnd::EvenAtEnd() { ++depth; }
EvenAtEnd::~EvenAtEnd() { --depth; }
bool askingEvenAtEnd() { return depth > 0; }

} // namespace platform
