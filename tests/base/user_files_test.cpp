/*
 * Saves, loads, finds and deletes user files in a local folder and in a cloud folder kept by a
 * store client, with a private data home in a temporary folder. Tests of SharedUserFiles run
 * twice, with false for local and true for cloud; the other fixtures hold what differs, such as
 * empty content and logging. A save writes a temporary file and renames it over the target, so
 * after a failure the checks compare the old content and the list of all files. Environment,
 * command line and names are process-wide, and the fixture sets them anew.
 */
#include "base/user_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/app_state.h"
#include "base/command_line.h"
#include "platform/store_client.h"
#include "support/test_support.h"

using namespace Zem;
namespace fs = std::filesystem;

namespace {

// A private data home with the game's names and a running store client.
class UserFilesFixture {
protected:
    // The order counts: cloudStorageFolder takes the data home from the environment and the
    // --cloud option from the command line, so both are set before the store client is created.
    // The empty command line removes options left by another test.
    UserFilesFixture() {
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        setCommandLineText("");
        setApplicationNames("Gravelight Supper", "Ferngrove Studio");
        store = std::make_unique<Platform::StoreClient>(cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"));
    }
    ~UserFilesFixture() { unsetenv("XDG_DATA_HOME"); }

    std::string userFolder() const { return home.file("FerngroveStudio/GravelightSupper"); }
    std::string cloudFolder() const { return userFolder() + "/cloud"; }

    // Every regular file below the data home, as paths relative to it.
    std::vector<std::string> allFiles() const {
        std::vector<std::string> files;
        // Lists regular files only, so empty folders left by a call do not show. The iterator's
        // order is unspecified; sorting makes the result comparable.
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), home.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Declared first so that it is destroyed last: the store client and the log capture are gone
    // before the folder is removed.
    ZemTest::TempDir home;
    ZemTest::LogCapture log;
    std::unique_ptr<Platform::StoreClient> store;
};

// The behaviour shared by the local folder and the cloud store, run once for each.
class SharedUserFiles : public UserFilesFixture, public ::testing::TestWithParam<bool> {
protected:
    bool cloud() const { return GetParam(); }
    std::string folder() const { return cloud() ? cloudFolder() : userFolder(); }
    std::string relativeFolder() const {
        return cloud() ? "FerngroveStudio/GravelightSupper/cloud" : "FerngroveStudio/GravelightSupper";
    }
};

TEST_P(SharedUserFiles, SaveLoadExistsDeleteRoundTrip) {
    EXPECT_FALSE(userFileExists("progress.sav", cloud()));
    ASSERT_TRUE(saveUserFile("progress.sav", "level=3\n", cloud()));
    EXPECT_EQ(ZemTest::readFile(folder() + "/progress.sav"), "level=3\n");
    EXPECT_TRUE(userFileExists("progress.sav", cloud()));

    std::string content;
    ASSERT_TRUE(loadUserFile("progress.sav", content, cloud()));
    EXPECT_EQ(content, "level=3\n");

    // One byte shorter than the content before it; a file written over without being emptied would
    // still end in the old newline.
    ASSERT_TRUE(saveUserFile("progress.sav", "level=4", cloud()));
    ASSERT_TRUE(loadUserFile("progress.sav", content, cloud()));
    EXPECT_EQ(content, "level=4");

    deleteUserFile("progress.sav", cloud());
    EXPECT_FALSE(userFileExists("progress.sav", cloud()));
    EXPECT_FALSE(fs::exists(folder() + "/progress.sav"));
    // Only the file itself was ever there: no temporary files are left behind.
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_P(SharedUserFiles, LongestFileNameSaves) {
    // 255 characters is the usual Linux limit for a file name. A temporary name of the form
    // .name.XXXXXX.unsaved would need 1 + 255 + 1 + 6 + 8 = 271, so the save has to use a shorter
    // one here.
    const std::string name(255, 'n');
    ASSERT_TRUE(saveUserFile(name, "long", cloud()));
    EXPECT_EQ(ZemTest::readFile(folder() + "/" + name), "long");
}

TEST_P(SharedUserFiles, NameIsReducedToItsLastComponent) {
    ASSERT_TRUE(saveUserFile("saves\\first.sav", "one", cloud()));
    EXPECT_EQ(ZemTest::readFile(folder() + "/first.sav"), "one");
    EXPECT_FALSE(fs::exists(folder() + "/saves"));
    std::string content;
    ASSERT_TRUE(loadUserFile("other/place/first.sav", content, cloud()));
    EXPECT_EQ(content, "one");
    EXPECT_TRUE(userFileExists("x\\first.sav", cloud()));
}

TEST_P(SharedUserFiles, NamesNeverReachOutsideTheFolder) {
    ZemTest::writeFile(home.file("outside"), "keep");
    struct Case {
        const char* name;
        bool accepted;
        const char* lands;  // file name inside the folder when accepted
    };
    // Names are cut to what follows the last slash or backslash, then the rest is judged:
    // a/../../b becomes b and is stored, while dir/ leaves nothing and . or .. would name a
    // folder, so these are refused.
    const Case cases[] = {
        {"../x", true, "x"},
        {"..", false, nullptr},
        {"", false, nullptr},
        {"a/../../b", true, "b"},
        {".", false, nullptr},
        {"dir/", false, nullptr},
        {"..\\..\\outside", true, "outside"},
        {"..\\..", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveUserFile(c.name, "data", cloud()), c.accepted);
        std::string content = "unchanged";
        EXPECT_EQ(loadUserFile(c.name, content, cloud()), c.accepted);
        EXPECT_EQ(content, c.accepted ? "data" : "unchanged");
        EXPECT_EQ(userFileExists(c.name, cloud()), c.accepted);
        // Called for refused names as well, where it must delete nothing; the file outside and the
        // final list show that.
        deleteUserFile(c.name, cloud());
        if (c.lands) {
            EXPECT_FALSE(fs::exists(folder() + "/" + c.lands));
        }
    }
    EXPECT_EQ(allFiles(), std::vector<std::string>{"outside"});
    EXPECT_EQ(ZemTest::readFile(home.file("outside")), "keep");
}

TEST_P(SharedUserFiles, ReadLimitIsOneMebibyte) {
    fs::create_directories(folder());
    ZemTest::writeFile(folder() + "/exact.txt", std::string(1048576, 'a'));
    ZemTest::writeFile(folder() + "/over.txt", std::string(1048577, 'b'));

    std::string content;
    ASSERT_TRUE(loadUserFile("exact.txt", content, cloud()));
    EXPECT_EQ(content.size(), 1048576u);

    content = "before";
    EXPECT_FALSE(loadUserFile("over.txt", content, cloud()));
    EXPECT_EQ(content, "before");
    // Only the local side logs a failed read; the cloud side fails silently.
    EXPECT_EQ(log.contains("Error: Failed to read userfile " + folder() + "/over.txt"), !cloud());
}

// What is saved must load again: one byte above the read limit is refused and the old file stays.
TEST_P(SharedUserFiles, SaveLargerThanTheReadLimitIsRefused) {
    ASSERT_TRUE(saveUserFile("slot.sav", "old content", cloud()));
    EXPECT_FALSE(saveUserFile("slot.sav", std::string(1048577, 'b'), cloud()));
    EXPECT_EQ(ZemTest::readFile(folder() + "/slot.sav"), "old content");
    EXPECT_EQ(allFiles(), std::vector<std::string>{relativeFolder() + "/slot.sav"});
    // This refusal is logged for both folders, unlike a failed cloud read, which leaves no
    // message.
    EXPECT_TRUE(log.containsText(" not saved: 1048577 bytes, a load accepts at most 1048576"));

    ASSERT_TRUE(saveUserFile("slot.sav", std::string(1048576, 'a'), cloud()));
    std::string content;
    ASSERT_TRUE(loadUserFile("slot.sav", content, cloud()));
    EXPECT_EQ(content.size(), 1048576u);
}

TEST_P(SharedUserFiles, TextEndsAtTheFirstZeroByte) {
    fs::create_directories(folder());
    // The explicit length keeps the zero byte and def in the file; without it the string would end
    // at abc and the test would show nothing.
    ZemTest::writeFile(folder() + "/nul.txt", std::string("abc\0def", 7));
    std::string content;
    ASSERT_TRUE(loadUserFile("nul.txt", content, cloud()));
    EXPECT_EQ(content, "abc");
}

TEST_P(SharedUserFiles, MissingFileFailsAndKeepsTheContent) {
    std::string content = "as passed";
    EXPECT_FALSE(loadUserFile("missing.txt", content, cloud()));
    EXPECT_EQ(content, "as passed");
    EXPECT_EQ(log.contains("Error: Failed to read userfile " + userFolder() + "/missing.txt"), !cloud());
}

TEST_P(SharedUserFiles, AFolderIsNotAUserFile) {
    fs::create_directories(folder() + "/sub");
    EXPECT_FALSE(userFileExists("sub", cloud()));
    std::string content = "as passed";
    EXPECT_FALSE(loadUserFile("sub", content, cloud()));
    EXPECT_EQ(content, "as passed");
    // A folder under the target's name blocks the save, and the delete after it must not remove
    // the folder even though it is empty.
    EXPECT_FALSE(saveUserFile("sub", "x", cloud()));
    deleteUserFile("sub", cloud());
    EXPECT_TRUE(fs::is_directory(folder() + "/sub"));
}

// A save that runs out of space (here: the process's file-size limit, which binds root too)
// leaves the previous file whole.
TEST_P(SharedUserFiles, FailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(saveUserFile("slot.sav", "old content", cloud()));
    // 256 KiB against a limit of 64 KiB, so the write fails part of the way. It is well below the
    // 1048576 bytes a save accepts, so the size check does not refuse it first.
    const std::string big(256 * 1024, 'n');

    struct sigaction ignore {
    }, previousAction{};
    ignore.sa_handler = SIG_IGN;
    // Crossing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that saveUserFile can handle.
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit small = previousLimit;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = saveUserFile("slot.sav", big, cloud());
    // The limit goes back before the signal action, so the default action is not in force together
    // with the small limit. The checks wait until both are restored.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ZemTest::readFile(folder() + "/slot.sav"), "old content");
    EXPECT_EQ(allFiles(), std::vector<std::string>{relativeFolder() + "/slot.sav"});
    if (!cloud()) {
        EXPECT_TRUE(log.contains("Error: Failed to write userfile " + userFolder() + "/slot.sav"));
    }
}

// Makes a folder read-only for the lifetime of the object: by its mode, or for root (whom modes do
// not bind) by the file system's immutable flag.
class ReadOnlyFolder {
public:
    // Sets active_ only when the folder was really changed, which can fail for root: the immutable
    // flag needs support from the file system. Callers have to ask active() before they rely on
    // it.
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        if (geteuid() != 0) {
            // Read and execute let the owner list and enter the folder, but not create, rename or
            // delete entries in it.
            fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
            active_ = true;
            return;
        }
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The flags are read first and only one bit is added, because the set call replaces them
        // all.
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            active_ = immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) close(fd);
    }
    // Undoes the one change the constructor made. Without this the temporary folder could not be
    // emptied at the end of the test.
    ~ReadOnlyFolder() {
        if (!active_) return;
        if (!immutable_) {
            fs::permissions(path_, fs::perms::owner_all);
            return;
        }
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
    bool active() const { return active_; }

private:
    std::string path_;
    bool active_ = false;
    bool immutable_ = false;
};

TEST_P(SharedUserFiles, SaveIntoAReadOnlyFolderKeepsThePreviousFile) {
    ASSERT_TRUE(saveUserFile("slot.sav", "old content", cloud()));
    bool saved = false;
    {
        ReadOnlyFolder readOnly(folder());
        if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make the folder read-only for root";
        // Being read-only binds the folder's entries, not the bytes of slot.sav, so a save that
        // fell back to writing into the old file could still succeed. It has to fail instead.
        saved = saveUserFile("slot.sav", "new content", cloud());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ZemTest::readFile(folder() + "/slot.sav"), "old content");
    EXPECT_EQ(allFiles(), std::vector<std::string>{relativeFolder() + "/slot.sav"});
}

INSTANTIATE_TEST_SUITE_P(LocalAndCloud, SharedUserFiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Cloud" : "Local"; });

class LocalUserFiles : public UserFilesFixture, public ::testing::Test {};

TEST_F(LocalUserFiles, FolderIsCreatedBelowTheDataHomeAndSavesAreLogged) {
    EXPECT_EQ(localUserFolder(), userFolder());
    // localUserFolder creates the folder as well as returning its path; nothing has been saved
    // yet.
    EXPECT_TRUE(fs::is_directory(userFolder()));
    ASSERT_TRUE(saveUserFile("prefs.txt", "x", false));
    EXPECT_TRUE(log.contains("Writing user file '" + userFolder() + "/prefs.txt'"));
    EXPECT_FALSE(log.containsText("Error:"));
}

// A save killed between creating its temporary file and the rename leaves ".name.XXXXXX.unsaved";
// start-up removes those of both folders once they are old enough to belong to no save in progress.
// Files a script saved are never taken, whatever dots their names have.
TEST_F(LocalUserFiles, StaleTemporaryFilesOfUnfinishedSavesAreRemoved) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const std::vector<std::string> stale{".slot.sav.Ab12Cd.unsaved", ".prefs.txt.ZZ99yy.unsaved"};
    const std::vector<std::string> kept{
        ".slot.sav.Fresh1.unsaved",  // young: may be another instance's save in progress
        ".slot.sav.12345.unsaved",   // five characters: not mkstemps'
        ".slot.sav.AB-DEF.unsaved",  // not letters and digits
        "..Ab12Cd.unsaved",          // no target name
        "slot.sav.Ab12Cd.unsaved",   // no leading dot
        ".slot.sav.Ab12Cd",          // no end marker: the shape of an ordinary user file
        ".hidden",
        "slot.sav",
    };
    // User files whose names once had the shape of a temporary file.
    const std::vector<std::string> saved{".profile.backup", ".notes.2024v1"};
    for (const std::string& folder : {userFolder(), cloudFolder()}) {
        fs::create_directories(folder + "/.saves.Ab12Cd.unsaved");  // a folder is never touched
        for (const std::string& name : stale) ZemTest::writeFile(folder + "/" + name, "partial");
        for (const std::string& name : kept) ZemTest::writeFile(folder + "/" + name, "keep");
        // Times are set after writing, as a write would make the file young again. All kept files
        // but Fresh1 are aged too, so it is the shape of their names that keeps them.
        for (const std::string& name : stale) fs::last_write_time(folder + "/" + name, old);
        for (const std::string& name : kept) {
            if (name != ".slot.sav.Fresh1.unsaved") fs::last_write_time(folder + "/" + name, old);
        }
    }
    // The last parts, backup and 2024v1, are six letters or digits, like the random part of a
    // temporary file. Only the missing .unsaved end tells them apart, so they must save normally
    // and outlive the clean-up.
    for (const bool cloud : {false, true}) {
        for (const std::string& name : saved) ASSERT_TRUE(saveUserFile(name, "mine", cloud)) << name;
    }
    for (const std::string& folder : {userFolder(), cloudFolder()}) {
        for (const std::string& name : saved) fs::last_write_time(folder + "/" + name, old);
    }
    removeStaleSaveFiles();
    for (const std::string& folder : {userFolder(), cloudFolder()}) {
        for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder + "/" + name)) << folder << "/" << name;
        for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder + "/" + name)) << folder << "/" << name;
        for (const std::string& name : saved) EXPECT_TRUE(fs::exists(folder + "/" + name)) << folder << "/" << name;
        EXPECT_TRUE(fs::is_directory(folder + "/.saves.Ab12Cd.unsaved"));
        EXPECT_TRUE(
            log.contains("Removed the temporary file of an unfinished save: " + folder + "/.slot.sav.Ab12Cd.unsaved"));
    }
}

