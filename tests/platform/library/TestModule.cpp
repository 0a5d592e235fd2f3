// A small library that the loader tests load by path.
extern "C" __attribute__((visibility("default"))) int SuiteTestAnswer() { return 42; }
