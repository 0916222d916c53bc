# Drives ryxtool end to end: usage, packing (byte-identical on repeat), listing, extracting, checking.
# Called with -DRYXTOOL=<binary> -DDEMO=<folder to pack> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

# Usage.
run_tool(0 --help)
expect_match("${out}" "ryxtool pack FOLDER ARCHIVE")
run_tool(2)
expect_match("${err}" "Usage:")
run_tool(2 unpack demo.dat)
run_tool(2 pack "${DEMO}")
run_tool(2 pack "${DEMO}" a.dat --prefix)

# The same folder packs to the same bytes every time; paths resolve against the current folder.
file(COPY "${DEMO}/" DESTINATION "${WORK}/demo")
run_tool(0 pack demo first.dat)
run_tool(0 pack demo second.dat)
file(SHA256 "${WORK}/first.dat" first_hash)
file(SHA256 "${WORK}/second.dat" second_hash)
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "packing the same folder twice gave different archives")
endif()

# Sorted, "/"-separated names relative to the folder.
run_tool(0 list first.dat)
expect_match("${out}" "^levels/frozen-lake.txt\t[0-9]+\t[0-9]+\nreadme.txt\t[0-9]+\t[0-9]+\nsettings.ini\t[0-9]+\t[0-9]+\n$")

# Extracted entries equal their source files.
foreach(name readme.txt settings.ini levels/frozen-lake.txt)
  run_tool(0 extract first.dat ${name})
  file(READ "${DEMO}/${name}" original)
  if(NOT out STREQUAL original)
    message(FATAL_ERROR "extract ${name} differs from the packed file")
  endif()
endforeach()
run_tool(1 extract first.dat missing.txt)
expect_match("${err}" "WAD entry missing.txt not found.")

run_tool(0 check first.dat)
expect_match("${out}" "3 entries")

# The prefix goes before every name.
run_tool(0 pack demo prefixed.dat --prefix ./levels/)
run_tool(0 list prefixed.dat)
expect_match("${out}" "^./levels/levels/frozen-lake.txt\t")
expect_match("${out}" "\n./levels/readme.txt\t")

# Names the directory cannot hold are refused.
run_tool(1 pack demo refused.dat --prefix "é/")
expect_match("${err}" "must start with an ASCII character")

# Damaged archives: a file that is no archive, and one cut short after its directory.
file(WRITE "${WORK}/text.dat" "not an archive")
run_tool(1 check text.dat)
expect_match("${err}" "wadVersion == WAD_VERSION")
file(COPY_FILE "${WORK}/first.dat" "${WORK}/cut.dat")
execute_process(COMMAND truncate -s 300 "${WORK}/cut.dat" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "truncate failed")
endif()
run_tool(1 check cut.dat)
expect_match("${err}" "WAD file 'cut.dat' is damaged: entry [0-9]+ .* ends beyond the end of the file \\(300 bytes\\)")
run_tool(1 list cut.dat)
run_tool(1 check missing.dat)
expect_match("${err}" "Failed to open file 'missing.dat'")
