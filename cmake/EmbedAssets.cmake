# Compiles every file under assets/ into the program as bytes, reachable by relative path
# through assets::find() (src/assets/Assets.h).
file(GLOB_RECURSE PURRWICK_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER PURRWICK_ASSET_FILES EXCLUDE REGEX "/\\.")
set(PURRWICK_ASSET_CPP ${CMAKE_BINARY_DIR}/generated/assets_data.cpp)
add_custom_command(
  OUTPUT ${PURRWICK_ASSET_CPP}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/assets -DOUT=${PURRWICK_ASSET_CPP}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${PURRWICK_ASSET_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding assets")
set(PURRWICK_ASSET_SOURCES ${PURRWICK_ASSET_CPP})
