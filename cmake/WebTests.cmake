# The runtime's and the game logic's unit tests, built for WebAssembly and run under node. The
# tests that start the desktop program or read its C library's heap figures stay native.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
find_program(PURRWICK_NODE node REQUIRED)
set(web_test_excluded PlayEndToEndTest.cpp Process.cpp MemoryTest.cpp)
foreach(leaf runtime game)
  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${leaf}/*.cpp)
  foreach(x ${web_test_excluded})
    list(FILTER tsrcs EXCLUDE REGEX "/${x}$")
  endforeach()
  add_executable(web_test_${leaf} ${tsrcs} ${CMAKE_SOURCE_DIR}/tests/main.cpp)
  target_include_directories(web_test_${leaf} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(web_test_${leaf} PRIVATE ${PURRWICK_WARNINGS})
  target_compile_definitions(web_test_${leaf} PRIVATE PURRWICK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(web_test_${leaf} PRIVATE purrwick_game gtest gmock)
  # Node, with the memory the tests need and the host's temporary folder for the ones that write.
  target_link_options(web_test_${leaf} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
  # Node 20's own fetch confuses this emscripten's loader.
  add_test(NAME web_${leaf} COMMAND ${PURRWICK_NODE} --no-experimental-fetch $<TARGET_FILE:web_test_${leaf}>)
endforeach()
