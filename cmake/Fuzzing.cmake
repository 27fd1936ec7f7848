# libFuzzer targets (the fuzz preset, `make fuzz`): built only with ZEPHY_FUZZ under clang.
# A target is its own sources, and usually copies of the code under test compiled in, with
# the fuzzer's coverage and both sanitizers; zephy_fuzz_instrument gives a library of its own
# the same coverage.
if(ZEPHY_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ZEPHY_FUZZ_TARGETS ON)
else()
  set(ZEPHY_FUZZ_TARGETS OFF)
endif()

set(ZEPHY_FUZZ_SANITIZERS -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(zephy_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined ${ZEPHY_FUZZ_SANITIZERS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined ${ZEPHY_FUZZ_SANITIZERS})
endfunction()

function(zephy_fuzz_instrument library)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined ${ZEPHY_FUZZ_SANITIZERS})
endfunction()
