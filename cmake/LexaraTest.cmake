# lexara_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [WRAPPER <command...>])
# The one way to make a test program: QtTest classes registered with LEXARA_TEST
# (tests/support/TestMain.h) and run by the shared main, registered with CTest and run
# offscreen; a wrapper command (such as dbus-run-session --) runs the program inside what it
# needs.
function(lexara_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;WRAPPER" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE lexara_test_main ${T_LIBS})
  if(LEXARA_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM lexara_test_main)
    lexara_skip_pch_for_moc_collection(${T_NAME})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  # QtTest's own five-minute limit per test function would end the heavy cases on a loaded
  # machine before CTest's limit for the whole program.
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=600000;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    TIMEOUT 600)
endfunction()
