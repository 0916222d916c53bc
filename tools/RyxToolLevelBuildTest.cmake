# Drives "ryxtool buildlevel" and "ryxtool validate" over the built archives: with -DLEVEL=aN, that level of
# the game builds to the same bytes twice and after a resave, passes the checks, and the level printers read
# the shipped one; without it, a bad script stops with its file and line and the shipped set passes its own
# checks. Called with -DRYXTOOL=<binary> -DLEVELS=<content/levels> -DWORK=<scratch> [-DLEVEL=aN].

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

if(LEVEL)
  file(MAKE_DIRECTORY "${WORK}/again" "${WORK}/resaved")
  set(script "${LEVELS}/${LEVEL}.level")
  if(NOT EXISTS "${script}")
    message(FATAL_ERROR "no level script ${script}")
  endif()
  set(level ${LEVEL})
  run_tool(0 buildlevel ${script} ${level}.lev --minimap ${level}.tga)
  run_tool(0 buildlevel ${script} again/${level}.lev --minimap again/${level}.tga)
  run_tool(0 validate ${level}.lev --summary --resave resaved/${level}.lev)
  expect_match("${out}" "(^|\n)${level}.lev: presents [0-9]+\\+[0-9]+ sack [01] ")
  foreach(pair "${level}.lev;again/${level}.lev" "${level}.tga;again/${level}.tga" "${level}.lev;resaved/${level}.lev")
    list(GET pair 0 first)
    list(GET pair 1 second)
    file(SHA256 "${WORK}/${first}" first_hash)
    file(SHA256 "${WORK}/${second}" second_hash)
    if(NOT first_hash STREQUAL second_hash)
      message(FATAL_ERROR "${first} and ${second} differ")
    endif()
  endforeach()
  # The level printers read the shipped level, game objects and all.
  run_tool(0 dump ./levels/${level}.lev)
  expect_match("${out}" " id=061505d7 ")
  run_tool(0 world ./levels/${level}.lev)
  expect_match("${out}" "\ndraw order: ")
  return()
endif()

# A warning fails the check unless the script allows it for its object.
file(READ "${LEVELS}/a0.level" base)
file(WRITE "${WORK}/warned.level" "${base}Home3 at=0,600\nZynObject pSkin=mailboxes:0 at=150,580\n")
file(WRITE "${WORK}/allowed.level" "${base}Home3 at=0,600 allow=home-zero\nZynObject pSkin=mailboxes:0 at=150,580\n")
run_tool(0 buildlevel warned.level warned.lev)
run_tool(1 validate warned.lev)
expect_match("${out}" "^warned.lev: warning home-zero [0-9]+ Home3: ")
run_tool(0 buildlevel allowed.level allowed.lev)
run_tool(0 validate allowed.lev)
expect_match("${out}" "^allowed.lev: warning home-zero [0-9]+ Home3: ")

# Faults of a script: its file and line, exit 1, nothing written.
file(WRITE "${WORK}/bad.level" "# a level with a fault\nsanta at=0,600\nHome2 at=0,x\n")
run_tool(1 buildlevel bad.level bad.lev)
expect_match("${err}" "^bad.level:3: bad at")
if(EXISTS "${WORK}/bad.lev")
  message(FATAL_ERROR "a failed build wrote its level")
endif()
run_tool(1 validate missing.lev)
expect_match("${out}" "^missing.lev: error read 0 -: ")
run_tool(2 buildlevel only-one-argument.level)
run_tool(2 validate)

# The shipped set passes its own checks, each level's allowed warnings packed beside it.
run_tool(0 validate --all)
