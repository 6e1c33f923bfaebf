// The PostgreSQL layer on a real server: addresses and their passwords, bound
// values, transactions, and the schema made once however many instances start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "storage/postgres_connection.hpp"
#include "storage/postgres_schema.hpp"
#include "support/test_postgres.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

using db::pg::Connection;
using db::pg::PostgresError;

struct Redaction {
    std::string label;
    std::string url;
    std::string shown;
};

class RedactedUrl : public ::testing::TestWithParam<Redaction> {};

TEST_P(RedactedUrl, NeverShowsThePassword) {
    EXPECT_EQ(db::pg::redacted_url(GetParam().url), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RedactedUrl,
    ::testing::Values(
        Redaction{"UserAndPassword", "postgresql://kawira:rahasia@db.local/kawira",
                  "postgresql://kawira:***@db.local/kawira"},
        Redaction{"PasswordWithAtAndColon", "postgres://kawira:r@h:s!a@db.local:5433/kawira?sslmode=require",
                  "postgres://kawira:***@db.local:5433/kawira?sslmode=require"},
        Redaction{"PasswordWithSlash", "postgresql://kawira:ab/c+d@db.local/kawira",
                  "postgresql://kawira:***@db.local/kawira"},
        Redaction{"UserOnly", "postgresql://kawira@db.local/kawira", "postgresql://kawira@db.local/kawira"},
        Redaction{"PasswordParameter", "postgresql://db.local/kawira?user=kawira&password=rahasia&sslmode=require",
                  "postgresql://db.local/kawira?user=kawira&password=***&sslmode=require"},
        Redaction{"SocketOnly", "postgresql:///kawira?host=/run/postgresql",
                  "postgresql:///kawira?host=/run/postgresql"},
        Redaction{"Both", "postgresql://kawira:rahasia@/kawira?host=/tmp/x&password=lain",
                  "postgresql://kawira:***@/kawira?host=/tmp/x&password=***"}),
    [](const ::testing::TestParamInfo<Redaction>& param) { return param.param.label; });

TEST(DatabaseLocation, AnAddressNamesPostgresAndAnythingElseAFile) {
    EXPECT_TRUE(db::pg::is_postgres_url("postgresql://db.local/kawira"));
    EXPECT_TRUE(db::pg::is_postgres_url("postgres://db.local/kawira"));
    EXPECT_FALSE(db::pg::is_postgres_url("/var/lib/kawira-service/kawira.db"));
    EXPECT_FALSE(db::pg::is_postgres_url("postgresql.db"));
    EXPECT_FALSE(db::pg::is_postgres_url("sqlite://kawira.db"));
}

// Each way libpq takes a password, given alone (the test's own process, so the
// environment is its own).
enum class PasswordFrom { url, environment, passfile };

class PasswordSource : public ::testing::TestWithParam<PasswordFrom> {};

TEST_P(PasswordSource, Connects) {
    TestPostgres postgres;
    TempDir dir;
    std::string url = postgres.url_without_password();
    switch (GetParam()) {
        case PasswordFrom::url:
            url = postgres.url();
            break;
        case PasswordFrom::environment:
            setenv("PGPASSWORD", postgres.password().c_str(), 1);
            break;
        case PasswordFrom::passfile: {
            const auto passfile = dir.path() / "pgpass";
            std::ofstream(passfile) << "*:*:*:kawira:" << postgres.password() << "\n";
            std::filesystem::permissions(passfile, std::filesystem::perms::owner_read);
            setenv("PGPASSFILE", passfile.c_str(), 1);
            break;
        }
    }
    Connection connection(url);
    EXPECT_EQ(connection.exec("SELECT current_user").text(0, 0), "kawira");
    unsetenv("PGPASSWORD");
    unsetenv("PGPASSFILE");
}

INSTANTIATE_TEST_SUITE_P(Sources, PasswordSource,
                         ::testing::Values(PasswordFrom::url, PasswordFrom::environment, PasswordFrom::passfile),
                         [](const ::testing::TestParamInfo<PasswordFrom>& param) {
                             switch (param.param) {
                                 case PasswordFrom::url:
                                     return "Url";
                                 case PasswordFrom::environment:
                                     return "Environment";
                                 case PasswordFrom::passfile:
                                     return "Passfile";
                             }
                             return "";
                         });

TEST(PostgresConnection, AWrongPasswordIsRefusedWithoutShowingIt) {
    TestPostgres postgres;
    const std::string wrong = "salah-" + postgres.password();
    try {
        Connection connection(postgres.url_of(postgres.name(), wrong));
        FAIL() << "connected with a wrong password";
    } catch (const PostgresError& refused) {
        const std::string message = refused.what();
        EXPECT_EQ(message.find(wrong), std::string::npos) << message;
        EXPECT_NE(message.find("kawira:***@"), std::string::npos) << message;
    }
}

TEST(PostgresConnection, CommitsWaitForTheServerWhateverItsDefault) {
    TestPostgres postgres;
    Connection(postgres.url()).exec("ALTER DATABASE " + postgres.name() + " SET synchronous_commit = off");
    Connection connection(postgres.url());
    EXPECT_EQ(connection.exec("SHOW synchronous_commit").text(0, 0), "on");
}

TEST(PostgresConnection, ValuesAreBoundAsTheyAre) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    connection.exec("CREATE TABLE notes (id bigint PRIMARY KEY, body text)");
    const std::string hostile = "Robert'); DROP TABLE notes; --\t\\\n";
    connection.exec("INSERT INTO notes VALUES ($1, $2), ($3, $4)", {"1", hostile, "2", std::nullopt});
    const db::pg::Result rows = connection.exec("SELECT id, body FROM notes ORDER BY id");
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.integer(0, 0), 1);
    EXPECT_EQ(rows.text(0, 1), hostile);
    EXPECT_TRUE(rows.is_null(1, 1));
}

