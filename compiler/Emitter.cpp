// All of the assembly text. A program keeps its values on the machine stack, eight bytes to each.
#include "Emitter.hpp"

#include "Failure.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace Kelvo {

// print_number takes its value in rbx. It builds the line backwards from rbp, one eight-byte slot
// to a character: a newline, at most 19 digits, and a minus sign that only a negative value's write
// reaches back to. The most negative value is its own negation, which is right when read unsigned.
const std::string_view prologue = "global _start\n"
                                  "print_number:\n"
                                  "    push rbp\n"
                                  "    mov rbp, rsp\n"
                                  "    sub rsp, 168\n"
                                  "    mov rsi, -1\n"
                                  "    mov rcx, 10\n"
                                  "    mov rax, rbx\n"
                                  "    neg rax\n"
                                  "    cmovs rax, rbx\n"
                                  "l1:\n"
                                  "    dec rsi\n"
                                  "    mov rdx, 0\n"
                                  "    div rcx\n"
                                  "    add rdx, '0'\n"
                                  "    mov qword[rbp+8*rsi], rdx\n"
                                  "    cmp rax, 0\n"
                                  "    jne l1\n"
                                  "\n"
                                  "    mov qword[rbp+8*rsi-8], '-'\n"
                                  "    sar rbx, 63\n"
                                  "    mov rdx, rsi\n"
                                  "    add rdx, rbx\n"
                                  "    mov qword[rbp-8], `\\n` \n"
                                  "    mov rax, 1\n"
                                  "    mov rdi, 1\n"
                                  "    lea rsi, [rbp+8*rdx]\n"
                                  "    neg rdx\n"
                                  "    imul rdx, 8\n"
                                  "    syscall\n"
                                  "    leave\n"
                                  "    ret\n"
                                  "_start:\n";

namespace {

struct Translation {
    std::u32string_view word;
    std::string_view lines;
};

constexpr std::array wordTable = {
    Translation{U"+", "    pop rbx\n"
                      "    pop rax\n"
                      "    add rax, rbx\n"
                      "    push rax\n"},
    Translation{U"-", "    pop rbx\n"
                      "    pop rax\n"
                      "    sub rax, rbx\n"
                      "    push rax\n"},
    Translation{U"drop", "    add rsp, 8\n"},
    Translation{U"dup", "    pop rax\n"
                        "    push rax\n"
                        "    push rax\n"},
    Translation{U"ret", "    mov rax,60\n"
                        "    mov rdi,0\n"
                        "    syscall\n"},
    Translation{U"swap", "    pop rax\n"
                         "    pop rbx\n"
                         "    push rax\n"
                         "    push rbx\n"},
    Translation{U".", "    pop rbx\n"
                      "    call print_number\n"},
};

void translate(const KelvoASTInteger& integer, Output& output) {
    // The operand of a push has only 32 bits, so a wider value goes through a register.
    const bool fits = std::in_range<std::int32_t>(integer.value);
    std::array<char, 20> digits{};
    output.write(fits ? "    push " : "    mov rax, ");
    output.write({digits.begin(), std::to_chars(digits.begin(), digits.end(), integer.value).ptr});
    output.write(fits ? "\n" : "\n    push rax\n");
}

void translate(const KelvoASTWord& word, Output& output) {
    const auto* translation = std::ranges::find(wordTable, word.text, &Translation::word);
    if (translation == wordTable.end())
        throw unknownWordFailure();
    output.write(translation->lines);
}

} // namespace

void handleSymbol(const KelvoAST& token, Output& output) {
    std::visit([&](const auto& kind) { translate(kind, output); }, token);
}

} // namespace Kelvo
