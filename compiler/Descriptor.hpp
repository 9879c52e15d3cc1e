// Reads and writes that fail only when the system refuses them. An interrupted call is made again,
// and a non-blocking descriptor is waited for.
#pragma once

#include <span>
#include <string_view>

#include <sys/types.h>

namespace Kelvo {

/// The number of bytes read, which is 0 only at the end; or -1, with errno set.
ssize_t readSome(int descriptor, std::span<char> buffer);

/// Whether all the bytes were written; if not, errno says why.
bool writeAll(int descriptor, std::string_view bytes);

} // namespace Kelvo
