#include "Quorvi/platform/linux/postgres/PostgresCloudDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Quorvi/platform/linux/postgres/PostgresAddress.h"
#include "tests/support/Paths.h"
#include "tests/support/cloud/PostgresMachines.h"

namespace quorvi::test {
namespace {

using namespace std::chrono_literals;
namespace code = cloudErrorCode;

class PostgresCloudDatabaseTest : public testing::Test, protected PostgresDesk {
protected:
    static PostgresServer& server() {
        static PostgresServer one;
        return one;
    }
    std::unique_ptr<PostgresCloudDatabase> machineOf(const std::string& account,
                                                     const std::string& secret = "pass word") {
        return machine(server().address(account), {}, secret);
    }
};

TEST(PostgresAddressTest, RefusesWhatHoldsAPasswordAndVerifiesServersElsewhere) {
    for (const auto* address : {"postgresql://anna:hunter2@cloud.example.org/quorvi",
                                "postgresql://anna@cloud.example.org/quorvi?password=hunter2",
                                "postgresql://anna@cloud.example.org/quorvi?sslpassword=hunter2",
                                "host=cloud.example.org password=hunter2", "postgresql://[",
                                "https://cloud.example.org"}) {
        const auto refusal = PostgresCloudDatabase::refusal(address);
        ASSERT_TRUE(refusal) << address;
        EXPECT_EQ(refusal->english().find("hunter2"), std::string::npos);
    }
    const auto mode = [](const std::string& address) {
        const PostgresAddress parsed(address);
        for (const auto& [keyword, value] : parsed.parameters())
            if (keyword == "sslmode") return value;
        return std::string();
    };
    EXPECT_EQ(mode("postgresql://anna@cloud.example.org/quorvi"), "verify-full");
    EXPECT_EQ(mode("postgresql://anna@127.0.0.1,cloud.example.org/quorvi"), "verify-full");
    EXPECT_EQ(mode("postgresql://anna@localhost/quorvi?hostaddr=192.0.2.1"), "verify-full");
    EXPECT_EQ(mode("postgresql:///quorvi?service=elsewhere"), "verify-full");
    EXPECT_EQ(mode("postgresql:///quorvi"), "verify-full");  // the environment may name a host
    EXPECT_EQ(mode("postgresql://anna@127.0.0.1/quorvi"), "prefer");
    EXPECT_EQ(mode("postgresql:///quorvi?host=/run/postgresql"), "prefer");
    EXPECT_EQ(mode("postgresql://anna@cloud.example.org/quorvi?sslmode=verify-ca"), "verify-ca");
}

TEST_F(PostgresCloudDatabaseTest, SaysWhatIsWrongWithALogin) {
    const auto user = newAccount(server());
    const auto status = [&](const std::string& account, const std::string& secret) {
        return get(machineOf(account, secret)->accountStatus({}));
    };
    EXPECT_EQ(status(user, "pass word"), CloudAccountStatus::available);
    EXPECT_EQ(status(user, "wrong"), CloudAccountStatus::noAccount);
    EXPECT_EQ(status("nobody", "pass word"), CloudAccountStatus::noAccount);
    EXPECT_EQ(code(machineOf(user, "wrong")->zoneChanges("", {})), code::notAuthenticated);
    {
        PostgresCloudDatabase without(loop, server().address(user), nullptr);
        EXPECT_EQ(get(without.accountStatus({})), CloudAccountStatus::noAccount);
    }
    server().sql("CREATE DATABASE bare");
    server().sql("CREATE ROLE guest LOGIN PASSWORD 'pass word'");
    server().sql("GRANT CONNECT ON DATABASE quorvi TO guest");
    EXPECT_EQ(code(machineOf("guest")->accountStatus({})), code::permissionFailure);
    const auto address = server().address(user);
    const auto here = address.substr(0, address.rfind('/'));
    const std::pair<std::string, int> wrong[]{
        {here + "/bare", code::badContainer},
        {here + "/nowhere", code::badContainer},
        {"postgresql://anna@127.0.0.1:1/quorvi", code::networkUnavailable},
        {"postgresql://anna@host.invalid/quorvi?sslmode=require", code::networkUnavailable},
        {"postgresql://anna:secret@127.0.0.1/quorvi", code::invalidArguments},
    };
    for (const auto& [where, expected] : wrong)
        EXPECT_EQ(code(machine(where)->userRecordName({})), expected) << where;

    server().sql("ALTER ROLE " + user + " CONNECTION LIMIT 1");
    const auto one = machineOf(user);
    EXPECT_EQ(get(one->accountStatus({})), CloudAccountStatus::available);
    const auto error = failure(machineOf(user)->accountStatus({}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), code::requestRateLimited);
    EXPECT_TRUE(error->retryAfter());
}

TEST_F(PostgresCloudDatabaseTest, ReadsThePasswordFromTheUsualFile) {
    const auto user = newAccount(server(), "colon : and \\ back");
    TestFolder folder;
    const auto file = folder.write(
        "pass", "127.0.0.1:" + server().port() + ":quorvi:" + user + ":colon \\: and \\\\ back\n");
    chmod(file.c_str(), 0600);
    PostgresCloudDatabase database(loop, server().address(user, "?passfile=" + file), nullptr);
    EXPECT_EQ(get(database.accountStatus({})), CloudAccountStatus::available);
}

// What an account may try in SQL on a connection of its own.
TEST_F(PostgresCloudDatabaseTest, KeepsAccountsApartForWhoeverSpeaksSql) {
    const auto owner = newAccount(server());
    const std::string thief = "thief";
    server().addAccount(thief, "x");
    const auto mine = machineOf(owner);
    get(mine->saveZone("Notes", {}));
    get(mine->saveRecords({noteRecord("letter", "private")}, {}));
    const auto attempt = [&](const std::string& sql) { return server().sqlAs(thief, "x", sql); };
    for (const auto* table : {"accounts", "zones", "records"})
        EXPECT_EQ(attempt("SELECT count(*) FROM quorvi." + std::string(table)), "0\n");
    for (const auto& statement :
         {"INSERT INTO quorvi.records VALUES ('" + owner + "', 1, 1, 'x', 'Note', '')",
          "INSERT INTO quorvi.accounts (account) VALUES ('" + owner + "')",
          "SET ROLE " + owner + "; SELECT * FROM quorvi.records",
          std::string("SET ROLE quorvi_owner"),
          std::string("SET row_security = off; SELECT * FROM quorvi.records"),
          std::string("ALTER TABLE quorvi.records DISABLE ROW LEVEL SECURITY"),
          std::string("CREATE TABLE quorvi.mine ()"), std::string("CREATE TEMPORARY TABLE mine ()"),
          std::string("UPDATE quorvi.server SET push = false"),
          std::string("DELETE FROM quorvi.records"), std::string("SELECT lo_create(0)"),
          std::string("SELECT pg_advisory_lock(1)"),
          std::string("BEGIN; LOCK TABLE quorvi.records"),
          std::string("SELECT * FROM quorvi.accounts FOR UPDATE")})
        EXPECT_NE(attempt(statement).find("ERROR"), std::string::npos) << statement;
    EXPECT_EQ(attempt("SHOW lock_timeout"), "10s\n");
    // The owner of the tables is subject to the policies too, because they are forced.
    EXPECT_EQ(server().sql("SET ROLE quorvi_owner; SELECT count(*) FROM quorvi.records"), "0\n");
    EXPECT_EQ(textOf(*get(mine->fetchRecord({"Notes", "letter"}, {})).payload), "private");
}

// A transaction that takes an early version and commits late must not be passed by readers.
TEST_F(PostgresCloudDatabaseTest, MissesNoTransactionThatCommitsLate) {
    const auto user = newAccount(server());
    const auto writer = machineOf(user), reader = machineOf(user);
    get(writer->saveZone("Notes", {}));
    // Like another device, but with a transaction that stays open until a file appears.
    Process late({"sh", "-c",
                  "(echo \"BEGIN; SELECT code FROM quorvi.save_records('Notes', '{late}', "
                  "'{Note}', '{0}', '{}'::bytea[] || 'x'::bytea);\"; "
                  "while [ ! -e " +
                      (server().folder() / "commit").string() +
                      " ]; do sleep 0.02; done; echo 'COMMIT; SELECT 77;') | "
                      "PGPASSWORD='pass word' psql -XqAt -h " +
                      server().folder().string() + " -p " + server().port() + " -U " + user +
                      " -d quorvi"});
    EXPECT_EQ(late.readLine(), "0");
    Running<std::vector<CloudSaveResult>> prompt(
        writer->saveRecords({noteRecord("prompt", "y")}, {}));
    auto page = get(reader->recordChanges("Notes", "", {}));
    const auto early = page.modified.size();
    outputOf({"touch", server().folder() / "commit"});
    EXPECT_EQ(late.readLine(), "77");
    ASSERT_TRUE(ends(prompt));
    ASSERT_TRUE(prompt.value()) << prompt.failure();
    EXPECT_FALSE(prompt.value()->at(0).error);
    EXPECT_EQ(early, 0u);
    std::set<std::string> names;
    page = get(reader->recordChanges("Notes", page.token, {}));
    for (const auto& one : page.modified) names.insert(one.id.name);
    EXPECT_EQ(names, (std::set<std::string>{"late", "prompt"}));
}

TEST_F(PostgresCloudDatabaseTest, RefusesEachRecordThatCannotBeSaved) {
    const auto user = newAccount(server());
    const auto database = machineOf(user);
    get(database->saveZone("Notes", {}));
    get(database->saveZone("Other", {}));
    constexpr auto changed = code::serverRecordChanged;
    const std::pair<CloudRecord, int> cases[]{
        {noteRecord("a", "x"), 0},
        {noteRecord("a", "the same name again"), changed},
        {noteRecord("a", "elsewhere", "", "Other"), 0},
        {noteRecord("a", "gone", "", "Nowhere"), code::zoneNotFound},
        {noteRecord(std::string("nul\0", 4), "x"), code::invalidArguments},
        {noteRecord("not UTF-8 \xFF", "x"), code::invalidArguments},
        {noteRecord("huge", std::string((16 << 20) + 1, 'x')), code::limitExceeded},
        {noteRecord("b", "x"), 0},
        {noteRecord("b", "foreign tag", "tag-of-another-kind"), changed},
    };
    std::vector<CloudRecord> records;
    for (const auto& [record, expected] : cases) records.push_back(record);
    const auto results = get(database->saveRecords(records, {}));
    ASSERT_EQ(results.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(results[i].error ? results[i].error->code() : 0, cases[i].second) << i;
    EXPECT_EQ(results[1].error->serverRecord(), results[0].record);
    EXPECT_TRUE(get(database->saveRecords({}, {})).empty());
}

TEST_F(PostgresCloudDatabaseTest, NoticesAnAccountThatBecameAnother) {
    const auto user = newAccount(server());
    const auto database = machineOf(user);
    int changes = 0;
    auto subscription = database->onAccountChange([&] { ++changes; });
    const auto before = get(database->userRecordName({}));
    get(database->saveZone("Notes", {}));
    get(database->saveRecords({noteRecord("a", "x")}, {}));
    const auto zones = get(database->zoneChanges("", {}));
    server().manage("remove", user);
    EXPECT_EQ(server().sql("SELECT count(*) FROM quorvi.records WHERE account = '" + user + "'"),
              "0\n");
    EXPECT_EQ(get(database->accountStatus({})), CloudAccountStatus::noAccount);
    EXPECT_TRUE(runUntil([&] { return changes == 1; }));
    server().addAccount(user, "pass word");
    EXPECT_NE(get(database->userRecordName({})), before);
    EXPECT_EQ(code(database->zoneChanges(zones.token, {})), code::changeTokenExpired);
}

TEST_F(PostgresCloudDatabaseTest, WorksOnPartitionedRecords) {
    const PostgresServer apart;
    const auto user = newAccount(apart), other = newAccount(apart);
    PostgresCloudDatabase mine(loop, apart.address(user), password("pass word"));
    get(mine.saveZone("Notes", {}));
    const auto before = get(mine.saveRecords({noteRecord("before", "x")}, {})).at(0).record;
    const auto token = get(mine.recordChanges("Notes", "", {})).token;
    outputOf({"psql", "-Xq", "-1", "-v", "ON_ERROR_STOP=1", "-v", "parts=8", "-d",
              apart.socketAddress("postgres"), "-f",
              sourceFolder() + "/server/postgresql/partition-by-account.sql"});
    const auto results =
        get(mine.saveRecords({noteRecord("before", "y", before.changeTag), noteRecord("new", "z"),
                              noteRecord("before", "late", before.changeTag)},
                             {}));
    EXPECT_EQ(results.at(2).error->serverRecord(), results[0].record);
    EXPECT_EQ(get(mine.recordChanges("Notes", token, {})).modified.size(), 2u);
    for (const auto* table : {"records", "records_0", "records_7"})
        EXPECT_EQ(
            apart.sqlAs(other, "pass word", "SELECT 1 FROM quorvi." + std::string(table)).find("1"),
            std::string::npos);
}

TEST_F(PostgresCloudDatabaseTest, SetsUpADatabaseTwiceAndChangesAPassword) {
    server().manage("set-up");
    const auto user = newAccount(server(), "old");
    server().manage("password", user, "new");
    EXPECT_EQ(get(machineOf(user, "old")->accountStatus({})), CloudAccountStatus::noAccount);
    EXPECT_EQ(get(machineOf(user, "new")->accountStatus({})), CloudAccountStatus::available);
    // The catalogue has no password in the clear.
    EXPECT_EQ(server().sql("SELECT count(*) FROM pg_authid WHERE rolname LIKE 'account%' AND "
                           "rolpassword NOT LIKE 'SCRAM-SHA-256$%'"),
              "0\n");
}

}  // namespace
}  // namespace quorvi::test
