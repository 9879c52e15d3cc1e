// Reading and decoding the source.
#include "Input.hpp"
#include "Expected.hpp"
#include "Failure.hpp"

#include <gtest/gtest.h>

using namespace Kelvo;
using namespace std::string_literals;

namespace {

/// The text, or the first byte of the sequence that does not decode.
using Decoded = std::variant<std::u32string, int>;

// A failure is turned back into its byte by reading the number after the last space of the
// message. stoi stops at the closing bracket, so "from 195)" gives 195.
Decoded decode(const char* codeset, const File& file) {
    try {
        return readSource(file.descriptor(), codesetNamed(codeset));
    } catch (const Failure& failure) {
        const std::string message = failure.what();
        return std::stoi(message.substr(message.rfind(' ')));
    }
}

TEST(Input, EachCodesetDecodesTheSameAtOnceAndByteByByte) {
    // The suffix s keeps the zero bytes, at the first of which a plain literal would end. Among
    // the rejected UTF-8 are longer forms than needed (C1 BF for 7F, E0 9F BF for 7FF), a
    // surrogate (ED A0 80 for D800) and a value past 10FFFF (F4 90 80 80 for 110000).
    const std::vector<std::tuple<const char*, std::string, Decoded>> cases = {
        {"UTF-8", "a\0\r\n\x7F"s, U"a\0\r\n\x7F"s},
        {"utf8", "\uFEFF\u0080\u07FF\u0800\uD7FF\uE000", U"\uFEFF\u0080\u07FF\u0800\uD7FF\uE000"},
        {"u-t-f-8", "\u20AC\U00010000\U000FFFFF\U0010FFFF",
         U"\u20AC\U00010000\U000FFFFF\U0010FFFF"},
        {"UTF-8", "a\x80", 0x80},
        {"UTF-8", "\xC1\xBF", 0xC1},
        {"UTF-8", "\xC3(", 0xC3},
        {"UTF-8", "\xE0\x9F\xBF", 0xE0},
        {"UTF-8", "\xE2\x82", 0xE2},
        {"UTF-8", "\xE2\x82\xC0", 0xE2},
        {"UTF-8", "\xED\xA0\x80", 0xED},
        {"UTF-8", "\xF0\x8F\xBF\xBF", 0xF0},
        {"UTF-8", "\xF4\x90\x80\x80", 0xF4},
        {"UTF-8", "\xF5\x80\x80\x80", 0xF5},
        {"ANSI_X3.4-1968", "\0\x7F"s, U"\0\x7F"s},
        {"us", "a\x80", 0x80},
        {"l1", "\0\x80\xE9\xFF"s, U"\0\x80\xE9\xFF"s},
        {"UTF16", "\xFE\xFF\0a"s, U"a"},
        {"utf-16-le", "a\0\x3D\xD8\0\xDE"s, U"a\U0001F600"},
        {"UTF16BE", "\xD8\x3D\0a"s, 0xD8},
        {"UTF16BE", "\0a\x01"s, 0x01},
        {"UTF32", "\xFF\xFE\0\0a\0\0\0"s, U"a"},
        {"UTF32BE", "\0\x01\xF6\0"s, U"\U0001F600"},
        {"UTF32LE", "\x07\0\x11\0"s, 0x07},
        {"UTF32LE", "\x07\xD8\0\0"s, 0x07},
        {"EUC-JP", "a\xA4\xA2", U"a\u3042"},
        {"EUC-JP", "a\xA4", 0xA4},
        {"EUC-JP", "\xA4 ", 0xA4},
        {"CP949", "a\xA2\xE8", 0xA2}, // iconv steps over this before it rejects it
        {"CP949", "\xA2\xE8 a", 0xA2},
        {"CP1258", "ret", U"ret"}, // each letter is held back until the next one comes
    };
    for (const auto& [codeset, bytes, expected] : cases) {
        SCOPED_TRACE(codeset + testing::PrintToString(bytes));
        EXPECT_EQ(decode(codeset, File::holding(bytes)), expected);

        // One byte to a packet makes one byte to a read, so a longer sequence is split between
        // reads.
        Channel channel = Channel::packets();
        for (const char& byte : bytes)
            channel.writer.write({&byte, 1});
        // Without this the reader would wait for ever after the last byte instead of finding the
        // end.
        channel.writer.close();
        EXPECT_EQ(decode(codeset, channel.reader), expected);
    }
}

TEST(Input, LongTextsLoseNothingBetweenReads) {
    // The leading a puts the two-byte EUC-JP characters at odd offsets, so a read that ends at an
    // even one cuts a character in half.
    const Decoded expected = U'a' + std::u32string(100'000, U'\u3042');
    EXPECT_TRUE(decode("UTF-8", File::holding('a' + repeated("\u3042", 100'000))) == expected);
    EXPECT_TRUE(decode("EUC-JP", File::holding('a' + repeated("\xA4\xA2", 100'000))) == expected);
}

TEST(Input, TheLocaleChoosesTheCodeset) {
    // The source has been decoded if the compiler gets as far as finding that what follows the 1
    // is an unknown word.
    const Outcome decodes = unknownWordAfter("    push 1\n");
    // LC_ALL counts before LC_CTYPE, and that before LANG. An undecodable byte is reported even
    // when an unknown word stands before it, and then no output is expected, not even the
    // prologue.
    const std::vector<std::tuple<std::vector<std::string>, std::string, Outcome>> cases = {
        {{}, "1 \xC3\xA9", undecodable(195)},
        {{"LANG=nowhere"}, "1 \xC3\xA9", undecodable(195)},
        {{"LANG=C.UTF-8"}, "1 \xC3\xA9", decodes},
        {{"LANG=C.UTF-8"}, "1 foo \xFF", undecodable(255)},
        {{"LANG=C.UTF-8", "LC_CTYPE=latin1"}, "1 \xFF", decodes},
        {{"LC_CTYPE=latin1", "LC_ALL=eucjp"}, "1 \xFF", undecodable(255)},
        {{"LC_ALL=eucjp"}, "1 \xA4\xA2", decodes},
        {{"LC_ALL=UNHEARD-OF"}, "1", reported("cannot convert text from UNHEARD-OF to UTF-32LE")},
    };
    for (const auto& [environment, source, expected] : cases)
        EXPECT_EQ(run(source, {.environment = environment}), expected)
            << testing::PrintToString(environment);
}

TEST(Input, TheOutputIsInTheLocalesCodesetToo) {
    const auto wide = [](const std::string& text) {
        std::string bytes;
        for (const char c : text)
            bytes += {'\0', c};
        return bytes;
    };
    EXPECT_EQ(run(wide("ret"), {.environment = {"LC_ALL=UTF-16BE"}}),
              (Outcome{0, wide(withPrologue(retLines)), ""}));
}

TEST(Input, ABadSequenceIsReportedWhileTheWriterIsStillOpen) {
    for (const char* locale : {"LC_ALL=C.UTF-8", "LC_ALL=C", "LC_ALL=eucjp"}) {
        const Channel pipe = Channel::pipe();
        // E0 80 is already wrong in these codesets, whatever follows. The writer stays open until
        // the end of the turn, so a compiler that waited for the end of the input would hang here
        // until its alarm.
        pipe.writer.write("1 \xE0\x80");
        EXPECT_EQ(run("", {.environment = {locale}, .in = pipe.reader.descriptor()}),
                  undecodable(0xE0));
    }
}

TEST(Input, ARefusedReadIsReported) {
    // The directory opens but cannot be read. The temporary File lives until the whole expression
    // ends, so its descriptor is open when the process starts.
    EXPECT_EQ(run("", {.in = File::open("/", O_RDONLY).descriptor()}),
              reported("<stdin>: read: input error (Is a directory)"));
    EXPECT_EQ(run("", {.in = Launch::closed}),
              reported("<stdin>: read: input error (Bad file descriptor)"));
}

} // namespace
