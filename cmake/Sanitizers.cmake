# Builds for finding memory errors and undefined behaviour: the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, or the fuzz targets (clang only), which
# also instrument every object for libFuzzer's coverage. Any finding stops the program.
option(ORVANDEL_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVANDEL_BUILD_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)

set(orvandel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(ORVANDEL_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(${orvandel_sanitizers} -fsanitize=fuzzer-no-link)
  # Blocks of a few records, so that inputs of a few hundred bytes cross block boundaries.
  add_compile_definitions(ORVANDEL_BLOCK_BYTES=256)
  add_link_options(${orvandel_sanitizers})
elseif(ORVANDEL_SANITIZE)
  add_compile_options(${orvandel_sanitizers})
  add_link_options(${orvandel_sanitizers})
endif()
