#include "Descriptor.hpp"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace Kelvo {

namespace {

/// After a failed call: whether to make it again, once the descriptor is ready for it.
bool worthRetrying(int descriptor, short readiness) {
    pollfd wanted{descriptor, readiness, 0};
    if (errno == EAGAIN && poll(&wanted, 1, -1) >= 0)
        return true;
    return errno == EINTR;
}

} // namespace

ssize_t readSome(int descriptor, std::span<char> buffer) {
    for (;;) {
        const ssize_t count = read(descriptor, buffer.data(), buffer.size());
        if (count >= 0 || !worthRetrying(descriptor, POLLIN))
            return count;
    }
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
        else if (!worthRetrying(descriptor, POLLOUT))
            return false;
    }
    return true;
}

} // namespace Kelvo
