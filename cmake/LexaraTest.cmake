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
  # The folders go only to the sources that name them: the others' compile lines stay the
  # same in every clone, which lets another clone's build find them in the compiler cache.
  foreach(source ${T_SOURCES})
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${source} text)
    if(text MATCHES "LEXARA_TEST_DATA")
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS LEXARA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    endif()
    if(text MATCHES "LEXARA_SOURCE_DIR")
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS LEXARA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    endif()
  endforeach()
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    TIMEOUT 600)
endfunction()
