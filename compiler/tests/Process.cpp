/*
 * Starts programs with chosen streams, arguments and environment, and gathers their status and
 * output. A Process puts its input into a file in memory and forks; the child installs its streams
 * and limits and becomes the program, while the parent keeps the same files and reads them back
 * once the child has ended. A stream that the Launch replaces leaves its file empty, so that text
 * is missing from the Outcome. A checked call that fails throws std::system_error, while a child
 * that cannot set its limits exits with 126, and one that cannot start the program with 127.
 */
#include "Process.hpp"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

template <class Result>
Result checked(Result result) {
    if (result < 0)
        throw std::system_error(errno, std::generic_category());
    return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void limit(int resource, rlim_t bytes) {
    const rlimit both = {bytes, bytes};
    if (setrlimit(resource, &both) != 0)
        _exit(126);
}

[[noreturn]] void become(Launch launch, const std::array<int, 3>& streams) {
    // dup2 leaves the close-on-exec flag off the copy, so these streams survive exec while the
    // originals that carry the flag are closed.
    for (int target = 0; target < 3; ++target)
        streams[target] == Launch::closed ? close(target) : dup2(streams[target], target);
    // Kept before argv[0] is replaced, so that the real program is found even when the name is
    // empty.
    const std::string program = launch.command[0];
    launch.command[0] = launch.name.value_or(program);
    launch.environment.emplace_back("LOCPATH=" LOCALES);
    const auto arguments = pointersTo(launch.command);
    const auto environment = pointersTo(launch.environment);
    std::signal(SIGPIPE, SIG_DFL);
    alarm(120); // a process that hangs ends, and fails its test
    limit(RLIMIT_STACK, rlim_t{256} * 1024);
    if (launch.addressSpace)
        limit(RLIMIT_AS, *launch.addressSpace);
    // The search uses this process's own PATH, not the new environment, so nasm is found although
    // no PATH is passed on. The call returns only on failure.
    execvpe(program.c_str(), arguments.data(), environment.data());
    perror(program.c_str());
    _exit(127);
}

} // namespace

File::File(int descriptor) : descriptor_(checked(descriptor)) {}

File File::open(const std::string& path, int flags) {
    return File(::open(path.c_str(), flags | O_CLOEXEC, 0600));
}

File File::holding(std::string_view bytes) {
    File file(memfd_create("test", MFD_CLOEXEC));
    file.write(bytes);
    // The child shares this offset, so without the return to 0 it would find the end at once.
    lseek(file.descriptor_, 0, SEEK_SET);
    return file;
}

void File::write(std::string_view bytes) const {
    while (!bytes.empty())
        bytes.remove_prefix(checked(::write(descriptor_, bytes.data(), bytes.size())));
}

std::string File::readOnce() const {
    std::string bytes(65536, '\0');
    const ssize_t count = read(descriptor_, bytes.data(), bytes.size());
    const bool hungUp = count < 0 && errno == EIO; // how a terminal ends
    bytes.resize(hungUp ? 0 : checked(count));
    return bytes;
}

std::string File::readAll() const {
    // The child's writes have moved the shared offset to the end. On a pipe or a terminal the call
    // fails, and reading starts with what is waiting.
    lseek(descriptor_, 0, SEEK_SET);
    std::string all;
    for (std::string more; !(more = readOnce()).empty();)
        all += more;
    return all;
}

void File::close() {
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
}

Channel Channel::pipe() {
    std::array<int, 2> ends{};
    checked(pipe2(ends.data(), O_CLOEXEC));
    return {File(ends[0]), File(ends[1])};
}

Channel Channel::packets() {
    std::array<int, 2> ends{};
    checked(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()));
    return {File(ends[0]), File(ends[1])};
}

Channel Channel::terminal() {
    File screen = File::open("/dev/ptmx", O_RDWR | O_NOCTTY);
    checked(unlockpt(screen.descriptor()));
    File device = File::open(ptsname(screen.descriptor()), O_RDWR | O_NOCTTY);
    termios modes{};
    checked(tcgetattr(device.descriptor(), &modes));
    // Raw mode keeps a newline from being turned into a carriage return and a newline.
    cfmakeraw(&modes);
    checked(tcsetattr(device.descriptor(), TCSANOW, &modes));
    return {std::move(screen), std::move(device)};
}

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "status " << outcome.status << ", " << outcome.out.size() << " bytes out "
                  << testing::PrintToString(outcome.out.substr(0, 1000)) << ", err "
                  << testing::PrintToString(outcome.err);
}

Process::Process(std::string_view input, const Launch& launch)
    : in_(File::holding(input)), out_(File::holding("")), err_(File::holding("")),
      id_(checked(fork())) {
    // The files exist before the fork because the members are declared in that order. become does
    // not return, so the child does not go on with the tests.
    if (id_ == 0)
        become(launch,
               {launch.in.value_or(in_.descriptor()), launch.out.value_or(out_.descriptor()),
                launch.err.value_or(err_.descriptor())});
}

Outcome Process::finish() {
    int status = 0;
    // Waiting comes first, so that the files are complete. A second call would find no child and
    // throw.
    checked(waitpid(id_, &status, 0));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), out_.readAll(),
            err_.readAll()};
}

std::string repeated(std::string_view text, std::size_t count) {
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}
