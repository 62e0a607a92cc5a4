# Runs PROGRAM with its output passed through, and says so when it exits
# other than 0: a test's FAIL_REGULAR_EXPRESSION catches the line, since an
# output match alone would pass a program that failed after printing.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message("holvaru_run_checked: ${PROGRAM} exited with ${rc}")
endif()
