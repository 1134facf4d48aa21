# The unit tests of the runtime and the game, built for WebAssembly and run under node. A test
# file that starts the desktop program, draws with the desktop renderer or reads the C library's
# heap figures stays native only.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
find_program(PURRWICK_NODE node REQUIRED)
set(native_only "#include \"(render|backend|support)/|PURRWICK_BINARY|mallinfo")
# Cases that pin the desktop's maths library (the last bits of sin and exp).
set(native_cases SoundBankTest.EverySoundKeepsItsExactSamples)
string(REPLACE ";" ":" native_cases "${native_cases}")
foreach(leaf runtime game grooming screens privacy localization art app ads)
  file(GLOB candidates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${leaf}/*.cpp)
  set(tsrcs)
  foreach(f ${candidates})
    file(READ ${f} text)
    if(NOT text MATCHES "${native_only}")
      list(APPEND tsrcs ${f})
    endif()
  endforeach()
  if(NOT tsrcs)
    continue()
  endif()
  add_executable(web_test_${leaf} ${tsrcs} ${CMAKE_SOURCE_DIR}/tests/main.cpp)
  target_include_directories(web_test_${leaf} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(web_test_${leaf} PRIVATE ${PURRWICK_WARNINGS})
  target_compile_definitions(web_test_${leaf} PRIVATE PURRWICK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(web_test_${leaf} PRIVATE purrwick_game gtest gmock)
  # Node, with the memory the tests need and the host's files for the ones that read or write.
  target_link_options(web_test_${leaf} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
  # Node 20's own fetch confuses this emscripten's loader.
  add_test(NAME web_${leaf} COMMAND ${PURRWICK_NODE} --no-experimental-fetch $<TARGET_FILE:web_test_${leaf}>
    --gtest_filter=-${native_cases})
endforeach()

# The layers of the browser build: its backend includes nothing above it, nothing below includes
# it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME web_layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.py
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} --web)
set_tests_properties(web_layers PROPERTIES ENVIRONMENT "NODE_PATH=/usr/share/nodejs")