TEST(PostgresConnection, AFailedStatementCarriesItsCode) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    connection.exec("CREATE TABLE codes (code text PRIMARY KEY)");
    connection.exec("INSERT INTO codes VALUES ($1)", {"BK-1"});
    try {
        connection.exec("INSERT INTO codes VALUES ($1)", {"BK-1"});
        FAIL() << "a duplicate key was stored";
    } catch (const PostgresError& refused) {
        EXPECT_EQ(refused.sqlstate(), "23505");
    }
}

TEST(PostgresTransaction, RollsBackUnlessCommitted) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    connection.exec("CREATE TABLE marks (n bigint)");
    {
        db::pg::Transaction abandoned(connection);
        connection.exec("INSERT INTO marks VALUES (1)");
    }
    {
        db::pg::Transaction kept(connection);
        connection.exec("INSERT INTO marks VALUES (2)");
        kept.commit();
    }
    EXPECT_EQ(connection.exec("SELECT string_agg(n::text, ',') FROM marks").text(0, 0), "2");
}

TEST(PostgresTransaction, ACommitAfterAFailedStatementIsNoCommit) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    connection.exec("CREATE TABLE marks (n bigint PRIMARY KEY)");
    db::pg::Transaction transaction(connection);
    connection.exec("INSERT INTO marks VALUES (1)");
    EXPECT_THROW(connection.exec("INSERT INTO marks VALUES (1)"), PostgresError);
    EXPECT_THROW(transaction.commit(), PostgresError);
    EXPECT_EQ(connection.exec("SELECT count(*) FROM marks").integer(0, 0), 0);
}

std::vector<int> recorded_versions(Connection& connection) {
    const db::pg::Result rows = connection.exec("SELECT version FROM schema_versions ORDER BY version");
    std::vector<int> versions;
    for (int row = 0; row < rows.rows(); ++row) versions.push_back(static_cast<int>(rows.integer(row, 0)));
    return versions;
}

std::vector<int> every_version() {
    std::vector<int> versions;
    for (int version = 1; version <= db::pg::schema_version(); ++version) versions.push_back(version);
    return versions;
}

TEST(PostgresSchema, IsMadeOnceAndThenLeftAsItIs) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    db::pg::migrate(connection);
    connection.exec("INSERT INTO schools (code, name, api_token_digest) VALUES ($1, $2, $3)", {"S1", "Satu", "d"});
    db::pg::migrate(connection);
    EXPECT_EQ(recorded_versions(connection), every_version());
    EXPECT_EQ(connection.exec("SELECT count(*) FROM schools").integer(0, 0), 1);
}

TEST(PostgresSchema, InstancesStartingTogetherMigrateOnce) {
    TestPostgres postgres;
    constexpr int kInstances = 4;
    std::vector<std::string> failures(kInstances);
    std::vector<std::thread> instances;
    for (int i = 0; i < kInstances; ++i) {
        instances.emplace_back([&postgres, &failures, i] {
            try {
                Connection connection(postgres.url());
                db::pg::migrate(connection);
            } catch (const std::exception& failure) {
                failures[i] = failure.what();
            }
        });
    }
    for (std::thread& instance : instances) instance.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
    Connection connection(postgres.url());
    EXPECT_EQ(recorded_versions(connection), every_version());
}

TEST(PostgresSchema, RefusesADatabaseThatCannotHoldEveryName) {
    TestPostgres postgres;
    const std::string name = postgres.name() + "_ascii";
    Connection cluster(postgres.maintenance_url());
    cluster.exec("CREATE DATABASE " + name + " ENCODING 'SQL_ASCII' TEMPLATE template0");
    {
        Connection ascii(postgres.url_of(name, postgres.password()));
        EXPECT_THROW(db::pg::migrate(ascii), PostgresError);
    }
    cluster.exec("DROP DATABASE " + name);
}

// The catalogue's and the members' substring searches can be served from the trigram indexes.
TEST(PostgresSchema, SearchesHaveTrigramIndexes) {
    TestPostgres postgres;
    Connection connection(postgres.url());
    db::pg::migrate(connection);
    connection.exec("SET enable_seqscan = off");
    const auto plan = [&connection](const std::string& query) {
        const db::pg::Result rows = connection.exec("EXPLAIN " + query);
        std::string text;
        for (int row = 0; row < rows.rows(); ++row) text += rows.text(row, 0) + "\n";
        return text;
    };
    EXPECT_NE(plan("SELECT id FROM titles WHERE lower(author) LIKE '%pram%'").find("titles_search"), std::string::npos);
    EXPECT_NE(plan("SELECT id FROM members WHERE lower(name) LIKE '%sari%'").find("members_search"), std::string::npos);
}

}  // namespace
}  // namespace kawira::testing
