// kelvoc: a Kelvo program on standard input becomes NASM assembly on standard output.
#include "Descriptor.hpp"
#include "Emitter.hpp"
#include "Failure.hpp"
#include "Input.hpp"
#include "Tokenizer.hpp"

#include <clocale>
#include <csignal>

#include <langinfo.h>
#include <unistd.h>

namespace Kelvo {

namespace {

/// A write to a pipe without a reader then fails with EPIPE, instead of ending the process.
void surviveBrokenPipes() {
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigaction(SIGPIPE, &action, nullptr);
}

void compile() {
    const Codeset codeset = codesetNamed(nl_langinfo(CODESET));
    const auto program = parseProgram(readSource(STDIN_FILENO, codeset));
    Output output(STDOUT_FILENO, codeset);
    try {
        emitProgram(program, output);
    } catch (...) {
        output.flushQuietly();
        throw;
    }
    output.flush();
}

/// Allocates nothing, since the failure may be that there is nothing left to allocate.
void report(std::string_view programPath, std::string_view message) {
    const std::string_view name = programPath.substr(programPath.rfind('/') + 1);
    for (const auto piece : std::array<std::string_view, 4>{name, ": ", message, "\n"})
        writeAll(STDERR_FILENO, piece);
}

} // namespace

} // namespace Kelvo

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    Kelvo::surviveBrokenPipes();
    static const char* const programPath = argc > 0 ? argv[0] : "";
    // With next to no memory, even std::bad_alloc cannot be thrown.
    std::set_terminate([] {
        Kelvo::report(programPath, Kelvo::outOfMemoryMessage);
        _exit(1);
    });
    try {
        Kelvo::compile();
        return 0;
    } catch (const Kelvo::BrokenPipe&) {
        return 0;
    } catch (const std::bad_alloc&) {
        Kelvo::report(programPath, Kelvo::outOfMemoryMessage);
    } catch (const std::exception& failure) {
        Kelvo::report(programPath, failure.what());
    }
    return 1;
}
