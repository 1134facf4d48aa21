/*
 * Tests the stores that keep named records of JSON values, one file per record for FileStore and
 * texts in memory for MemoryStore. set changes a cached record and flush saves it; opening another
 * store on the same folder, or on the same texts, plays the part of a restart. Reports collects
 * what a FileStore tells its reporter, so tests can check both the wording and that a problem is
 * told once. Some tests alter the whole process or a folder's mode (file-size limit, signal
 * handling, alarm, permissions) and must put that back before later code runs.
 */
#include "platform/FileStore.h"
#include "platform/MemoryStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <fstream>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A file that cannot be opened gives empty text, just like an empty file, so a test that must tell
// them apart also asks fs::exists.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content; the stream closes on return, so a store opened afterwards sees the
// full text.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

struct Reports {
    std::vector<std::string> lines;
    // The returned function holds a pointer to this object, so declare the Reports before the
    // store that uses it and do not move it.
    platform::FileStore::Reporter reporter() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

std::vector<std::string> fileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, hence the sort. Names with a leading dot are listed too,
    // which is how leftover temporary files get noticed.
    std::sort(names.begin(), names.end());
    return names;
}

// The value's type as the game sees it (signed and unsigned whole numbers are one kind).
std::string kind(const json& v) {
    // True for signed and unsigned values alike, whereas a real number falls through to "number".
    // So 21 and 21.0 differ here, although json's == calls them equal.
    if (v.is_number_integer()) return "integer";
    return v.type_name();
}

// "big" is 2^53 + 1, which a double cannot hold: a detour through one would return
// 9007199254740992. "null" checks that a stored null comes back as a value and is not taken for a
// missing key.
const std::vector<std::pair<std::string, json>> kValues = {
    {"null", nullptr},
    {"bool", true},
    {"int", 21},
    {"negative", -7},
    {"real", 0.1},
    {"big", 9007199254740993LL},
    {"text", "Grüße \"quoted\" \\ \n 猫"},
    {"empty", ""},
    {"list", json::array({1, "two", nullptr, json::array({false})})},
    {"map", json{{"int_agree", 1}, {"str_country", "DE"}, {"nested", {{"a", json::array()}}}}},
};

TEST(FileStore, EveryValueTypeSurvivesARestart) {
    testing_support::TempDir dir;
    {
        platform::FileStore store(dir.path());
        for (const auto& [key, value] : kValues) ASSERT_TRUE(store.set("tavEU", key, value));
        ASSERT_TRUE(store.flush("tavEU"));
    }
    // The first store is destroyed by now, so its cache cannot answer and the values must come
    // from the file.
    platform::FileStore reopened(dir.path());
    for (const auto& [key, value] : kValues) {
        SCOPED_TRACE(key);
        auto got = reopened.get("tavEU", key);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, value);
        EXPECT_EQ(kind(*got), kind(value));
    }
    EXPECT_FALSE(reopened.get("tavEU", "missing").has_value());
    // The reopened store is still alive here, so neither its lock nor the earlier flush may show
    // up as an extra file.
    EXPECT_EQ(fileNames(dir.path()), (std::vector<std::string>{"tavEU.json"}));
}

TEST(FileStore, ChangesReachTheDiskOnlyOnFlush) {
    testing_support::TempDir dir;
    platform::FileStore store(dir.path());
    store.set("Purrwick", "levelMax", 3);
    // A second store may read the folder while the first is open; it sees the disk, not the first
    // one's cache.
    EXPECT_FALSE(platform::FileStore(dir.path()).get("Purrwick", "levelMax"));
    store.flush("Purrwick");
    EXPECT_EQ(platform::FileStore(dir.path()).get("Purrwick", "levelMax"), json(3));
    // The record pointer is the cache itself.
    (*store.record("Purrwick"))["levelMax"] = 4;
    EXPECT_EQ(store.get("Purrwick", "levelMax"), json(4));
}

TEST(FileStore, InvalidTextUtf8IsStoredReplacedNotThrown) {
    testing_support::TempDir dir;
    platform::FileStore store(dir.path());
    // The bytes ff and fe never occur in valid UTF-8, and the JSON library's default text output
    // throws on them. Only the leading "ab" is checked below, which leaves the form of the
    // replacement open.
    store.set("Tavimo_data", "UDID", std::string("ab\xff\xfe"));
    ASSERT_TRUE(store.flush("Tavimo_data"));
    auto got = platform::FileStore(dir.path()).get("Tavimo_data", "UDID");
    ASSERT_TRUE(got && got->is_string());
    EXPECT_EQ(got->get<std::string>().substr(0, 2), "ab");
}

