# Drives "ryxtool dump" on generated level files: a whole level, one cut short, one naming a class that
# cannot be created here, and a missing file.
# Called with -DRYXTOOL=<binary> -DMAKELEVEL=<level generator> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKELEVEL}" "${WORK}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_test_level failed with ${code}")
endif()

function(dump expected_code file)
  run_tool(${expected_code} dump "${file}")
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Every object spawned in ascending UIDs before any state; the states with names, values and references.
dump(0 level.lev)
expect_match("${out}" "^SPAWNNAMED _04790976 id=04790976 uid=1\nSPAWNNAMED RyxBase id=cb09033e uid=([0-9]+)\nSPAWNNAMED RyxBasePointer id=fd23251f uid=([0-9]+)\nCOPYOBJ uid=1 _04790976\n")
expect_match("${out}" "COPYOBJ uid=1 _04790976\n  StateBase\n  StateBase.state = 0\n  StateBase.timeInState = 0.0\n  THEROLE->nextObjectUID = [0-9]+\n  children = [0-9]+ [0-9]+\n")
expect_match("${out}" "COPYOBJ uid=[0-9]+ RyxBase\n  StateBase\n  StateBase.state = 4\n")
expect_match("${out}" "COPYOBJ uid=[0-9]+ RyxBasePointer\n.*  pObject = RyxBase uid=[0-9]+\n$")

# The records before the fault are printed; the fault is named.
dump(1 damaged.lev)
expect_match("${out}" "^SPAWNNAMED _04790976")
expect_match("${err}" "damaged.lev: the file is damaged near byte [0-9]+: ")

dump(1 no-factory.lev)
expect_match("${out}" "^SPAWNNAMED RyxBase id=cb09033e uid=5\nSPAWNNAMED _02468b57 id=02468b57 uid=6\n$")
expect_match("${err}" "class _02468b57 \\(id 02468b57\\) has no factory in this build")

dump(1 missing.lev)
expect_match("${err}" "missing.lev")
