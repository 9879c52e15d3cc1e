// Real processes and real descriptors, for the tests.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

/// An open descriptor.
class File {
public:
    explicit File(int descriptor);
    File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~File() { close(); }

    static File open(const std::string& path, int flags);
    static File holding(std::string_view bytes);

    int descriptor() const { return descriptor_; }
    void write(std::string_view bytes) const;
    std::string readOnce() const;
    std::string readAll() const; // from the beginning, if it has one
    void close();

private:
    int descriptor_;
};

struct Channel {
    File reader, writer;

    static Channel pipe();
    static Channel packets(); // each read gives just what one write put in
    static Channel terminal();
};

struct Launch {
    static constexpr int closed = -1;

    std::vector<std::string> command = {KELVOC};
    std::optional<std::string> name = {}; // argv[0], if it is not the command's own
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    std::optional<int> in = {}, out = {}, err = {}; // in place of the files in memory
    std::optional<rlim_t> addressSpace = {};
};

struct Outcome {
    int status; // or minus the signal that ended the process
    std::string out, err;

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);
};

/// A running process, with a stack of 256 KiB.
class Process {
public:
    Process(std::string_view input, const Launch& launch);

    pid_t id() const { return id_; }
    Outcome finish();

private:
    File in_, out_, err_;
    pid_t id_;
};

inline Outcome run(std::string_view input, const Launch& launch = {}) {
    return Process(input, launch).finish();
}

std::string repeated(std::string_view text, std::size_t count);
