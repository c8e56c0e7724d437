# The seconds a long CTest entry takes, from the table of tests/TestCosts.cmake, as the
# entry's COST: CTest starts the dearest entries first, so that a run on two cores does not
# end with one long entry beside an idle core. (CTest orders by the times it recorded of
# earlier runs, but a clean build has none, and then it starts entries in the order they
# were defined, the longest ones among the last.) Read when CMake configures the tests and
# when CTest lists the suites of a test program (QfSuiteDiscovery.cmake).
#
#   qf_test_cost(<entry> <out-var>)   the entry's seconds, or 0 when the table has none
#   qf_apply_test_cost(<entry>...)    the entries' COST, for those the table names

set(QF_TEST_COSTS_FILE ${CMAKE_CURRENT_LIST_DIR}/../tests/TestCosts.cmake)
include(${QF_TEST_COSTS_FILE})

function(qf_test_cost entry out)
  list(FIND QF_TEST_COSTS "${entry}" at)
  set(cost 0)
  if(NOT at EQUAL -1)
    math(EXPR at "${at} + 1")
    list(GET QF_TEST_COSTS ${at} cost)
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

function(qf_apply_test_cost)
  foreach(entry IN LISTS ARGN)
    qf_test_cost(${entry} cost)
    if(cost GREATER 0)
      set_tests_properties(${entry} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()