// A script cannot save or read a file under a temporary file's name, in either folder.
TEST_F(LocalUserFiles, TemporaryFileNamesAreRefusedAsUserFiles) {
    for (const bool cloud : {false, true}) {
        EXPECT_FALSE(saveUserFile(".slot.sav.Ab12Cd.unsaved", "x", cloud));
        EXPECT_FALSE(fs::exists((cloud ? cloudFolder() : userFolder()) + "/.slot.sav.Ab12Cd.unsaved"));
        std::string content;
        EXPECT_FALSE(loadUserFile(".slot.sav.Ab12Cd.unsaved", content, cloud));
    }
}

TEST_F(LocalUserFiles, EmptyContentLeavesAnEmptyFileAndReportsFailure) {
    ASSERT_TRUE(saveUserFile("empty.txt", "something", false));
    // Locally an empty save still empties the file but returns false and logs an error; the cloud
    // side accepts the same content as a valid file.
    EXPECT_FALSE(saveUserFile("empty.txt", "", false));
    EXPECT_TRUE(fs::exists(userFolder() + "/empty.txt"));
    EXPECT_EQ(fs::file_size(userFolder() + "/empty.txt"), 0u);
    EXPECT_TRUE(log.contains("Error: Failed to write userfile " + userFolder() + "/empty.txt"));
    // An empty file does not load.
    std::string content = "as passed";
    EXPECT_FALSE(loadUserFile("empty.txt", content, false));
    EXPECT_EQ(content, "as passed");
}

