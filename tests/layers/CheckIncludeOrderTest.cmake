# The include check on a small tree: one include against the order and one folder that
# has no place in it are named, and nothing else is.
#   cmake -DCHECK=<CheckIncludeOrder.cmake> -DTREE=<tree> -DLAYERS=<Layers.cmake> -P ...
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -DLAYERS=${LAYERS} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with a wrong include:\n${out}")
endif()
foreach(expected "geo/Locator.h includes session/…: session is above it"
                 "attic/Spot.h: attic/ has no place in the order")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the check did not say \"${expected}\":\n${out}")
    endif()
endforeach()
string(REGEX MATCHALL "includes [a-z]+/" told "${out}")
list(LENGTH told count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the check named includes that follow the order:\n${out}")
endif()
