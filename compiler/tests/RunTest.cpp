// The process as a whole: its reports, its statuses and how it writes.
#include "Expected.hpp"
#include "Output.hpp"

#include <gmock/gmock.h>

#include <csignal>
#include <thread>

#include <sys/ioctl.h>

namespace {

// More than two blocks of output.
const std::string longSource = repeated("7 ", 2000);
// At 11 bytes a line this is 22,000 bytes, more than two blocks of 8192.
const std::string longLines = repeated("    push 7\n", 2000);

TEST(Run, ASourceWithoutATokenIsReported) {
    EXPECT_EQ(run(""), noToken());
    EXPECT_EQ(run(" \n "), noToken());
}

TEST(Run, ArgumentsAreIgnored) {
    EXPECT_EQ(run("ret", {.command = {KELVOC, "--help", "file"}}), compiled(retLines));
}

TEST(Run, AReportBeginsWithTheProgramsName) {
    // The name is what follows the last slash, which is nothing for "kc/". The program started is
    // still KELVOC, as name replaces argv[0] alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/opt/tools/kc", "kc: List"}, {"kc", "kc: List"}, {"", ": List"}, {"kc/", ": List"}};
    for (const auto& [name, start] : cases)
        EXPECT_THAT(run("", {.name = name}).err, testing::StartsWith(start));
}

TEST(Run, EarlierLinesComeBeforeTheReport) {
    // Both streams share one offset, so the file shows the order in which they were written.
    const File both = File::holding("");
    run(longSource + "foo", {.out = both.descriptor(), .err = both.descriptor()});
    const Outcome expected = unknownWordAfter(longLines);
    EXPECT_EQ(both.readAll(), expected.out + expected.err);
}

TEST(Run, LostOutputIsAFailureUnlessTheReaderLeft) {
    const File full = File::open("/dev/full", O_WRONLY);
    // The rest of the Channel, with the reader, is destroyed at the end of this statement, so a
    // write here fails with EPIPE.
    const File abandoned = Channel::pipe().writer;
    const std::vector<std::pair<int, Outcome>> cases = {
        {full.descriptor(), reported("<stdout>: write: output error (No space left on device)")},
        {Launch::closed, reported("<stdout>: write: output error (Bad file descriptor)")},
        {abandoned.descriptor(), {0, "", ""}},
    };
    for (const auto& [out, expected] : cases) {
        EXPECT_EQ(run("ret", {.out = out}), expected);
        // The first failure decides; here it is the write, and below it is the word.
        EXPECT_EQ(run(longSource + "foo", {.out = out}), expected);
        // The unknown word comes before the first failed write here, so it decides: the status is
        // 1 even where the reader has left.
        EXPECT_EQ(run("1 foo", {.out = out}), (Outcome{1, "", unknownWordAfter("").err}));
    }
    EXPECT_EQ(run("", {.err = abandoned.descriptor()}).status, 1);
}

TEST(Run, OutputGoesInBlocks) {
    Channel channel = Channel::packets();
    Process process(longSource, {.out = channel.writer.descriptor()});
    // This leaves the process as the sole holder of the writing end, so if it ends early the reads
    // find the end rather than waiting.
    channel.writer.close();
    const std::string expected = withPrologue(longLines);
    for (std::size_t at = 0; at < expected.size(); at += 8192)
        EXPECT_EQ(channel.reader.readOnce(), expected.substr(at, 8192));
    EXPECT_EQ(process.finish().status, 0);
}

TEST(Run, ATerminalGetsEachLineAsItEnds) {
    Channel terminal = Channel::terminal();
    Kelvo::Output output(terminal.writer.descriptor(), Kelvo::codesetNamed("UTF-8"));
    // "thr" has no newline yet and is held back, so "[here]", written straight to the terminal,
    // comes before "three".
    output.write("one\ntwo\nthr");
    terminal.writer.write("[here]");
    output.write("ee\n");

    Process process(longSource, {.out = terminal.writer.descriptor()});
    // Once the process has let go of the device too, reading gives EIO, which readOnce takes for
    // the end.
    terminal.writer.close();
    EXPECT_EQ(terminal.reader.readAll(), "one\ntwo\n[here]three\n" + withPrologue(longLines));
    EXPECT_EQ(process.finish().status, 0);
}

/// Waits until the pipe is empty, or until it is not, and then interrupts the process a few times.
void interruptWhen(bool empty, const Channel& pipe, const Process& process) {
    // Ten thousand looks, 2 ms apart, bound the wait at 20 seconds or a little more.
    for (int looks = 0, interruptions = 0, unread = 0; interruptions < 10; ++looks) {
        ASSERT_LT(looks, 10'000) << "the process has stopped using the pipe";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ioctl(pipe.reader.descriptor(), FIONREAD, &unread);
        if ((unread == 0) == empty && kill(process.id(), SIGPIPE) == 0)
            ++interruptions;
    }
}

TEST(Run, ShortAndInterruptedReadsAndWritesLoseNothing) {
    for (const int flags : {0, O_NONBLOCK}) {
        Channel in = Channel::pipe();
        Channel out = Channel::pipe();
        // The flag belongs to the open end of the pipe and not to the descriptor, so the process
        // gets it too, while the test's own ends still block.
        fcntl(in.reader.descriptor(), F_SETFL, flags);
        fcntl(out.writer.descriptor(), F_SETFL, flags);
        fcntl(out.writer.descriptor(), F_SETPIPE_SZ, 4096); // half a block
        Process process("", {.in = in.reader.descriptor(), .out = out.writer.descriptor()});
        out.writer.close();

        in.writer.write(longSource + "re");
        interruptWhen(true, in, process);
        in.writer.write("t");
        in.writer.close();
        // Nobody reads yet, and the output is larger than the pipe, so the process is held in its
        // writes while the signals come.
        interruptWhen(false, out, process);
        EXPECT_EQ(out.reader.readAll(), withPrologue(longLines + retLines));
        EXPECT_EQ(process.finish(), (Outcome{0, "", ""}));
    }
}

#ifndef UNDER_ADDRESS_SANITIZER // which cannot start in a limited address space
TEST(Run, RunningOutOfMemoryIsReported) {
    constexpr rlim_t limit = 48 << 20;
    const File endless = File::open("/dev/zero", O_RDONLY);
    EXPECT_EQ(run("", {.in = endless.descriptor(), .addressSpace = limit}),
              reported("out of memory"));
    EXPECT_EQ(run(repeated("w", 2'000'000), {.addressSpace = limit}), reported("out of memory"));

    // Between too little to be loaded and enough to work, there is too little to throw.
    Outcome outcome = {1, "", ""};
    // In steps of 16 KiB from 2 MiB, failures are allowed, but not by SIGABRT, which would show as
    // -6. The loop stops at the first success, or at 48 MiB with a failure that the last check
    // catches.
    for (rlim_t bytes = 2 << 20; outcome.status != 0 && bytes < limit; bytes += 16 << 10) {
        outcome = run("ret", {.addressSpace = bytes});
        EXPECT_NE(outcome.status, -SIGABRT) << bytes;
    }
    EXPECT_EQ(outcome, compiled(retLines));
}
#endif

// Every process of these tests has a small stack. Quadratic work would not finish.
TEST(Run, AMillionOfAnything) {
    const auto million = [](std::string_view text) { return repeated(text, 1'000'000); };
    EXPECT_EQ(run(million("7 ")), compiled(million("    push 7\n")));
    EXPECT_EQ(run(million(" ") + "ret"), compiled(retLines));
    EXPECT_EQ(run("ret" + million("\n")), compiled(retLines));
    EXPECT_EQ(run(million(" ")), noToken());
    EXPECT_EQ(run(million("w")), unknownWordAfter(""));
    // 10^1000000 is a multiple of 2^64, so a million nines, one less, wrap around to -1.
    EXPECT_EQ(run(million("9")), compiled("    push -1\n"));
    EXPECT_EQ(run(million("9") + 'x'), unknownWordAfter(""));
    EXPECT_EQ(run('-' + million("9") + 'x'), unknownWordAfter(""));
}

} // namespace
