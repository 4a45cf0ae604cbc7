set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# The x87's excess precision changes comparisons and roundings. Windows aligns a 32-bit stack to 4 bytes only, and
# the host's compiler may do no better, so functions that keep SSE values on the stack align it themselves.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
