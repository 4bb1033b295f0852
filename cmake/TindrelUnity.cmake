# The src libraries compile in batches: CMake writes one file per batch that includes its sources, so
# the Qt headers, most of what a file costs to compile, are parsed once a batch instead of once a file.
# A developer who edits one file and rebuilds often can turn it off for per-file rebuilds:
#   cmake -B build -DTINDREL_UNITY_BUILD=OFF
option(TINDREL_UNITY_BUILD "Compile the src libraries in batches of files (unity build)" ON)
set(TINDREL_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch of a unity build")

# The files of one library share a batch, so a helper local to a file (anonymous namespace, static,
# a using or a macro at file level) must have a name no other file of the same library uses.
function(tindrel_unity_build target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${TINDREL_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${TINDREL_UNITY_BATCH_SIZE})
endfunction()
