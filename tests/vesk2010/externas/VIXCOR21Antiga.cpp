// A transmission library of another generation: loads, but has no
// EnviarDeclaracaoEx.
extern "C" __attribute__((visibility("default"))) int EnviarDeclaracao() { return 0; }
