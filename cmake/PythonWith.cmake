# zephy_python_with(VAR MODULE WHY): the first Python that can import MODULE, into VAR.
# Debian's python3-* packages (scripts/setup.sh) belong to Debian's own python3, which need
# not be the interpreter found first (pyenv's, a virtualenv's); the build stops with WHY
# where none can.
function(zephy_python_with var module why)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import ${module}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status STREQUAL "0")
      set(${var} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${why}")
endfunction()