// A pipe in place of a user file (or a device) is not read: it would hold the start for ever.
TEST_F(LocalUserFiles, OnlyRegularFilesAreRead) {
    ASSERT_TRUE(saveUserFile("other.txt", "x", false));  // the folder
    ASSERT_EQ(mkfifo((userFolder() + "/prefs.txt").c_str(), 0600), 0);
    std::string content = "as passed";
    EXPECT_FALSE(loadUserFile("prefs.txt", content, false));
    EXPECT_EQ(content, "as passed");
    EXPECT_TRUE(log.contains("Error: Failed to read userfile " + userFolder() + "/prefs.txt"));
}

TEST_F(LocalUserFiles, RefusedNameLogsTheFailure) {
    EXPECT_FALSE(saveUserFile("..", "x", false));
    EXPECT_TRUE(log.containsText("Error: Failed to write userfile "));
    std::string content;
    EXPECT_FALSE(loadUserFile("", content, false));
    EXPECT_TRUE(log.containsText("Error: Failed to read userfile "));
}

TEST_F(LocalUserFiles, WithoutApplicationNamesThereIsNoFolder) {
    // The folder's path is built from both names, so without them there is no folder and a save
    // has nowhere to go; it must not create files elsewhere in the data home.
    setApplicationNames("", "");
    EXPECT_EQ(localUserFolder(), "");
    EXPECT_FALSE(saveUserFile("x.txt", "x", false));
    EXPECT_TRUE(allFiles().empty());
    setApplicationNames("Gravelight Supper", "Ferngrove Studio");
}

