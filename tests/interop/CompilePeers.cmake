# ctest's MonoPeers fixture: compiles every Mono peer of the tests
# (tests/*/peer/*.cs) once per test run, before the tests that use them,
# into OUTPUT_DIR/NAME.exe. Without mcs it compiles nothing: those tests then
# skip (or fail under CI=true) with their own message.
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -P CompilePeers.cmake
find_program(MCS mcs)
if(NOT MCS)
  message(STATUS "mcs is not installed: no Mono peers")
  return()
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIR}/.partial)
file(GLOB peers ${SOURCE_DIR}/tests/*/peer/*.cs)
foreach(source IN LISTS peers)
  get_filename_component(name ${source} NAME_WE)
  # Through a folder aside (the assembly is named after the file mcs
  # writes): a reader never sees half a program.
  execute_process(COMMAND ${MCS} -nologo -out:${OUTPUT_DIR}/.partial/${name}.exe ${source}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${source} does not compile")
  endif()
  file(RENAME ${OUTPUT_DIR}/.partial/${name}.exe ${OUTPUT_DIR}/${name}.exe)
endforeach()
