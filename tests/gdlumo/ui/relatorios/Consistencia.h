#pragma once
#include <filesystem>

namespace gdlumo_test {

// The whole consistency run over the stored declaration of base year 2009,
// the responsible person included; answers the run's bits.
int ExecutaConsistencia(const std::filesystem::path& pastaBanco);

} // namespace gdlumo_test
