// The ways in which a run can end early. They are thrown where they are met and caught in `main`.
#pragma once

#include <stdexcept>
#include <string_view>

namespace Kelvo {

/// A failure to report. `what()` is the report without the program's name and the last newline.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The reader of standard output has gone away, which is nobody's fault.
struct BrokenPipe : std::exception {};

Failure decodingFailure(char firstByte);
Failure readFailure(int error);
Failure noTokenFailure();
Failure unknownWordFailure();
Failure writeFailure(int error);
Failure codesetFailure(std::string_view from, std::string_view to);

/// A plain text, because making a Failure takes memory.
extern const char* const outOfMemoryMessage;

} // namespace Kelvo
