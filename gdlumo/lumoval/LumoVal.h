#pragma once
// The integrity hash of a declaration file. hashFileGenerate reads the file
// at `path` (a zero-terminated text in a buffer of at most 250 bytes) and
// leaves in `out` (34 bytes) 32 upper-case hexadecimal digits and a zero.
// The 32 bytes of the hash slot (offsets size-34 to size-3) do not take part,
// so the value is the same before and after the slot is filled; the file is
// not changed. When the file cannot be read, `out` receives an empty text.

#if defined(__GNUC__)
#define LUMOVAL_EXPORT __attribute__((visibility("default")))
#else
#define LUMOVAL_EXPORT
#endif

extern "C" {
LUMOVAL_EXPORT void hashFileGenerate(const char* path, char* out);
}

namespace gdlumo {
// Sizes the callers' buffers have.
constexpr int kTamanhoCaminhoHash = 250;
constexpr int kTamanhoSaidaHash = 34;
constexpr int kTamanhoHash = 32;
} // namespace gdlumo