// A crash between writing the temporary file and renaming it leaves that file behind.
TEST(FileStore, StrayTemporaryFileFromAnInterruptedFlushIsIgnored) {
    testing_support::TempDir dir;
    {
        platform::FileStore store(dir.path());
        store.set("Purrwick", "levelMax", 5);
        ASSERT_TRUE(store.flush("Purrwick"));
    }
    // The content is cut off and holds 9 instead of 5, so reading it by mistake would show either
    // as an error or as a wrong level.
    writeText(dir.path() / ".Purrwick.json.tmp-999-0", "{\"levelMax\": 9");
    platform::FileStore reopened(dir.path());
    EXPECT_EQ(reopened.get("Purrwick", "levelMax"), json(5));
    // Being ignored is not enough: the stray file must also be gone once a new store has opened
    // the folder.
    EXPECT_EQ(fileNames(dir.path()), (std::vector<std::string>{"Purrwick.json"}));
}

// A write that fails half-way (here: the file-size limit, as on a full disk) must leave
// the last good record and no temporary file.
TEST(FileStore, FailedFlushKeepsTheLastGoodRecord) {
    testing_support::TempDir dir;
    platform::FileStore store(dir.path());
    store.set("localization", "loc", "de");
    ASSERT_TRUE(store.flush("localization"));
    const std::string good = readText(dir.path() / "localization.json");

    // 65536 characters go far beyond the 4096-byte limit set below, so the write fails part of the
    // way through.
    store.set("localization", "padding", std::string(1 << 16, 'x'));
    // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that
    // flush can handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops. An ordinary user could not raise a lowered hard limit again.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Nothing but the flush belongs between the two setrlimit calls, as the limit holds for every
    // file this process writes, the test's own output included. The result is therefore kept and
    // checked later.
    const bool flushed = store.flush("localization");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(readText(dir.path() / "localization.json"), good);
    EXPECT_EQ(fileNames(dir.path()), (std::vector<std::string>{"localization.json"}));
    // The values stay in the cache, and a later flush succeeds.
    EXPECT_TRUE(store.get("localization", "padding").has_value());
    EXPECT_TRUE(store.flush("localization"));
}

TEST(FileStore, CorruptRecordReadsEmptyAndIsMovedAside) {
    // Valid JSON that is not an object, such as 42 or a list, counts as corrupt just like broken
    // text. The 100000 open brackets check that deep nesting does not exhaust the stack, and the
    // text with a zero byte needs its explicit length to keep all three bytes.
    const std::vector<std::string> badTexts = {
        "{\"levelMax\": ",
        "[1, 2, 3]",
        "42",
        "",
        "\"text\"",
        std::string(100000, '['),
        "{\"a\":1} trailing",
        std::string("\x00\x01\x02", 3),
        // Valid, but larger than any record of ours: refused before it is parsed.
        "{\"a\":\"" + std::string(platform::MAX_RECORD_BYTES, 'x') + "\"}",
    };
    for (const auto& text : badTexts) {
        // Shortens the trace, since some of these texts are huge.
        SCOPED_TRACE(text.substr(0, 20));
        testing_support::TempDir dir;
        writeText(dir.path() / "Purrwick.json", text);
        // Number 1 is taken, so the store has to pick 2 and must not overwrite the older copy.
        writeText(dir.path() / "Purrwick.json.corrupt-1", "older");
        Reports reports;
        platform::FileStore store(dir.path(), reports.reporter());
        auto* rec = store.record("Purrwick");
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(*rec, json::object());
        EXPECT_EQ(readText(dir.path() / "Purrwick.json.corrupt-2"), text);
        EXPECT_EQ(readText(dir.path() / "Purrwick.json.corrupt-1"), "older");
        EXPECT_FALSE(fs::exists(dir.path() / "Purrwick.json"));
        // Counted before the next save, so the single line belongs to reading the bad record.
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_NE(reports.lines[0].find("is corrupt, moved aside as \"Purrwick.json.corrupt-2\""), std::string::npos);
        // The next save starts a good record.
        store.set("Purrwick", "levelMax", 1);
        EXPECT_TRUE(store.flush("Purrwick"));
        EXPECT_EQ(platform::FileStore(dir.path()).get("Purrwick", "levelMax"), json(1));
    }
}

TEST(FileStore, RecordTooLargeToReadBackIsNotWritten) {
    testing_support::TempDir dir;
    Reports reports;
    platform::FileStore store(dir.path(), reports.reporter());
    store.set("Purrwick", "levelMax", 2);
    ASSERT_TRUE(store.flush("Purrwick"));
    // The value alone reaches the limit, and the key, quotes and levelMax push the record past it.
    // Once written, such a record would be moved aside as corrupt at the next start, and levelMax
    // would go with it.
    store.set("Purrwick", "padding", std::string(platform::MAX_RECORD_BYTES, 'x'));
    EXPECT_FALSE(store.flush("Purrwick"));
    EXPECT_EQ(platform::FileStore(dir.path()).get("Purrwick", "levelMax"), json(2));
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("larger than"), std::string::npos);
}

// What cannot be read is not corrupt: it stays as it is, is told once, and no save replaces it.
void expectLeftAsItIs(const fs::path& dir) {
    // The caller supplies a writable folder whose localization.json cannot be read, and checks
    // afterwards that this entry is unchanged.
    Reports reports;
    {
        platform::FileStore store(dir, reports.reporter());
        // canSave speaks for the folder as a whole; one unreadable record does not make it false.
        EXPECT_TRUE(store.canSave());
        EXPECT_EQ(*store.record("localization"), json::object());
        EXPECT_FALSE(store.get("localization", "loc").has_value());
        // The cache accepts the value, but the flushes below must refuse to put it over a file
        // whose content was never seen.
        store.set("localization", "loc", "EN");
        EXPECT_FALSE(store.flush("localization"));
        EXPECT_FALSE(store.flush("localization"));
        // Other records save as usual.
        store.set("Purrwick", "levelMax", 4);
        EXPECT_TRUE(store.flush("Purrwick"));
    }
    // One line for the whole sequence of record, get, set and two flushes. The store is already
    // destroyed, so its destructor may not add another.
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("[Store] cannot read the record"), std::string::npos);
    EXPECT_NE(reports.lines[0].find("left as it is"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "localization.json.corrupt-1"));
}

TEST(FileStore, RecordThatIsNoRegularFileIsLeftAsItIs) {
    // A pipe that nobody writes to would hang a blocking open for ever.
    alarm(20);
    for (const std::string kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        testing_support::TempDir dir;
        const fs::path file = dir.path() / "localization.json";
        if (kind == "folder")
            fs::create_directory(file);
        else
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        // symlink_status looks at the entry without opening it, so it cannot block on the pipe.
        const auto type = fs::symlink_status(file).type();
        expectLeftAsItIs(dir.path());
        EXPECT_EQ(fs::symlink_status(file).type(), type);
    }
    // Cancels the pending alarm, which would otherwise end the process during some later test.
    alarm(0);
}

TEST(FileStore, RecordWithoutReadPermissionIsLeftAsItIs) {
    // Root reads whatever the mode says; for root such a record is simply read.
    if (::geteuid() == 0) GTEST_SKIP() << "needs an ordinary user";
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "localization.json";
    writeText(file, R"({"loc":"DE"})");
    fs::permissions(file, fs::perms::none);
    expectLeftAsItIs(dir.path());
    // Reading the file back needs the permission again; the text then shows that no flush replaced
    // it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(file), R"({"loc":"DE"})");
}

TEST(FileStore, StoreThatCannotBeWrittenSaysSoOnceAndStillReads) {
    testing_support::TempDir dir;
    // With a plain file named "data", the folder "data/store" cannot be created, not even by root.
    writeText(dir.path() / "data", "a file where the data folder should be");
    struct Case {
        std::string name;
        fs::path storeDir;
        bool needsOrdinaryUser;
        std::string why;
    };
    const fs::path readOnly = dir.path() / "readonly";
    fs::create_directory(readOnly);
    writeText(readOnly / "Purrwick.json", R"({"levelMax":6})");
    // Read and execute still allow listing the folder and opening Purrwick.json, but no file can
    // be created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // A link planted in place of the folder is not followed: nothing is written where it points.
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "linked");
    const std::vector<Case> cases = {
        {"DataFolderIsAFile", dir.path() / "data" / "store", false, "cannot create the folder"},
        {"FolderWithoutWritePermission", readOnly, true, "cannot write in the folder"},
        {"FolderIsASymlink", dir.path() / "linked", false, "the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out just this case, so the other two still run for root, which GTEST_SKIP would
        // prevent.
        if (c.needsOrdinaryUser && ::geteuid() == 0) continue;  // root writes anywhere
        Reports reports;
        platform::FileStore store(c.storeDir, reports.reporter());
        // Nothing has been stored yet: the constructor itself has to find the problem and report
        // it.
        EXPECT_FALSE(store.canSave());
        ASSERT_EQ(reports.lines.size(), 1u);
        // rfind with position 0 matches only at the start of the line, so the reason must follow
        // the fixed words directly.
        EXPECT_EQ(reports.lines[0].rfind("[Store] progress will not be kept: " + c.why, 0), 0u) << reports.lines[0];
        if (c.storeDir == readOnly) {
            EXPECT_EQ(store.get("Purrwick", "levelMax"), json(6));
        }
        store.set("Purrwick", "levelMax", 7);
        EXPECT_FALSE(store.flush("Purrwick"));
        // The refused flush adds no second line; the one from opening the store is enough.
        EXPECT_EQ(reports.lines.size(), 1u);
    }
    // Removing entries needs write permission on their folder, so an ordinary user could not clear
    // it away without this.
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(readText(readOnly / "Purrwick.json"), R"({"levelMax":6})");
    EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
}

TEST(FileStore, SecondStoreOnAFolderSavesNothingAndKeepsTheFirstsTemporaryFiles) {
    testing_support::TempDir dir;
    // Stays open to the end of the test, as its hold on the folder is what turns the second store
    // away.
    platform::FileStore first(dir.path());
    ASSERT_TRUE(first.canSave());
    // As if the first were half-way through a save.
    const fs::path inFlight = dir.path() / ".Purrwick.json.tmp-1-0";
    writeText(inFlight, "{\"levelMax\":3}");
    {
        Reports reports;
        platform::FileStore second(dir.path(), reports.reporter());
        EXPECT_FALSE(second.canSave());
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_NE(reports.lines[0].find("progress will not be kept: another copy of the game is using"),
                  std::string::npos);
        second.set("Purrwick", "levelMax", 9);
        EXPECT_FALSE(second.flush("Purrwick"));
        EXPECT_TRUE(fs::exists(inFlight));
        EXPECT_FALSE(fs::exists(dir.path() / "Purrwick.json"));
    }
    // The second store's 9 lived only in its own cache, so the first saves 3 as if nothing had
    // happened.
    first.set("Purrwick", "levelMax", 3);
    EXPECT_TRUE(first.flush("Purrwick"));
    EXPECT_EQ(platform::FileStore(dir.path()).get("Purrwick", "levelMax"), json(3));
}

TEST(FileStore, LockGoesWithTheStore) {
    testing_support::TempDir dir;
    { platform::FileStore first(dir.path()); }
    // Both stores live in one process, so the lock has to be released by the first one's
    // destructor and cannot wait for the process to end.
    platform::FileStore next(dir.path());
    EXPECT_TRUE(next.canSave());
}

TEST(Store, RecordNamesThatCouldEscapeAreRefused) {
    testing_support::TempDir dir;
    // The store sits one level down, so a file written through "../escape" would land in
    // dir.path(), where the last check lists the names.
    const fs::path storeDir = dir.path() / "store";
    platform::FileStore store(storeDir);
    // The explicit length keeps the zero byte inside "a\0b"; without it the name would be a plain,
    // valid "a". The 101 letters are refused for length alone.
    const std::vector<std::string> bad = {
        "",
        "..",
        ".",
        "../escape",
        "a/b",
        "/etc/passwd",
        "a\\b",
        ".hidden",
        "name\n",
        std::string("a\0b", 3),
        "caf\xc3\xa9",
        std::string(101, 'a'),
        "with space",
    };
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::Store::isValidName(name));
        // Each operation must refuse the name itself, because a caller may not have asked
        // isValidName first.
        EXPECT_EQ(store.record(name), nullptr);
        EXPECT_FALSE(store.set(name, "k", 1));
        EXPECT_FALSE(store.flush(name));
        EXPECT_FALSE(store.get(name, "k").has_value());
    }
    for (const char* good : {"Purrwick", "localization", "tavEU", "Tavimo_data", "tavimoinstalledList", "a.b-c_9"})
        EXPECT_TRUE(platform::Store::isValidName(good)) << good;
    EXPECT_TRUE(fs::is_empty(storeDir));
    EXPECT_EQ(fileNames(dir.path()), (std::vector<std::string>{"store"}));
}

TEST(MemoryStore, FlushedTextsActLikeARestart) {
    platform::MemoryStore store;
    for (const auto& [key, value] : kValues) store.set("tavEU", key, value);
    // Set but deliberately not flushed, so the restarted store must not know it.
    store.set("Purrwick", "levelMax", 2);
    ASSERT_TRUE(store.flush("tavEU"));
    // storedTexts hands over what was flushed, and the second store starts from these texts as a
    // FileStore would from its files.
    platform::MemoryStore restarted(store.storedTexts());
    for (const auto& [key, value] : kValues) EXPECT_EQ(restarted.get("tavEU", key), value) << key;
    EXPECT_FALSE(restarted.get("Purrwick", "levelMax"));  // never flushed

    // Simulates a failing disk without touching one; Purrwick still has an unsaved value, so this
    // flush has something to write.
    store.setFailWrites(true);
    EXPECT_FALSE(store.flush("Purrwick"));
}

}  // namespace
