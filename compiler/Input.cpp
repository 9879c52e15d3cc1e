// A decoder takes whole characters from the front of some bytes and says what stopped it. What it
// leaves is either the bad sequence or the beginning of a character, kept for the next read.
#include "Input.hpp"

#include "Descriptor.hpp"
#include "Failure.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Kelvo {

namespace {

using Byte = unsigned char;

// Both ends belong to the range.
struct ByteRange {
    Byte low, high;

    bool holds(Byte byte) const { return low <= byte && byte <= high; }
};

// The lead byte selects the form, which then limits the second byte; later bytes need only be
// continuations. The length counts the lead byte too.
struct Utf8Form {
    ByteRange lead, second;
    std::size_t length;
};

constexpr ByteRange continuation = {0x80, 0xBF};

// The narrower second bytes rule out overlong forms, surrogates and everything above U+10FFFF.
constexpr std::array<Utf8Form, 8> utf8Forms = {{
    {{0xC2, 0xDF}, continuation, 2},
    {{0xE0, 0xE0}, {0xA0, 0xBF}, 3},
    {{0xE1, 0xEC}, continuation, 3},
    {{0xED, 0xED}, {0x80, 0x9F}, 3},
    {{0xEE, 0xEF}, continuation, 3},
    {{0xF0, 0xF0}, {0x90, 0xBF}, 4},
    {{0xF1, 0xF3}, continuation, 4},
    {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
}};

/// Decodes bytes that stand for their own values, up to the first one above `highest`.
Reached decodeBytes(Byte highest, std::string_view& bytes, std::u32string& text) {
    for (; !bytes.empty(); bytes.remove_prefix(1)) {
        const auto byte = static_cast<Byte>(bytes.front());
        // The offending byte stays at the front, where decodeUtf8 looks for a lead byte and
        // readAndDecode finds the value to report. With 0xFF as the highest, this never happens.
        if (byte > highest)
            return Reached::Invalid;
        text += byte;
    }
    return Reached::End;
}

Reached decodeAscii(std::string_view& bytes, std::u32string& text) {
    return decodeBytes(0x7F, bytes, text);
}

Reached decodeLatin1(std::string_view& bytes, std::u32string& text) {
    return decodeBytes(0xFF, bytes, text);
}

Reached decodeUtf8(std::string_view& bytes, std::u32string& text) {
    // Runs of ASCII are taken by decodeAscii, and each stop is at a byte above 0x7F. A longer
    // character leaves the input only once all its bytes have passed, so a cut-off one is kept
    // whole for the next read.
    while (decodeAscii(bytes, text) != Reached::End) {
        const auto lead = static_cast<Byte>(bytes.front());
        const auto* form = std::ranges::find_if(
            utf8Forms, [lead](const Utf8Form& candidate) { return candidate.lead.holds(lead); });
        if (form == utf8Forms.end())
            return Reached::Invalid;
        // Keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and 4. For
        // C3 A9, C3 gives 3, and 3 shifted by 6 with 0x29 added gives U+00E9.
        char32_t c = lead & (0x7FU >> form->length);
        for (std::size_t i = 1; i < form->length; ++i) {
            // Checked byte by byte, so that a wrong second byte is reported at once, even if the
            // rest of the character has not arrived.
            if (i == bytes.size())
                return Reached::Incomplete;
            const auto byte = static_cast<Byte>(bytes[i]);
            if (!(i == 1 ? form->second : continuation).holds(byte))
                return Reached::Invalid;
            c = c << 6 | (byte & 0x3FU);
        }
        text += c;
        bytes.remove_prefix(form->length);
    }
    return Reached::End;
}

template <class Text, class Decoder>
Text readAndDecode(int descriptor, Decoder decode) {
    Text text;
    std::vector<char> buffer(std::size_t{64} * 1024);
    // The first kept bytes of the buffer are an unfinished character from the previous read, and
    // new bytes go right after them.
    for (std::size_t kept = 0;;) {
        const ssize_t count = readSome(descriptor, std::span(buffer).subspan(kept));
        if (count < 0)
            throw readFailure(errno);
        if (count == 0 && kept == 0)
            return text;
        std::string_view bytes(buffer.data(), kept + static_cast<std::size_t>(count));
        // A read of nothing with bytes still kept means that the source ends inside a character,
        // which is as bad as an invalid one.
        if (decode(bytes, text) == Reached::Invalid || count == 0)
            throw decodingFailure(bytes.front());
        kept = bytes.size();
        // The leftover may overlap its new place or already be there, which memcpy would not
        // allow.
        std::memmove(buffer.data(), bytes.data(), kept);
    }
}

std::u32string readAndConvert(int descriptor, const Codeset& codeset) {
    // The byte order is named so that the output matches char32_t in memory and carries no byte
    // order mark.
    Converter converter(codeset.name,
                        std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
    auto utf32 = readAndDecode<std::string>(
        descriptor, [&](auto& bytes, auto& output) { return converter.convert(bytes, output); });
    // Must follow the last read and precede the copy, or a character held back by iconv would be
    // missing from the end.
    converter.finish(utf32);
    std::u32string text(utf32.size() / sizeof(char32_t), U'\0');
    std::memcpy(text.data(), utf32.data(), utf32.size());
    return text;
}

} // namespace

std::u32string readSource(int descriptor, const Codeset& codeset) {
    switch (codeset.encoding) {
    case Encoding::Utf8:
        return readAndDecode<std::u32string>(descriptor, decodeUtf8);
    case Encoding::Ascii:
        return readAndDecode<std::u32string>(descriptor, decodeAscii);
    case Encoding::Latin1:
        return readAndDecode<std::u32string>(descriptor, decodeLatin1);
    default:
        return readAndConvert(descriptor, codeset);
    }
}

} // namespace Kelvo
