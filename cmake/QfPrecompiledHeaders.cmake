# The precompiled headers of the test programs, compiled once for all of them.
#
#   qf_precompile_test_headers(<target> DEPS <what the program links>...)
#
# A unity unit of test sources spends an eighth of its compile time on GoogleTest and the
# standard headers. The first test program compiles them, and every later one reuses that
# compilation; GCC says so (-Winvalid-pch, which CMake adds) when a program's flags no
# longer match, so that the build cannot lose them unnoticed. Programs that link Qt get
# none: Qt makes their code position-independent and defines a folder of each program's
# own (QT_TESTCASE_BUILDDIR), so none could share another's, and one each would take more
# disk than the little they save. (A library source gains little from them either: loading
# the header costs the system nearly what parsing it costs; the sources of a library share
# their headers in unity units instead.)
#
# GCC forgets that a macro of a precompiled header came from a system header: a
# GoogleTest assertion alone under an `if` then warns of an ambiguous else
# (-Wdangling-else), so such an assertion takes braces.
#
# Only GCC, the compiler of the builds this serves, shares them: clang refuses a
# precompiled header whose macros differ from the command line's at all.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows an include that a
# test source lacks and the precompiled header made up for.

set(QF_PCH_TESTS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
  <iterator> <map> <memory> <random> <set> <sstream> <string> <string_view> <utility> <vector>
  <gtest/gtest.h>)

function(qf_precompile_test_headers target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR ARG_DEPS MATCHES "(^|;)Qt6::")
    return()
  endif()
  get_property(host GLOBAL PROPERTY QF_PCH_TESTS_HOST)
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${QF_PCH_TESTS})
    set_property(GLOBAL PROPERTY QF_PCH_TESTS_HOST ${target})
  endif()
endfunction()
