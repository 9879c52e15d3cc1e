// Compiled programs, assembled, linked and run.
#include "Expected.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Programs : public testing::Test {
protected:
    // mkdtemp replaces the X's in folder_ itself, so the later paths lead to the new folder.
    void SetUp() override { ASSERT_NE(mkdtemp(folder_.data()), nullptr); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    /// `printed` is without the seven zero bytes that follow each character.
    void expectPrints(const std::string& source, const std::string& printed) {
        const std::string program = folder_ + "/program";
        // A test may come here several times with the same path, and without O_TRUNC a shorter
        // program would keep the tail of the one before.
        const File assembly = File::open(program + ".asm", O_WRONLY | O_CREAT | O_TRUNC);
        const Outcome silent = {0, "", ""};
        ASSERT_EQ(run(source, {.out = assembly.descriptor()}), silent);
        ASSERT_EQ(run("", {.command = {"nasm", "-f", "elf64", program + ".asm"}}), silent);
        ASSERT_EQ(run("", {.command = {"ld", program + ".o", "-o", program}}), silent);

        // The expected bytes of "5\n" are thus 16: 35, seven zeros, 0A and seven zeros.
        std::string slots;
        for (const char c : printed)
            slots.append(1, c).append(7, '\0');
        EXPECT_EQ(run("", {.command = {program}}), (Outcome{0, slots, ""})) << source;
    }

private:
    std::string folder_ = testing::TempDir() + "kelvo-XXXXXX";
};

TEST_F(Programs, EveryWordDoesItsWork) {
    expectPrints("2 3 + . 2 3 - . ret", "5\n-1\n");
    expectPrints("1 2 3 drop . dup . . ret", "2\n1\n1\n");
    expectPrints("1 2 3 swap . . . ret", "2\n3\n1\n");
    expectPrints("1 . ret 2 .", "1\n");
}

TEST_F(Programs, EverySizeOfValueIsPushedAndPrinted) {
    std::vector<std::uint64_t> edges = {2863311539};
    for (int bit = 0; bit < 64; ++bit)
        edges.push_back(std::uint64_t{1} << bit);
    // The type is unsigned, so 10^19 still fits; it is past INT64_MAX and ends the loop.
    for (std::uint64_t power = 1; power < INT64_MAX; power *= 10)
        edges.push_back(power);

    std::string source, printed;
    for (const std::uint64_t edge : edges) {
        // Unsigned arithmetic wraps: for the edge 1 these are 0, 1, 2, -2 and -1 once signed, and
        // for 2^63 the second is the least signed value.
        for (const std::uint64_t bits : {edge - 1, edge, edge + 1, -edge - 1, -edge}) {
            const std::string literal = std::to_string(static_cast<std::int64_t>(bits));
            source += literal + " . ";
            printed += literal + '\n';
        }
    }
    // The 77 lies below everything else and must come out last, which shows that the pairs before
    // it leave the stack as it was.
    expectPrints("77 " + source + ". ret", printed + "77\n");
}

TEST_F(Programs, TheExamplesPrintWhatIsBesideThem) {
    int examples = 0;
    for (std::filesystem::path path : std::filesystem::directory_iterator(SOURCES "/examples")) {
        if (path.extension() != ".kelvo")
            continue;
        const std::string source = File::open(path, O_RDONLY).readAll();
        expectPrints(source, File::open(path.replace_extension(".out"), O_RDONLY).readAll());
        ++examples;
    }
    // Without this a folder with no examples would pass.
    EXPECT_GT(examples, 0);
}

} // namespace
