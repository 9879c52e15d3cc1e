// Character encodings: which one a locale's codeset name stands for, and conversion by the C
// library for those that the compiler does not know itself.
#pragma once

#include <string>
#include <string_view>

#include <iconv.h>

namespace Kelvo {

enum class Encoding { Utf8, Ascii, Latin1, Other };

struct Codeset {
    Encoding encoding;
    std::string name; // as iconv knows it
};

Codeset codesetNamed(std::string_view name);

/// How far some bytes could be converted: to their end, or to a sequence that is cut off by their
/// end, or to one that no further bytes could make valid.
enum class Reached { End, Incomplete, Invalid };

class Converter {
public:
    Converter(const std::string& from, const std::string& to);
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter();

    /// Takes what it can from the front of `input`, and appends it, converted, to `output`.
    Reached convert(std::string_view& input, std::string& output);

    /// Appends a last character that was held back in case an accent followed.
    void finish(std::string& output);

private:
    Reached run(char** input, std::size_t* inputLeft, std::string& output);

    iconv_t handle_;
};

} // namespace Kelvo
