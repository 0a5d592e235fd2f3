// A library under the signature library's name without the export the
// program calls.

extern "C" __attribute__((visibility("default"))) int Versao() { return 1; }
