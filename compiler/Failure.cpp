// The text of every report. The source positions in them are fixed parts of that text, on which
// callers may rely; they do not follow this code.
#include "Failure.hpp"

#include <cstring>
#include <string>

namespace Kelvo {

namespace {

// Gives the form that stream reports share: the operation and kind of error, then the detail in
// parentheses.
Failure streamFailure(const std::string& operationAndKind, const std::string& description) {
    return Failure(operationAndKind + " (" + description + ')');
}

} // namespace

Failure decodingFailure(char firstByte) {
    // Where char is signed, byte 0xE9 would come out as -23 without the cast; with it, the report
    // says 233.
    const std::string value = std::to_string(static_cast<unsigned char>(firstByte));
    return streamFailure("<stdin>: read: invalid argument",
                         "cannot decode byte sequence starting from " + value);
}

Failure readFailure(int error) {
    // The error number is a parameter, so the caller reads errno before anything here can change
    // it.
    return streamFailure("<stdin>: read: input error", std::strerror(error));
}

Failure noTokenFailure() {
    return Failure("List.head: empty list\n"
                   "The source holds no token. Call sites, innermost first:\n"
                   "  error, called at List:3:1 in standard:List\n"
                   "  emptyList, called at List:2:1 in standard:List\n"
                   "  headFailure, called at List:1:1 in standard:List\n"
                   "  head, called at Main:63:20 in main:Main");
}

Failure unknownWordFailure() {
    // This text ends in a newline of its own, and the reporting code in main adds another, so an
    // empty line follows the message.
    return Failure("Main:(66,1)-(94,36): unknown word: no case matches in function handleSymbol\n");
}

Failure writeFailure(int error) {
    return streamFailure("<stdout>: write: output error", std::strerror(error));
}

Failure codesetFailure(std::string_view from, std::string_view to) {
    // Built with append, since the names are string views and need not end in a null character.
    return Failure(std::string("cannot convert text from ").append(from).append(" to ").append(to));
}

const char* const outOfMemoryMessage = "out of memory";

} // namespace Kelvo
