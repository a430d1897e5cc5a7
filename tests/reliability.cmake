# The torn-save checks: a driver that makes one save of the game, killed, signalled or failed by
# strace at each system call of the save in turn. It takes the ending signals as the game does.
add_executable(reliability_save_driver ${CMAKE_CURRENT_LIST_DIR}/reliability/save_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reliability_files.cpp)
target_include_directories(reliability_save_driver PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(reliability_save_driver PRIVATE quendarium_terminal quendarium_scripted)
# Run from the plain build only: a sanitizer makes system calls of its own inside the save.
if(NOT QUENDARIUM_SANITIZE)
add_test(NAME reliability.saves_never_torn
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/reliability_saves.sh $<TARGET_FILE:reliability_save_driver>)
set_tests_properties(reliability.saves_never_torn PROPERTIES TIMEOUT 900 LABELS reliability)
# Two copies saving one file at once, the first held at the call that shows its save: the
# second waits for the lock and keeps what the first saved.
add_test(NAME reliability.saves_wait_their_turn
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/reliability_locks.sh $<TARGET_FILE:reliability_save_driver>)
set_tests_properties(reliability.saves_wait_their_turn PROPERTIES TIMEOUT 120 LABELS reliability)
endif()
