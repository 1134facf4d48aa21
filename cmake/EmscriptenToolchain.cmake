# The browser build: Debian's emscripten, configured without emcmake (whose node option this
# node refuses). Use with -DCMAKE_TOOLCHAIN_FILE=cmake/EmscriptenToolchain.cmake.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten CACHE PATH "Emscripten's root")
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

# The linker runs emscripten's JavaScript tools, which find their node modules (acorn and the
# like) only through NODE_PATH; try-compile links at configure time, the build at build time.
set(PURRWICK_NODE_PATH /usr/share/nodejs CACHE PATH "Where the node modules of emscripten's tools live")
set(ENV{NODE_PATH} ${PURRWICK_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${PURRWICK_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${PURRWICK_NODE_PATH})

# WebAssembly's own exceptions (the game throws on programming errors and catches in places);
# RTTI stays on (dynamic_pointer_cast in the display list). No threads: pages without
# cross-origin isolation have none, so the compositor takes its single-thread path.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -frtti")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
