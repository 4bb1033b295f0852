# One executable per test file (tst_*.cpp, in any folder below), each registered with CTest under
# <prefix>_<name>, so adding a test is adding a file.
function(tindrel_add_test_dir prefix)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${prefix}_${name}")
    add_executable(${target} "${src}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # Unoptimised: a test's own code is thin calls into the libraries, which keep -O2, and it
    # compiles in half the time.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
    # A home of its own in the build tree (HOME and the XDG folders), so that no test can reach the
    # person's own folders; the test fails when it leaves anything in that home's Documents or data
    # folder.
    add_test(NAME ${target}
             COMMAND "${PROJECT_SOURCE_DIR}/tests/run-in-own-home.sh" ${target}
                     "${CMAKE_BINARY_DIR}/test-homes/${target}" $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TINDREL_TEST_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      TIMEOUT 600)
  endforeach()
endfunction()

# A test program that prints through the tests' own CUPS scheduler (started
# by tests/documents) and reads its jobs back: linked with CUPS, pointed at
# that scheduler when there is one, and never run beside another such
# program, since they all count the same queues' jobs. Without the
# scheduler its cases skip. CLOSES_OPEN_JOBS_SOON: the second scheduler,
# which closes a job left open for more documents after
# tindrel_cups_open_jobs_seconds (set for the program as
# TINDREL_TEST_CUPS_OPEN_JOBS_SECONDS) and is used by that program alone.
function(tindrel_test_on_cups_scheduler target)
  cmake_parse_arguments(ARG "CLOSES_OPEN_JOBS_SOON" "" "" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  target_link_libraries(${target} PRIVATE Cups::Cups)
  if(NOT DEFINED tindrel_cups_dir)
    return()
  endif()
  if(ARG_CLOSES_OPEN_JOBS_SOON)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED cups_soon_scheduler)
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT
      "CUPS_SERVER=${tindrel_cups_dir}-soon/cups.sock"
      "TINDREL_TEST_CUPS_OPEN_JOBS_SECONDS=${tindrel_cups_open_jobs_seconds}")
  else()
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED cups_scheduler RESOURCE_LOCK cups_receipt_queue)
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT "CUPS_SERVER=${tindrel_cups_dir}/cups.sock")
  endif()
endfunction()
