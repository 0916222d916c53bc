# Registers a GoogleTest program as a few test entries, each running one shard of its cases in one process
# (GoogleTest's own sharding: case i runs in shard i modulo the count). Every case runs, new ones included,
# and the program starts a few times rather than once per case. A failed shard's output names its failed
# cases; --gtest_brief prints only those.
#
# To run one case alone: the program with --gtest_filter=Suite.Case.
function(ryx_add_test_shards target shards)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    set(name ${target}_${number}_of_${shards})
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "GTEST_SHARD_INDEX=${shard};GTEST_TOTAL_SHARDS=${shards}")
  endforeach()
endfunction()
