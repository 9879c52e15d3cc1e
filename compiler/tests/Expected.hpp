// The outcomes that many tests expect of kelvoc.
#pragma once

#include "Process.hpp"

#include <fcntl.h>

inline const std::string retLines = "    mov rax,60\n    mov rdi,0\n    syscall\n";

// The prologue is read from the source tree at each call. If it cannot be opened, File throws, so
// a missing prologue is not taken for an empty one.
inline std::string withPrologue(const std::string& lines) {
    return File::open(SOURCES "/compiler/tests/prologue.asm", O_RDONLY).readAll() + lines;
}

inline Outcome compiled(const std::string& lines) { return {0, withPrologue(lines), ""}; }

inline Outcome reported(const std::string& message) { return {1, "", "kelvoc: " + message + '\n'}; }

// The status is 1, yet the prologue and the lines of the words before the unknown one are still
// expected as output.
inline Outcome unknownWordAfter(const std::string& lines) {
    return {1, withPrologue(lines),
            "kelvoc: Main:(66,1)-(94,36): unknown word: no case matches in function handleSymbol\n"
            "\n"};
}

inline Outcome noToken() {
    return reported("List.head: empty list\n"
                    "The source holds no token. Call sites, innermost first:\n"
                    "  error, called at List:3:1 in standard:List\n"
                    "  emptyList, called at List:2:1 in standard:List\n"
                    "  headFailure, called at List:1:1 in standard:List\n"
                    "  head, called at Main:63:20 in main:Main");
}

// The byte appears in decimal, so 0xE0 is expected as 224.
inline Outcome undecodable(int byte) {
    return reported("<stdin>: read: invalid argument (cannot decode byte sequence starting from " +
                    std::to_string(byte) + ')');
}
