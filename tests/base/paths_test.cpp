/*
 * Checks path joining and splitting, wildcard matching, folder listing and the search for the
 * game's content folders. The searches depend on the working directory, so the tests build small
 * trees in a temporary folder and enter them through a WorkingDirectory object in a narrow scope.
 * Folders found by climbing are relative to that directory and start with ./, while those from a
 * given content or installed folder carry its full path.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/content_folders.h"
#include "platform/file_system.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* expected;
};
class JoinPath : public ::testing::TestWithParam<JoinCase> {};
// No slash is added when one side is empty. Otherwise a name without a folder would become an
// absolute path: an empty folder and a give a, not /a.
TEST_P(JoinPath, UsesExactlyOneSlash) { EXPECT_EQ(joinPath(GetParam().folder, GetParam().name), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Cases, JoinPath,
                         ::testing::Values(JoinCase{"", "a", "a"}, JoinCase{"a", "", "a"}, JoinCase{"a", "b", "a/b"},
                                           JoinCase{"a/", "b", "a/b"}, JoinCase{"a", "/b", "a/b"},
                                           JoinCase{"a/", "/b", "a/b"}, JoinCase{"./media", "de", "./media/de"}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             return ZemTest::caseName(info.param.folder) + "_then_" +
                                    ZemTest::caseName(info.param.name);
                         });

struct WildcardCase {
    const char* text;
    const char* pattern;
    bool ignoreCase;
    bool expected;
};
class MatchWildcard : public ::testing::TestWithParam<WildcardCase> {};
TEST_P(MatchWildcard, Matches) {
    EXPECT_EQ(matchWildcard(GetParam().text, GetParam().pattern, GetParam().ignoreCase), GetParam().expected);
}
// The star stands for one or more characters, so a* does not match a, and a lone star does not
// match an empty text. A match has to use up the whole text: trans-en.txt.bak fails against
// trans-*.txt. In a.b.c against *.c the star has to reach past the first dot and take a.b.
INSTANTIATE_TEST_SUITE_P(Cases, MatchWildcard,
                         ::testing::Values(WildcardCase{"abc", "a?c", false, true},
                                           WildcardCase{"ab", "?*", false, true}, WildcardCase{"a", "a*", false, false},
                                           WildcardCase{"trans-en.txt", "trans-*.txt", false, true},
                                           WildcardCase{"trans-en.txt.bak", "trans-*.txt", false, false},
                                           WildcardCase{"TRANS-DE.TXT", "trans-*.txt", true, true},
                                           WildcardCase{"TRANS-DE.TXT", "trans-*.txt", false, false},
                                           WildcardCase{"abc", "*", false, true}, WildcardCase{"", "", false, true},
                                           WildcardCase{"", "*", false, false}, WildcardCase{"abc", "ab", false, false},
                                           WildcardCase{"ab", "abc", false, false},
                                           WildcardCase{"a.b.c", "*.c", false, true}),
                         [](const ::testing::TestParamInfo<WildcardCase>& info) {
                             return ZemTest::caseName(info.param.text) + "_against_" +
                                    ZemTest::caseName(info.param.pattern) +
                                    (info.param.ignoreCase ? "_ignoring_case" : "");
                         });

TEST(Paths, SplitAndSlashConversion) {
    EXPECT_EQ(splitPath("a/b/c.txt"), std::make_pair(std::string("a/b"), std::string("c.txt")));
    EXPECT_EQ(splitPath("c.txt"), std::make_pair(std::string(), std::string("c.txt")));
    EXPECT_EQ(convertSlashes("gfx\\menu\\a.png"), "gfx/menu/a.png");
}

TEST(FindFolder, FromASubFolderTheMediaFolderIsFoundOneLevelUp) {
    ZemTest::LogCapture capture;
    ZemTest::TempDir dir;
    ZemTest::writeFile(dir.file("media/x.txt"), "x");
    ZemTest::writeFile(dir.file("sub/y.txt"), "y");
    {
        ZemTest::WorkingDirectory cwd(dir.file("sub"));
        // The result is relative, so it holds only while the working directory stays the same:
        // from the parent folder, further down, the same media folder is ./media.
        EXPECT_EQ(findFolder("media"), "./../media");
    }
    EXPECT_TRUE(capture.contains("Found at ./../media"));
    EXPECT_TRUE(capture.contains("Searching for " + dir.path() + "/sub"));
    EXPECT_TRUE(capture.contains("Searching for " + dir.path()));
    {
        ZemTest::WorkingDirectory cwd(dir.path());
        EXPECT_EQ(findFolder("media"), "./media");
        // The climb ends with an empty string; the unusual name makes it unlikely that a folder
        // above the temporary one matches.
        EXPECT_EQ(findFolder("no-such-folder-anywhere-zem"), "");
    }
}

TEST(ListFolder, PatternAndIgnoreCase) {
    ZemTest::TempDir dir;
    for (const char* name : {"TRANS-DE.TXT", "trans-en.txt", "trans-en.txt.bak", "other.txt"})
        ZemTest::writeFile(dir.file(name), "x");
    // A folder whose name fits the file pattern, to show that entries are separated by kind and
    // that the pattern filters folders too.
    ZemTest::writeFile(dir.file("trans-sub.txt/inner"), "x");
    std::vector<std::string> files, folders;
    ASSERT_TRUE(listFolder(dir.path(), &files, &folders, "trans-*.txt", true));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"TRANS-DE.TXT", "trans-en.txt"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"trans-sub.txt"}));

    ASSERT_TRUE(listFolder(dir.path(), nullptr, &folders));
    std::sort(folders.begin(), folders.end());
    // folders still held trans-sub.txt from the call before and shows it once, so the list is
    // replaced, not extended. Without a pattern the entries . and .. appear as well.
    EXPECT_EQ(folders, (std::vector<std::string>{".", "..", "trans-sub.txt"}));
    EXPECT_FALSE(listFolder(dir.path(), nullptr, nullptr));
    EXPECT_FALSE(listFolder(dir.file("missing"), &files, nullptr));
}

// A game folder, an installed copy, and a tree that has only a stray "media" above the working
// directory (as Debian's /media is above every folder).
class ContentSearch : public ::testing::Test {
protected:
    // The sub folders serve only as starting points one level below the content, so that the
    // search has to climb.
    void SetUp() override {
        for (const char* root : {"game", "installed"}) {
            for (const char* sub : {"media", "scripts", "scriptLib"})
                ZemTest::writeFile(dir.file(std::string(root) + "/" + sub + "/x"), "x");
        }
        ZemTest::writeFile(dir.file("stray/media/x"), "x");
        ZemTest::writeFile(dir.file("stray/sub/x"), "x");
        ZemTest::writeFile(dir.file("game/sub/x"), "x");
    }
    // The working directory is entered first and left when the function returns, so relative paths
    // in the result count from cwd.
    ContentFolders find(const std::string& cwd, const std::string& content, const std::string& installed) {
        ZemTest::WorkingDirectory in(dir.file(cwd));
        return findContentFolders({"media", "scripts", "scriptLib"}, content, installed);
    }
    ZemTest::TempDir dir;
    ZemTest::LogCapture capture;
};

TEST_F(ContentSearch, TheWorkingDirectorySearchComesBeforeTheInstalledFolder) {
    const ContentFolders f = find("game/sub", "", dir.file("installed"));
    EXPECT_EQ(f.media, "./../media");
    EXPECT_EQ(f.scripts, "./../scripts");
    EXPECT_EQ(f.scriptLib, "./../scriptLib");
}

TEST_F(ContentSearch, WithoutScriptsFoundTheInstalledFolderGivesAllThree) {
    const std::string installed = dir.file("installed");
    // The climb finds media but no scripts, so the installed folder replaces the whole set. With
    // no installed folder, as further down, the partial find is returned as it is.
    const ContentFolders f = find("stray/sub", "", installed);
    // Not the stray ./../media beside installed scripts.
    EXPECT_EQ(f.media, installed + "/media");
    EXPECT_EQ(f.scripts, installed + "/scripts");
    EXPECT_EQ(f.scriptLib, installed + "/scriptLib");
    EXPECT_TRUE(capture.contains("Using the installed content at " + installed));

    const ContentFolders none = find("stray/sub", "", "");
    EXPECT_EQ(none.media, "./../media");
    EXPECT_EQ(none.scripts, "");
}

TEST_F(ContentSearch, AnExplicitContentFolderWinsAndMissingFoldersStayEmpty) {
    const ContentFolders f = find("game", dir.file("installed"), "");
    EXPECT_EQ(f.scripts, dir.file("installed/scripts"));
    EXPECT_EQ(f.media, dir.file("installed/media"));

    // A given content folder ends the search: scripts are missing there and stay empty, although
    // both the working directory and the installed folder have them.
    const ContentFolders stray = find("game", dir.file("stray"), dir.file("installed"));
    EXPECT_EQ(stray.media, dir.file("stray/media"));
    EXPECT_EQ(stray.scripts, "");
    EXPECT_TRUE(capture.contains("Error: no folder scripts in " + dir.file("stray")));
}

TEST(InstalledDataFolder, IsBesideTheExecutableAndOnlyWhenItExists) {
    // The test programs are in <build>/tests; the build folder holds tests/.
    const std::string build = installedDataFolder("..");
    EXPECT_TRUE(Platform::isFolder(build + "/tests")) << build;
    // The .. has to be resolved, not just appended to the executable's folder, or the path would
    // still contain it.
    EXPECT_EQ(build.find(".."), std::string::npos) << build;
    EXPECT_EQ(installedDataFolder("../tests"), build + "/tests");
    EXPECT_EQ(installedDataFolder("../no-such-data-folder-zem"), "");
}

}  // namespace
