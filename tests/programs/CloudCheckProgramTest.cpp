// The commands for the cloud, started as on a command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"
#include "tests/support/cloud/PostgresServer.h"
#include "tests/support/desktop/Keyring.h"

namespace quorvi::test {
namespace {

constexpr auto passed =
    "0 Cloud check passed: signed account access, private-zone write/read and cleanup.\n";

// Runs the program without a display; `input` is a shell redirection of its standard input.
Process run(const std::filesystem::path& home, const std::string& argument,
            const std::string& input = "</dev/null") {
    return Process({"sh", "-c", "exec \"$0\" \"$1\" " + input, builtProgram("quorvi"), argument},
                   {"HOME=" + home.string(), "DISPLAY", "WAYLAND_DISPLAY"});
}
// Returns the exit code and what the check prints.
std::string check(const std::filesystem::path& home) {
    auto program = run(home, "--cloud-release-check");
    const auto printed = program.readAll();
    return std::to_string(program.wait()) + " " + printed;
}

TEST(CloudCheckProgram, ChecksTheFolderThatThePreferencesName) {
    const TestFolder home;
    EXPECT_EQ(check(home.path()), passed);
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / ".local/share/Quorvi/cloud"));

    const auto elsewhere = home.path() / "Sync ü";
    EXPECT_EQ(run(home.path(), "--cloud-database=folder:" + elsewhere.string()).wait(), 0);
    for (const std::string wrong : {"folder:relative", "gopher://cloud"})
        EXPECT_EQ(run(home.path(), "--cloud-database=" + wrong).wait(), 1);
    EXPECT_EQ(check(home.path()), passed);
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere));
    std::filesystem::rename(elsewhere, home.path() / "unmounted");
    EXPECT_TRUE(check(home.path()).starts_with("1 Cloud check failed: The folder "));
    // It is not known where the cloud is; and other arguments do not matter.
    std::ofstream(home.path() / ".config/Quorvi/preferences.plist") << "damaged";
    auto unknown = run(home.path(), "--cloud-release-check", "--hep </dev/null");
    EXPECT_TRUE(unknown.readAll().starts_with("Cloud check failed: Preferences could not be "));
    EXPECT_EQ(unknown.wait(), 1);
}

TEST(CloudCheckProgram, ReachesAServerWithThePasswordInTheKeyring) {
    const PostgresServer server;
    server.addAccount("ada", "correct horse");
    const Keyring keyring;
    const TestFolder home;
    EXPECT_EQ(run(home.path(), "--cloud-database=" + server.address("ada")).wait(), 0);
    EXPECT_EQ(run(home.path(), "--cloud-database=postgresql://ada:secret@localhost/x").wait(), 1);

    EXPECT_TRUE(check(home.path()).starts_with("2 Cloud check: the server does not let you in."));
    const auto store = [&](const std::string& password) {
        const auto file = home.write("password", password + "\n");
        return run(home.path(), "--store-cloud-password", "<" + file).wait();
    };
    EXPECT_EQ(store("wrong"), 0);
    EXPECT_TRUE(check(home.path()).starts_with("2 "));
    EXPECT_EQ(store("correct horse"), 0);
    EXPECT_EQ(check(home.path()), passed);
    // The password is in no file.
    std::filesystem::remove(home.path() / "password");
    EXPECT_EQ(shell("grep -rl 'correct horse' " + home.path().string()), "");
}

}  // namespace
}  // namespace quorvi::test
