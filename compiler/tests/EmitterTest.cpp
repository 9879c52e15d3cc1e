// The assembly text, to the byte.
#include "Emitter.hpp"
#include "Expected.hpp"

#include <gtest/gtest.h>

using namespace Kelvo;
using namespace std::string_literals;

namespace {

TEST(Emitter, EachTokenHasItsLines) {
    // The numbers sit on both sides of the 32-bit limits: 2147483647 is pushed directly,
    // 2147483648 goes through rax. 9223372036854775808 is 2^63, which wraps around to the most
    // negative value.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"+", "    pop rbx\n    pop rax\n    add rax, rbx\n    push rax\n"},
        {"-", "    pop rbx\n    pop rax\n    sub rax, rbx\n    push rax\n"},
        {"dup", "    pop rax\n    push rax\n    push rax\n"},
        {"swap", "    pop rax\n    pop rbx\n    push rax\n    push rbx\n"},
        {".", "    pop rbx\n    call print_number\n"},
        {"ret drop \n", retLines + "    add rsp, 8\n"},
        {"0 -042", "    push 0\n    push -42\n"},
        {"2147483647 -2147483648", "    push 2147483647\n    push -2147483648\n"},
        {"2147483648", "    mov rax, 2147483648\n    push rax\n"},
        {"-2147483649", "    mov rax, -2147483649\n    push rax\n"},
        {"9223372036854775808", "    mov rax, -9223372036854775808\n    push rax\n"},
    };
    for (const auto& [source, lines] : cases)
        EXPECT_EQ(run(source), compiled(lines)) << source;
}

TEST(Emitter, AnUnknownWordStopsAfterTheEarlierLines) {
    // Near misses of known words. Tab, carriage return and null are not separators, so they stay
    // in the word, and U+012B would pass for + if cut down to its low byte, 0x2B.
    for (const auto& word : {"foo"s, "++"s, "DUP"s, "du"s, "dup\t"s, "ret\r"s, ".\0"s, "\u012B"s})
        EXPECT_EQ(run("1 " + word + " 2"), unknownWordAfter("    push 1\n")) << word;
}

TEST(Emitter, NoTokensGiveNotEvenThePrologue) {
    const File file = File::holding("");
    Output output(file.descriptor(), codesetNamed("UTF-8"));
    // Called directly with an empty list, because parseProgram throws for a source without tokens
    // and would never get this far.
    emitProgram(std::vector<KelvoAST>(), output);
    output.flush();
    EXPECT_EQ(file.readAll(), "");
}

} // namespace
