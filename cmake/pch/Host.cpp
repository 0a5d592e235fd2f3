// The target of this file only compiles the precompiled headers that the
// suite's other targets reuse (cmake/Suite.cmake, suite_precompiled_headers).
