/*
 * Stores an engine failure's details and recognises exhausted memory by GDS code alone.
 */
#include "platform/firebird/FbError.h"

namespace platform::fb {

namespace {
constexpr std::intptr_t kVirtualMemoryExhausted = 335544430;  // isc_virmemexh
} // namespace

// The base class is initialised first and copies text, so text_ may then move from it.
Error::Error(std::string text, long sqlCode, std::intptr_t gdsCode, FileRefusal refusal)
    : std::runtime_error(text), sqlCode_(sqlCode), gdsCode_(gdsCode), text_(std::move(text)), refusal_(refusal) {}

bool Error::outOfMemory() const { return gdsCode_ == kVirtualMemoryExhausted; }

} // namespace platform::fb
