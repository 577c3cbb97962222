// The commands for the cloud, started as on a command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Quorvi/platform/linux/posix/LoopScheduler.h"
#include "Quorvi/platform/linux/posix/PosixFileStore.h"
#include "Quorvi/platform/linux/posix/SerialExecutor.h"
#include "Quorvi/platform/linux/propertylist/PropertyListPreferences.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"
#include "tests/support/cloud/PostgresServer.h"
#include "tests/support/desktop/Keyring.h"

namespace quorvi::test {
namespace {

constexpr auto passed =
    "Cloud check passed: signed account access, private-zone write/read and cleanup.\n";

// Runs the program without a display; `input` is a shell redirection of its standard input.
Process run(const std::filesystem::path& home, const std::string& argument,
            const std::string& input = "</dev/null") {
    return Process({"sh", "-c", "exec \"$0\" \"$1\" " + input, builtProgram("quorvi"), argument},
                   {"HOME=" + home.string(), "DISPLAY", "WAYLAND_DISPLAY"});
}
Process check(const std::filesystem::path& home) {
    return run(home, "--cloud-release-check");
}

TEST(CloudCheckProgram, ChecksTheFolderThatThePreferencesName) {
    const TestFolder home;
    // Two at once, in the same folder.
    auto one = check(home.path()), two = check(home.path());
    EXPECT_EQ(one.readAll(), passed);
    EXPECT_EQ(two.readAll(), passed);
    EXPECT_EQ(one.wait(), 0);
    EXPECT_EQ(two.wait(), 0);
    const auto standard = home.path() / ".local/share/Quorvi/cloud";
    EXPECT_TRUE(std::filesystem::is_directory(standard));

    const auto prefer = [&](const std::string& address) {
        LoopScheduler loop;
        PosixFileStore files;
        SerialExecutor disk("disk");
        PropertyListPreferences preferences(files, home.path() / ".config/Quorvi/preferences.plist",
                                            disk, loop);
        preferences.setString("cloudDatabase", address);
        preferences.flush();
    };
    const auto elsewhere = home.path() / "Sync ü";
    prefer("folder:" + elsewhere.string());
    auto three = check(home.path());
    EXPECT_EQ(three.readAll(), passed);
    EXPECT_EQ(three.wait(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere));

    for (const std::string address : {"folder:relative", "gopher://cloud"}) {
        prefer(address);
        auto misled = check(home.path());
        const auto said = misled.readAll();
        EXPECT_TRUE(said.starts_with("Cloud check failed: cloudDatabase: " + address)) << said;
        EXPECT_EQ(misled.wait(), 1);
    }
    prefer("folder:" + elsewhere.string());
    std::filesystem::rename(elsewhere, home.path() / "unmounted");
    auto offline = check(home.path());
    const auto said = offline.readAll();
    EXPECT_TRUE(said.starts_with("Cloud check failed: The folder ")) << said;
    EXPECT_EQ(offline.wait(), 1);
}

TEST(CloudCheckProgram, ReachesAServerWithThePasswordInTheKeyring) {
    const PostgresServer server;
    server.addAccount("ada", "correct horse");
    const Keyring keyring;
    const TestFolder home;
    EXPECT_EQ(run(home.path(), "--cloud-database=" + server.address("ada")).wait(), 0);
    EXPECT_EQ(run(home.path(), "--cloud-database=postgresql://ada:secret@localhost/x").wait(), 1);

    auto without = check(home.path());
    EXPECT_EQ(without.readAll(), "Cloud check: no signed-in iCloud account\n");
    EXPECT_EQ(without.wait(), 2);
    const auto store = [&](const std::string& password) {
        const auto file = home.write("password", password + "\n");
        return run(home.path(), "--store-cloud-password", "<" + file).wait();
    };
    EXPECT_EQ(store("wrong"), 0);
    EXPECT_EQ(check(home.path()).wait(), 2);
    EXPECT_EQ(store("correct horse"), 0);
    auto with = check(home.path());
    EXPECT_EQ(with.readAll(), passed);
    EXPECT_EQ(with.wait(), 0);
    // The password is in no file.
    std::filesystem::remove(home.path() / "password");
    EXPECT_EQ(shell("grep -rl 'correct horse' " + home.path().string()), "");
}

}  // namespace
}  // namespace quorvi::test
