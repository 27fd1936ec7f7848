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

# The sources of a library as paths any folder can compile: a fuzz target compiles the code
# under test in, with its own coverage, rather than list it again.
function(zephy_sources_of var library)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE ${source})
      list(APPEND paths ${source})
    else()
      list(APPEND paths ${folder}/${source})
    endif()
  endforeach()
  set(${var} ${paths} PARENT_SCOPE)
endfunction()

function(zephy_fuzz_instrument library)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined ${ZEPHY_FUZZ_SANITIZERS})
endfunction()
