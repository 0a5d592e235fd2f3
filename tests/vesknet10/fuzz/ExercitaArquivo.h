#pragma once
// One archive, any bytes, through every export of the packing library that
// reads an archive. Shared by the fuzz target (built by clang with libFuzzer
// when SUITE_FUZZ is on) and by the test that runs the corpus and every
// input the fuzzing found through the ordinary test build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vesknetfuzz {

// pastaC: the folder drive C: stands for (the drive table already says so).
// Writes the bytes as an archive there and unpacks it with each export into
// folders of its own, every box answered OK a few times and then Cancel.
// Answers what went wrong, empty when nothing did: an export that asked more
// than a few boxes (a question asked again and again), wrote more than the
// bytes could ever hold, gave an answer no export gives, or wrote anywhere
// but its own folder.
std::string Exercita(const std::filesystem::path& pastaC, const std::uint8_t* dados, std::size_t tamanho);

} // namespace vesknetfuzz
