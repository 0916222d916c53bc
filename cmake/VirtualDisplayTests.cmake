# Registers a test that runs its command under a virtual X server of the given screen size (WIDTHxHEIGHT).
# Such tests run one at a time: "xvfb-run -a" started side by side can pick the same display, and the
# tests drive their windows by title. The server never resets: by default it resets whenever its last
# client leaves, and a client connecting meanwhile (a window manager started right after the program
# closed, on a loaded machine) is turned away.
# Arguments are kept whole, semicolons included (a shell command given to bash -c).
function(ryx_add_virtual_display_test name screen)
  cmake_parse_arguments(PARSE_ARGV 2 command "" "" "")
  add_test(NAME ${name} COMMAND xvfb-run -a -s "-noreset -screen 0 ${screen}x24" ${command_UNPARSED_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK virtual_display)
endfunction()
