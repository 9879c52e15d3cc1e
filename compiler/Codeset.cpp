/*
 * Sorts a locale's codeset name into an encoding, and wraps iconv for conversions between named
 * encodings. A Converter keeps one iconv handle from construction to destruction. Both convert and
 * finish work through run, and conversion state stays in the handle between calls, so pieces must
 * be passed in order and finish comes last.
 */
#include "Codeset.hpp"

#include "Failure.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace Kelvo {

namespace {

constexpr std::array unicodeNames = {"UTF-8",  "UTF-16",   "UTF-16LE", "UTF-16BE",
                                     "UTF-32", "UTF-32LE", "UTF-32BE"};

constexpr std::array asciiNames = {
    "ANSI_X3.4-1968", "iso-ir-6", "ANSI_X3.4-1986", "ISO_646.irv:1991", "US-ASCII", "us", "IBM367",
    "cp367",          "csASCII",  "ASCII",          "ISO646-US"};

constexpr std::array latin1Names = {"ISO_8859-1:1987", "iso-ir-100", "ISO_8859-1",
                                    "ISO-8859-1",      "latin1",     "l1",
                                    "IBM819",          "CP819",      "csISOLatin1"};

/// Upper case and without hyphens, whatever the locale's idea of case.
std::string folded(std::string_view name) {
    std::string result;
    for (const char c : name)
        if (c != '-')
            result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return result;
}

} // namespace

// Unicode names match whatever their hyphens and ASCII case, so utf8 gives UTF-8, while ASCII and
// Latin-1 names must match exactly. An unlisted name is passed on unchanged, and is first tested
// when a Converter is opened with it.
Codeset codesetNamed(std::string_view name) {
    for (const std::string_view known : unicodeNames)
        if (folded(known) == folded(name))
            return {known == "UTF-8" ? Encoding::Utf8 : Encoding::Other, std::string(known)};
    if (std::ranges::count(asciiNames, name) != 0)
        return {Encoding::Ascii, "ASCII"};
    if (std::ranges::count(latin1Names, name) != 0)
        return {Encoding::Latin1, "ISO-8859-1"};
    return {Encoding::Other, std::string(name)};
}

Converter::Converter(const std::string& from, const std::string& to)
    : handle_(iconv_open(to.c_str(), from.c_str())) {
    // iconv_open reports failure as -1 in the handle's type. Throwing from the constructor keeps
    // the destructor from running, so iconv_close never gets that value.
    if (reinterpret_cast<std::intptr_t>(handle_) == -1)
        throw codesetFailure(from, to);
}

Converter::~Converter() { iconv_close(handle_); }

Reached Converter::convert(std::string_view& input, std::string& output) {
    char* next = const_cast<char*>(input.data()); // iconv only reads it
    std::size_t left = input.size();
    const Reached reached = run(&next, &left, output);
    // The C library can step over a sequence before it rejects it, as with A2 E8 in CP949. It does
    // the same when given that sequence alone, which shows how far to step back.
    const std::size_t taken = input.size() - left;
    // Retries the last byte taken, then the last two. For A2 E8, a rejection at back = 2 that
    // leaves no rest makes the input start at A2 again.
    for (std::size_t back = 1; reached == Reached::Invalid && back <= taken && back <= 2; ++back) {
        char* suspect = next - back;
        std::size_t rest = back;
        if (std::string ignored; run(&suspect, &rest, ignored) == Reached::Invalid && rest == 0) {
            input.remove_prefix(taken - back);
            return reached;
        }
    }
    input.remove_prefix(taken);
    return reached;
}

// Null input asks iconv to write out whatever its state still holds.
void Converter::finish(std::string& output) { run(nullptr, nullptr, output); }

Reached Converter::run(char** input, std::size_t* inputLeft, std::string& output) {
    for (;;) {
        std::array<char, 4096> block;
        char* end = block.data();
        std::size_t room = block.size();
        const bool stopped = iconv(handle_, input, inputLeft, &end, &room) == SIZE_MAX;
        // Saved at once, because the append may allocate and change errno.
        const int error = errno;
        output.append(block.data(), end);
        if (!stopped)
            return Reached::End;
        // E2BIG only means that the block is full. iconv has already advanced the input past what
        // it converted, so the next round continues from there.
        if (error != E2BIG)
            return error == EINVAL ? Reached::Incomplete : Reached::Invalid;
    }
}

} // namespace Kelvo
