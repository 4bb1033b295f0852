# Builds the fuzz target's own project (fuzz/) with the normal compiler and a
# plain main in place of libFuzzer, then reads the seeds through it: what
# `make fuzz` compiles and links, without clang. Run by CTest as
#   cmake -DSOURCE_DIR=<repository> -DBINARY_DIR=<folder> -DCXX=<compiler>
#         -DGENERATOR=<generator> -DMAKE_PROGRAM=<its program> -P fuzz_target_links.cmake
foreach(required IN ITEMS SOURCE_DIR BINARY_DIR CXX GENERATOR MAKE_PROGRAM)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not given")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}): ${ARGN}")
  endif()
endfunction()

run("configuring fuzz/" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/fuzz" -B "${BINARY_DIR}" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" -DTINDREL_FUZZ_PLAIN_MAIN=ON
    # Core in one batch: its headers are parsed once, about half the CPU time of batches of sixteen.
    -DTINDREL_UNITY_BATCH_SIZE=0)
run("building fuzz/" "${CMAKE_COMMAND}" --build "${BINARY_DIR}" -j 2)
file(GLOB seeds "${SOURCE_DIR}/fuzz/corpus/*")
run("reading the seeds" "${BINARY_DIR}/store_fuzzer" ${seeds})
