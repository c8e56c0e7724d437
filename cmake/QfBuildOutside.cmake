# Builds a program as a program outside the tree builds it (the project in PROJECT_DIR: the
# tree added with add_subdirectory, EXCLUDE_FROM_ALL, tests and benchmarks off, no C++
# standard of its own) and runs it. qf_add_outside_build_test (QfOutsideBuilds.cmake) adds
# the test that runs it:
#
#   cmake -DSETTINGS=<file> -P QfBuildOutside.cmake
#
# The outside build is configured whole, and the program's own source is compiled by the
# command it generates: what it gets from the library targets alone (the include folder,
# C++20, the start-up symbols the linker is asked for) is what is tested. Its link command
# is run as generated, but with the libraries this build compiled from the same sources in
# place of the outside build's copies, which would take minutes to compile again.
#
# The settings file sets QF_SOURCE_DIR (the tree), QF_BINARY_DIR (this build), PROJECT_DIR,
# WORK_DIR (a scratch folder), NINJA, CONFIGURE_ARGS (this build's compilers and flags),
# PROGRAM (the target), SOURCE (its source's file name), SYMBOLS (the start-up symbols its
# link must ask for), PROGRAM_ARGS (its arguments), OUTPUT_FOLDER (true: a scratch folder
# follows them) and OBJECTS_FILE (empty, or a file setting EXTRA_OBJECTS: objects this build
# compiled that the program's link takes beside its own).
include(${SETTINGS})
set(EXTRA_OBJECTS "")
if(OBJECTS_FILE)
  include(${OBJECTS_FILE})
endif()

function(qf_outside_fail message)
  message(FATAL_ERROR "${PROGRAM} built outside the tree: ${message}")
endfunction()

# Runs command in WORK_DIR; the output, or a failure with it.
function(qf_outside_run out)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " shown)
    qf_outside_fail("${shown} failed (${result}):\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
qf_outside_run(configured ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR} -G Ninja -DQF_SOURCE_DIR=${QF_SOURCE_DIR}
               ${CONFIGURE_ARGS})

# The commands that build the program, its own compile and link among them.
qf_outside_run(commands ${NINJA} -t commands ${PROGRAM})
string(REPLACE ";" "\\;" commands "${commands}")
string(REPLACE "\n" ";" commands "${commands}")
string(REPLACE "." "\\." source_pattern "${SOURCE}")
set(compile "")
set(link "")
foreach(command IN LISTS commands)
  if(command MATCHES " -c [^ ]*${source_pattern}")
    set(compile "${command}")
  elseif(command MATCHES " -o ${PROGRAM} ")
    set(link "${command}")
  endif()
endforeach()
if(NOT compile OR NOT link)
  qf_outside_fail("no compile or link command for the program:\n${commands}")
endif()
if(NOT compile MATCHES " -std=(c|gnu)\\+\\+20 ")
  qf_outside_fail("the program is not compiled as C++20:\n${compile}")
endif()
foreach(symbol IN LISTS SYMBOLS)
  if(NOT link MATCHES "--undefined=${symbol}")
    qf_outside_fail("the link does not ask for ${symbol}:\n${link}")
  endif()
endforeach()
# The program's object, by the outside build's command. (Not through ninja: the object
# would wait there for every custom command of the libraries' targets.)
if(NOT compile MATCHES " -o ([^ ]*${source_pattern}\\.o) ")
  qf_outside_fail("no object of the program in:\n${compile}")
endif()
get_filename_component(objectDir ${WORK_DIR}/${CMAKE_MATCH_1} DIRECTORY)
file(MAKE_DIRECTORY ${objectDir})
qf_outside_run(compiled sh -c "${compile}")

# The outside build's libraries (quirefold/src/<folder>/lib<target>.a) are this build's.
string(REGEX MATCHALL "quirefold/src/[^ ]*\\.a" archives "${link}")
if(NOT archives)
  qf_outside_fail("the link names no library of the tree:\n${link}")
endif()
foreach(archive IN LISTS archives)
  string(REPLACE "quirefold/" "${QF_BINARY_DIR}/" built "${archive}")
  if(NOT EXISTS ${built})
    qf_outside_fail("${built} is not built")
  endif()
endforeach()
string(REPLACE " quirefold/src/" " ${QF_BINARY_DIR}/src/" link "${link}")
# Extra objects go in beside the program's own, before the libraries.
list(JOIN EXTRA_OBJECTS " " extra)
string(REPLACE " -o ${PROGRAM} " " ${extra} -o ${PROGRAM} " link "${link}")
qf_outside_run(linked sh -c "${link}")

set(arguments ${PROGRAM_ARGS})
if(OUTPUT_FOLDER)
  file(MAKE_DIRECTORY ${WORK_DIR}/out)
  list(APPEND arguments ${WORK_DIR}/out)
endif()
qf_outside_run(ran ${WORK_DIR}/${PROGRAM} ${arguments})
message("${ran}")