class CloudUserFiles : public UserFilesFixture, public ::testing::Test {};

TEST_F(CloudUserFiles, NothingIsLogged) {
    std::string content;
    // Return values are ignored, as only the log matters here: a successful save and load, a
    // missing file, a refused name and a delete all have to be silent.
    saveUserFile("language.dat", "de", true);
    loadUserFile("language.dat", content, true);
    loadUserFile("missing.dat", content, true);
    saveUserFile("..", "x", true);
    userFileExists("language.dat", true);
    deleteUserFile("language.dat", true);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CloudUserFiles, EmptyContentIsAValidCloudFile) {
    ASSERT_TRUE(saveUserFile("blank.dat", "", true));
    EXPECT_TRUE(userFileExists("blank.dat", true));
    std::string content = "as passed";
    ASSERT_TRUE(loadUserFile("blank.dat", content, true));
    EXPECT_EQ(content, "");
}

TEST_F(CloudUserFiles, SwitchedOffOrAbsentStoreFailsAndTouchesNoLocalFile) {
    // Both folders get a file of the same name with different content, so that a fallback from the
    // cloud to the local file would be noticed as well as a direct touch of the cloud folder.
    ZemTest::writeFile(userFolder() + "/language.dat", "en");
    ZemTest::writeFile(cloudFolder() + "/language.dat", "fr");
    setCommandLineText("gravelight --cloud=off");
    EXPECT_EQ(cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"), "");
    setCommandLineText("");

    for (bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "no store client");
        // make_unique creates the new client before the assignment destroys the old one, so the
        // end of the old client must not bring its storage back or disturb the new one. In the
        // second round nullptr destroys the client and leaves none.
        store = switchedOff ? std::make_unique<Platform::StoreClient>("") : nullptr;
        EXPECT_EQ(Platform::remoteStorage(), nullptr);
        EXPECT_FALSE(saveUserFile("language.dat", "de", true));
        EXPECT_FALSE(saveUserFile("new.dat", "de", true));
        std::string content = "as passed";
        EXPECT_FALSE(loadUserFile("language.dat", content, true));
        EXPECT_EQ(content, "as passed");
        // cloud/language.dat is there on disk, but without remote storage it has to count as
        // absent.
        EXPECT_FALSE(userFileExists("language.dat", true));
        deleteUserFile("language.dat", true);
        EXPECT_EQ(allFiles(), (std::vector<std::string>{"FerngroveStudio/GravelightSupper/cloud/language.dat",
                                                        "FerngroveStudio/GravelightSupper/language.dat"}));
        EXPECT_EQ(ZemTest::readFile(userFolder() + "/language.dat"), "en");
        EXPECT_EQ(ZemTest::readFile(cloudFolder() + "/language.dat"), "fr");
    }
}

TEST(StoreClient, CloudFolderFollowsTheDataHome) {
    ZemTest::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    setCommandLineText("gravelight --lang=de");
    EXPECT_EQ(cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"),
              home.path() + "/FerngroveStudio/GravelightSupper/cloud");
    {
        // The client is registered while it lives: instance() gives its address inside this block
        // and null after it.
        Platform::StoreClient client(cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"));
        EXPECT_EQ(Platform::StoreClient::instance(), &client);
        ASSERT_NE(Platform::remoteStorage(), nullptr);
        EXPECT_EQ(Platform::remoteStorage()->folder(), home.path() + "/FerngroveStudio/GravelightSupper/cloud");
        EXPECT_FALSE(fs::exists(home.path() + "/FerngroveStudio"));  // created by the first write only
    }
    EXPECT_EQ(Platform::StoreClient::instance(), nullptr);
    EXPECT_EQ(Platform::remoteStorage(), nullptr);
    unsetenv("XDG_DATA_HOME");
    setCommandLineText("");
}

}  // namespace
