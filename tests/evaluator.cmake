# SPDX-License-Identifier: GPL-3.0-or-later
# The evaluator's tests, included from tests/CMakeLists.txt.

add_executable(tst_evaluator ${CMAKE_CURRENT_LIST_DIR}/tst_evaluator.cpp)
target_link_libraries(tst_evaluator PRIVATE evaluator Qt6::Test)
add_test(NAME tst_evaluator COMMAND tst_evaluator)

# The tool answers every line however long, deep or strange: the lines that are
# too large or too odd for a file are made on the fly, after the file's.
add_test(NAME evaluate_lines
    COMMAND sh -c [[
        {
            cat "$2"
            printf '2\r\n'
            printf '2\303\2273\n'
            printf '\377\376\n'
            head -c 1000000 /dev/zero | tr '\0' '('; echo
            printf 1; head -c 10000000 /dev/zero | tr '\0' 0; echo
            yes 1+ | head -n 1000000 | tr -d '\n'; echo 1
            printf '2+2'
        } | "$1" | diff - "$3"
    ]] evaluate_lines $<TARGET_FILE:evaluate>
        ${CMAKE_CURRENT_LIST_DIR}/evaluate_lines.txt ${CMAKE_CURRENT_LIST_DIR}/evaluate_lines.expected)

add_test(NAME evaluate_answers_at_once
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/evaluate_answers_at_once.sh $<TARGET_FILE:evaluate>)
