# Fails when a file of bench/, or a member of test_support, includes a file of
# tests/ that is not a member of test_support: the benches share with the
# tests only what that library holds. Run by the build (bench/CMakeLists.txt)
# whenever one of those files changes:
#
#   cmake -DINPUTS=<file> -DSTAMP=<file> -P cmake/CheckBenchIncludes.cmake
#
# INPUTS sets SOURCE_ROOT, BENCHES (the files of bench/) and MEMBERS
# (test_support's sources and headers), all absolute paths; the include lines
# of both are read, the members' too, since a bench that includes a member
# includes what the member includes. An include is followed where the
# compiler finds it among the project's files: a quoted one beside the
# including file first, then from the source root. tests/BuildRules runs the
# check on a small tree of its own.

cmake_minimum_required(VERSION 3.25)
include("${INPUTS}")

set(problems "")
foreach(file IN LISTS BENCHES MEMBERS)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(folder "${file}" DIRECTORY)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parts "${line}")
    list(GET parts 0 quote)
    list(GET parts 1 name)
    set(bases "${SOURCE_ROOT}")
    if(quote STREQUAL "\"")
      list(PREPEND bases "${folder}")
    endif()
    foreach(base IN LISTS bases)
      if(EXISTS "${base}/${name}")
        get_filename_component(found "${base}/${name}" ABSOLUTE)
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${found}")
        if(shown MATCHES "^tests/" AND NOT found IN_LIST MEMBERS)
          file(RELATIVE_PATH includer "${SOURCE_ROOT}" "${file}")
          string(APPEND problems "  ${includer} includes ${shown}\n")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "A bench, or test_support, includes a file of tests/ that is not a member of the "
                      "test_support library:\n${problems}"
                      "Make the file a member of test_support (tests/Support/CMakeLists.txt) and link the "
                      "bench with it, or keep the bench from including it.")
endif()
file(TOUCH "${STAMP}")
