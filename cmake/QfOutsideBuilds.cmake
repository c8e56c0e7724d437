# A test that builds a program outside the tree, as a program of its own that uses the
# libraries would be built, and runs it:
#
#   qf_add_outside_build_test(<test name> PROJECT <folder> PROGRAM <target> SOURCE <file name>
#     SYMBOLS <start-up symbol>... [ARGS <argument>...] [OUTPUT_FOLDER]
#     [OBJECTS_OF <object library>] LABEL <ctest label>)
#
# PROJECT is the outside project's folder (its CMakeLists.txt adds the tree with
# add_subdirectory(${QF_SOURCE_DIR} quirefold EXCLUDE_FROM_ALL) and makes PROGRAM from
# SOURCE); SYMBOLS are the start-up units the program's link must ask for, which is what a
# program gets from the library targets alone. The outside build takes this build's
# compilers and flags; QfBuildOutside.cmake says what it compiles and links. The test runs
# the program with ARGS (then its own scratch folder, with OUTPUT_FOLDER) on Qt's offscreen
# platform. OBJECTS_OF links the objects of a test's own object library into the program
# too, as this build compiled them (a driver that plays the user of a program whose code
# is shown whole).
function(qf_add_outside_build_test name)
  cmake_parse_arguments(ARG "OUTPUT_FOLDER" "PROJECT;PROGRAM;SOURCE;LABEL;OBJECTS_OF" "SYMBOLS;ARGS" ${ARGN})
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(FATAL_ERROR "the tests build with Ninja (README): a program built outside the tree runs ninja's tools")
  endif()
  set(args
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE})
  if(CMAKE_BUILD_TYPE)
    string(TOUPPER ${CMAKE_BUILD_TYPE} config)
    list(APPEND args "-DCMAKE_CXX_FLAGS_${config}=${CMAKE_CXX_FLAGS_${config}}")
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  list(JOIN QF_SANITIZE_COMPILE_OPTIONS " " sanitize_compile)
  list(JOIN QF_SANITIZE_LINK_OPTIONS " " sanitize_link)
  if(QF_HAVE_LLD)
    string(APPEND sanitize_link " -fuse-ld=lld")  # as this build links
  endif()
  list(APPEND args "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS} ${sanitize_compile}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS} ${sanitize_link}")
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/${name}-settings.cmake)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(objects "")
  if(ARG_OBJECTS_OF)
    set(objects ${CMAKE_CURRENT_BINARY_DIR}/${name}-objects.cmake)
    file(GENERATE OUTPUT ${objects} CONTENT "set(EXTRA_OBJECTS [[$<TARGET_OBJECTS:${ARG_OBJECTS_OF}>]])\n")
  endif()
  file(CONFIGURE OUTPUT ${settings} CONTENT [==[
set(QF_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
set(QF_BINARY_DIR [[${PROJECT_BINARY_DIR}]])
set(PROJECT_DIR [[${ARG_PROJECT}]])
set(WORK_DIR [[${work}]])
set(NINJA [[${CMAKE_MAKE_PROGRAM}]])
set(CONFIGURE_ARGS [[${args}]])
set(PROGRAM [[${ARG_PROGRAM}]])
set(SOURCE [[${ARG_SOURCE}]])
set(SYMBOLS [[${ARG_SYMBOLS}]])
set(PROGRAM_ARGS [[${ARG_ARGS}]])
set(OUTPUT_FOLDER [[${ARG_OUTPUT_FOLDER}]])
set(OBJECTS_FILE [[${objects}]])
]==])
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${PROJECT_SOURCE_DIR}/cmake/QfBuildOutside.cmake)
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  qf_apply_test_cost(${name})
endfunction()
