# Drives generate_text_table: the real text files build, damaged ones are refused with the line at fault.
# Called with -DGENERATOR=<binary> -DTEXTS=<content/texts folder> -DWORK=<scratch folder in the build tree>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")

function(generate expected_code texts keycodes)
  execute_process(COMMAND "${GENERATOR}" "${texts}" "${keycodes}" "${WORK}/out"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "generate_text_table ${texts}: exit code ${code}, expected ${expected_code}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

generate(0 "${TEXTS}/english.tsv" "${TEXTS}/keycodes.tsv")
file(READ "${WORK}/out/StringIds.h" ids)
if(NOT ids MATCHES "    NULL_TEXT = 0,\n" OR NOT ids MATCHES "    IOS_HINTRESTARTLEVEL = 858,\n")
  message(FATAL_ERROR "StringIds.h lacks its first or last id")
endif()
file(READ "${WORK}/out/EnglishTexts.cpp" texts)
if(NOT texts MATCHES "u\"\\\\x0009\" u\"  Back\",\n")
  message(FATAL_ERROR "EnglishTexts.cpp lacks the escaped BACK text")
endif()

# Each damage replaces one whole line of the real table.
file(READ "${TEXTS}/english.tsv" table)
function(damaged name line replacement message)
  string(REPLACE "\n${line}\n" "\n${replacement}" text "${table}")
  if(text STREQUAL table)
    message(FATAL_ERROR "${name}: no line '${line}' to replace")
  endif()
  file(WRITE "${WORK}/${name}.tsv" "${text}")
  generate(1 "${WORK}/${name}.tsv" "${TEXTS}/keycodes.tsv")
  if(NOT err MATCHES "${message}")
    message(FATAL_ERROR "${name}: expected '${message}' in:\n${err}")
  endif()
endfunction()

damaged(bad-escape "441\tYES\tYes" "441\tYES\tY\\qes\n" "442: a backslash starts no escape")
damaged(short-escape "441\tYES\tYes" "441\tYES\tYes\\u00\n" "442: a backslash starts no escape")
damaged(gap "441\tYES\tYes" "" "442: ids must run from 0 upward")
damaged(repeated "442\tNO\tNo" "442\tYES\tNo\n" "443: bad or repeated identifier \"YES\"")
damaged(lower-case "442\tNO\tNo" "442\tNo\tNo\n" "443: bad or repeated identifier \"No\"")
damaged(unnamed-text "454\t\t" "454\t\tsomething\n" "455: an id without identifier holds no text")
damaged(two-fields "441\tYES\tYes" "441\tYES\n" "442: expected 3 tab-separated fields")

file(READ "${TEXTS}/keycodes.tsv" keys)
string(REPLACE "\n16\tDIK_5\t6\n" "\n16\tDIK_5\t300\n" keys "${keys}")
file(WRITE "${WORK}/keycodes.tsv" "${keys}")
generate(1 "${TEXTS}/english.tsv" "${WORK}/keycodes.tsv")
if(NOT err MATCHES "keycodes.tsv:6: key codes lie in 1-255 and ascend")
  message(FATAL_ERROR "bad key code not refused:\n${err}")
endif()
