# Environment shared by ./run and ./test (sourced, not run).
# Extended by the layers that need process-wide settings.
:
