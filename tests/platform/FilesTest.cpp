/*
 * Holds the disk-backed and in-memory file stores to one contract, then checks what only the disk
 * version can show. The shared tests run once per implementation through the Files interface, with
 * paths relative to a chosen root. The disk tests look at the real folders behind the store: where
 * the roots lie, and how pipes and symbolic links found there are treated. Temporary folders keep
 * the tests' files apart from the user's own.
 */
#include "platform/DesktopFiles.h"
#include "platform/MemoryFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::FileRoot;
namespace fs = std::filesystem;

std::string text(const platform::Files::Bytes& b) { return {b.begin(), b.end()}; }

// Both implementations keep the same contract.
class FilesContract : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the implementation: true gives the disk version rooted in the temporary
    // folder, false the memory version, which leaves that folder unused.
    void SetUp() override {
        if (GetParam())
            files_ = std::make_unique<platform::DesktopFiles>(std::optional<fs::path>(dir_.path()));
        else
            files_ = std::make_unique<platform::MemoryFiles>();
    }
    // Declared before files_, so the folder is removed only after the store using it is gone.
    testing_support::TempDir dir_;
    std::unique_ptr<platform::Files> files_;
};

TEST_P(FilesContract, WriteReadListRemove) {
    platform::Files& f = *files_;
    ASSERT_TRUE(f.writeFile(FileRoot::Documents, "tavimo/interstitialAds/a.png", "one"));
    // A second write replaces the content rather than appending to it or failing.
    ASSERT_TRUE(f.writeFile(FileRoot::Documents, "tavimo/interstitialAds/a.png", "two"));
    // The leading "./" and the doubled slash are dropped, so this file is found below as
    // "tavimo/installedGames.str".
    ASSERT_TRUE(f.writeFile(FileRoot::Documents, "./tavimo//installedGames.str", ""));
    EXPECT_EQ(text(*f.readFile(FileRoot::Documents, "tavimo/interstitialAds/a.png")), "two");
    // An empty file reads as a present but empty value, unlike a missing one, which gives a failed
    // result as on the next line.
    EXPECT_TRUE(f.readFile(FileRoot::Documents, "tavimo/installedGames.str")->empty());
    EXPECT_FALSE(f.readFile(FileRoot::Private, "tavimo/installedGames.str"));

    auto entries = f.list(FileRoot::Documents, "tavimo");
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries->size(), 2u);
    // Entries come sorted by name, files and folders mixed: "ins" sorts before "int".
    EXPECT_EQ((*entries)[0].name, "installedGames.str");
    EXPECT_FALSE((*entries)[0].isDirectory);
    EXPECT_EQ((*entries)[1].name, "interstitialAds");
    EXPECT_TRUE((*entries)[1].isDirectory);

    EXPECT_FALSE(f.remove(FileRoot::Documents, "tavimo/interstitialAds"));  // not empty
    EXPECT_TRUE(f.remove(FileRoot::Documents, "tavimo/interstitialAds/a.png"));
    EXPECT_TRUE(f.remove(FileRoot::Documents, "tavimo/interstitialAds"));
    EXPECT_TRUE(f.remove(FileRoot::Documents, "tavimo/interstitialAds"));  // already gone
    EXPECT_FALSE(f.exists(FileRoot::Documents, "tavimo/interstitialAds"));
    // Listing a missing folder is a failure, not an empty list.
    EXPECT_FALSE(f.list(FileRoot::Documents, "nothing-here"));

    // The parent folder does not exist yet; creating the file must create it as well.
    ASSERT_TRUE(f.createEmptyFile(FileRoot::Documents, "tavimomoreApps/support.tss"));
    EXPECT_TRUE(f.exists(FileRoot::Documents, "tavimomoreApps/support.tss"));
    ASSERT_TRUE(f.createDirectories(FileRoot::Private, "privacyPolicyHolvane"));
    EXPECT_TRUE(f.exists(FileRoot::Private, "privacyPolicyHolvane"));
    EXPECT_FALSE(f.exists(FileRoot::Home, "privacyPolicyHolvane"));
}

TEST_P(FilesContract, PathsThatLeaveTheirRootAreRefused) {
    platform::Files& f = *files_;
    // A path with ".." is refused even where it would resolve inside the root, as "a/.." does.
    // Backslashes count as separators here too. The string with a zero byte needs its explicit
    // length of 3, or it would end after "a".
    const std::vector<std::string> bad = {
        "/etc/passwd", "../outside", "a/../../outside", "a/..", "..", "a\\..\\b", std::string("a\0b", 3), "a\nb",
    };
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        auto written = f.writeFile(FileRoot::Private, path, "x");
        EXPECT_FALSE(written);
        // A refusal must also carry a message. Reading error() is valid because the result has
        // just been found to be a failure.
        EXPECT_FALSE(written.error().empty());
        EXPECT_FALSE(f.readFile(FileRoot::Private, path));
        EXPECT_FALSE(f.exists(FileRoot::Private, path));
        EXPECT_FALSE(f.createDirectories(FileRoot::Private, path));
        EXPECT_FALSE(f.createEmptyFile(FileRoot::Private, path));
        EXPECT_FALSE(f.remove(FileRoot::Private, path));
        EXPECT_FALSE(f.list(FileRoot::Private, path));
    }
    // The empty path names the root itself, which can be neither removed nor written as a file.
    EXPECT_FALSE(f.remove(FileRoot::Home, ""));
    EXPECT_FALSE(f.writeFile(FileRoot::Home, "", "x"));
    // Only the disk version leaves folders that can be looked at from outside.
    if (GetParam()) {
        // Nothing appeared beside the three roots.
        std::vector<std::string> top;
        for (const auto& e : fs::directory_iterator(dir_.path())) top.push_back(e.path().filename().string());
        for (const auto& name : top) EXPECT_TRUE(name == "private" || name == "documents" || name == "home") << name;
    }
}

// Names the two runs Desktop and Memory in the test output instead of by index.
INSTANTIATE_TEST_SUITE_P(Both, FilesContract, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Desktop" : "Memory"; });

TEST(DesktopFiles, RootsLieUnderTheDataFolder) {
    testing_support::TempDir dir;
    platform::DesktopFiles files(std::optional<fs::path>(dir.path()));
    ASSERT_TRUE(files.writeFile(FileRoot::Documents, "d.txt", "d"));
    ASSERT_TRUE(files.writeFile(FileRoot::Private, "p.txt", "p"));
    ASSERT_TRUE(files.writeFile(FileRoot::Home, "h.txt", "h"));
    EXPECT_TRUE(fs::exists(dir.path() / "documents" / "d.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / "private" / "p.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / "home" / "h.txt"));
}

// Nothing read from the data folder may wait on a pipe that nobody writes to or reads from.
TEST(DesktopFiles, PipeInPlaceOfAFileFailsAtOnce) {
    // Opening a pipe with no partner can block forever. The alarm's signal then ends the process
    // after 20 seconds, so a hang shows up as a failure.
    alarm(20);
    testing_support::TempDir dir;
    platform::DesktopFiles files(std::optional<fs::path>(dir.path()));
    ASSERT_TRUE(files.createDirectories(FileRoot::Documents, "tavimomoreApps"));
    for (const char* name : {"tavimomoreApps/list.ptx", "tavimomoreApps/support.tss"})
        ASSERT_EQ(::mkfifo((dir.path() / "documents" / name).c_str(), 0644), 0);
    EXPECT_FALSE(files.readFile(FileRoot::Documents, "tavimomoreApps/list.ptx"));
    EXPECT_FALSE(files.createEmptyFile(FileRoot::Documents, "tavimomoreApps/support.tss"));
    // Cancels the timer, which would otherwise end the process during a later test.
    alarm(0);
}

// Links planted in the data folder: a write replaces a linked file, never what it points to, and
// stops at a linked folder, so nothing outside the data folder is emptied or written.
TEST(DesktopFiles, WritesNeverFollowASymlink) {
    testing_support::TempDir dir;
    // The root is a subfolder, so the link targets beside it lie outside the store but still
    // inside the temporary folder that gets cleaned up.
    platform::DesktopFiles files(std::optional<fs::path>(dir.path() / "data"));
    const fs::path victim = dir.path() / "victim.txt", outside = dir.path() / "outside";
    auto contents = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // any link points to it.
    std::ofstream(victim) << "precious";
    fs::create_directories(outside);
    std::ofstream(outside / "kept.png") << "kept";
    ASSERT_TRUE(files.createDirectories(FileRoot::Documents, "tavimomoreApps"));
    const fs::path docs = dir.path() / "data" / "documents";
    fs::create_symlink(victim, docs / "tavimomoreApps" / "support.tss");
    fs::create_symlink(victim, docs / "tavimomoreApps" / "list.jsn");
    fs::create_symlink(outside, docs / "tavimo");

    // Creating an empty file fails on a link, whereas the write on the next line succeeds by
    // putting a regular file in the link's place.
    EXPECT_FALSE(files.createEmptyFile(FileRoot::Documents, "tavimomoreApps/support.tss"));
    ASSERT_TRUE(files.writeFile(FileRoot::Documents, "tavimomoreApps/list.jsn", "list"));
    EXPECT_FALSE(fs::is_symlink(docs / "tavimomoreApps" / "list.jsn"));
    EXPECT_EQ(contents(docs / "tavimomoreApps" / "list.jsn"), "list");
    // Here the link is a parent folder, so writing, creating and removing through it must all
    // fail.
    EXPECT_FALSE(files.writeFile(FileRoot::Documents, "tavimo/interstitialAds/a.png", "x"));
    EXPECT_FALSE(files.createEmptyFile(FileRoot::Documents, "tavimo/support.tss"));
    EXPECT_FALSE(files.createDirectories(FileRoot::Documents, "tavimo/interstitialAds"));
    EXPECT_FALSE(files.remove(FileRoot::Documents, "tavimo/kept.png"));
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_EQ(contents(outside / "kept.png"), "kept");
    // One entry means that kept.png is still there and nothing was added beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

// Without a data folder the caches live in the per-user data folder, not in ~/Documents.
TEST(DesktopFiles, DefaultRootsLieInThePerUserDataFolder) {
    testing_support::TempDir dir;
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied because setenv may invalidate the text getenv returned. The pointers
    // serve afterwards only to tell whether each variable was set.
    const std::string home = oldHome ? oldHome : "", xdg = oldXdg ? oldXdg : "";
    ::setenv("HOME", dir.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir.path() / "share").c_str(), 1);
    platform::DesktopFiles files(std::nullopt);
    EXPECT_EQ(files.rootDirectory(FileRoot::Private), dir.path() / "share" / "purrwick" / "private");
    EXPECT_EQ(files.rootDirectory(FileRoot::Documents), dir.path() / "share" / "purrwick" / "documents");
    // The home root is the home folder itself, with no subfolder of the program's own.
    EXPECT_EQ(files.rootDirectory(FileRoot::Home), dir.path());
    // A variable that was unset before is removed again rather than left as an empty string.
    oldHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
    oldXdg ? ::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

TEST(MemoryFiles, ReadOnlyRootRefusesWrites) {
    platform::MemoryFiles files;
    // Write permission is kept per root, so blocking one must leave the private root writable.
    files.setWritable(FileRoot::Documents, false);
    EXPECT_FALSE(files.createEmptyFile(FileRoot::Documents, "tavimomoreApps/support.tss"));
    EXPECT_TRUE(files.createEmptyFile(FileRoot::Private, "tavimomoreApps/support.tss"));
}

}  // namespace
