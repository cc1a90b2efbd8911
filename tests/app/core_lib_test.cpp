// The core script library as scripts see it, in a real state.
#include "script/core_lib.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "app/automation.h"
#include "base/app_state.h"
#include "base/command_line.h"
#include "localization/localization.h"
#include "platform/store_client.h"
#include "script/lua_fixture.h"

using namespace Zem;
using ZemTest::LuaFixture;

namespace {

// One row of a table test: a Lua expression and the text its value must have. A row holds bare
// pointers and owns nothing, so a string it is built from has to outlive the row.
struct EvalCase {
    const char* expression;
    const char* expected;
};

class CoreLibrary : public LuaFixture {
protected:
    // Rows run in list order in one state, so a row may build on what an earlier one did, as a
    // load after a save. EXPECT instead of ASSERT lets the later rows run after a mismatch, and
    // the printed expression tells which row it was.
    void expect(std::initializer_list<EvalCase> cases) {
        for (const EvalCase& c : cases) EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    }
};

TEST_F(CoreLibrary, ConstantsAndTheFunctionTable) {
    expect({
        {"core.__platform", "windows"},
        {"core.__platformid", "0"},
        {"core.__debug", "false"},
        {"core.EVENT_TYPE_PAUSE_GAME", "-60"},
        {"core.EVENT_TYPE_RESUME_GAME", "-61"},
        {"core.EVENT_TYPE_SAVE_GAME", "-62"},
        {"core.EVENT_TYPE_GENERIC_EVENT", "-70"},
        {"core.EVENT_TYPE_LOAD_FAILED", "-51"},
    });
    // The counter is a Lua global because eval reads it from a separate chunk, where a local would
    // be out of reach.
    ASSERT_EQ(run("n = 0 for k, v in pairs(core) do if type(v) == 'function' then n = n + 1 end end"), "");
    // A function added to or removed from core changes this number, so it has to be adjusted
    // together with the library.
    EXPECT_EQ(eval("n"), "33");
}

// Results come back as signed 32-bit values: setting bit 31 of 0 gives -2147483648, and clearing
// it in -1 gives 2147483647. Positions count modulo 32, so clearing bit 35 of 8 clears bit 3 and
// leaves 0, and setting bit 32 of 1 sets bit 0, which is already set.
TEST_F(CoreLibrary, BitOperationsWorkOn32Bits) {
    expect({
        {"core.bitAnd(12, 10)", "8"},
        {"core.bitOr(12, 10)", "14"},
        {"core.bitXor(12, 10)", "6"},
        {"core.bitNot(0)", "-1"},
        {"core.bitNot(-1)", "0"},
        {"core.bitAnd(4294967295, 255)", "255"},  // 0xFFFFFFFF is -1 as a 32-bit integer
        {"core.bitOr(-2147483648, 1)", "-2147483647"},
        {"core.bitTest(5, 2)", "true"},
        {"core.bitTest(5, 1)", "false"},
        {"core.bitTest(5, 34)", "true"},  // bit 34 is bit 2
        {"core.bitTest(-1, 31)", "true"},
        {"core.bitSet(0, 31)", "-2147483648"},
        {"core.bitSet(1, 32)", "1"},
        {"core.bitSet(0, 3)", "8"},
        {"core.bitClear(15, 0)", "14"},
        {"core.bitClear(-1, 31)", "2147483647"},
        {"core.bitClear(8, 35)", "0"},
        {"core.bitSet(0, -1)", "-2147483648"},  // -1 modulo 32 is 31
    });
}

TEST_F(CoreLibrary, TokensStartAtOneWrapThroughTheNegativeRangeAndSkipZero) {
    // The counter holds the token handed out last, so 0 makes 1 the next one.
    setTokenCounter(0);
    expect({{"core.getToken()", "1"}, {"core.getToken()", "2"}});
    // One step past 0x7FFFFFFF is 0x80000000, which reads as -2147483648 when signed.
    setTokenCounter(0x7FFFFFFF);
    expect({{"core.getToken()", "-2147483648"}});
    // The next step gives 0xFFFFFFFF, which is -1 when signed. The one after it would land on 0,
    // which is skipped, so 1 follows.
    setTokenCounter(0xFFFFFFFE);
    expect({{"core.getToken()", "-1"}, {"core.getToken()", "1"}});
}

TEST_F(CoreLibrary, BuildVersionFollowsSbv) {
    // Holds only before the first sbv call, while the build number is still 0.
    expect({{"core.getBuildVersion()", "0.0"}});
    struct Case {
        const char* number;
        const char* version;
    };
    // The version is the number divided by 1000, a dot and the remainder without leading zeros:
    // 2015 splits into 2 and 15 and gives 2.15, while 2150 gives 2.150. A number below 1000 keeps
    // a 0 in front, as 7 gives 0.7.
    for (const Case& c :
         {Case{"2015", "2.15"}, Case{"2150", "2.150"}, Case{"7", "0.7"}, Case{"4294967295", "4294967.295"}}) {
        ASSERT_EQ(run(std::string("core.sbv(") + c.number + ")"), "");
        EXPECT_EQ(eval("core.getBuildVersion()"), c.version) << c.number;
    }
    // The last pass set the largest unsigned 32-bit number. It has to arrive whole, neither
    // clipped to the signed range nor turned negative on its way from a Lua number.
    EXPECT_EQ(appState().buildNumber, 4294967295u);
}

TEST_F(CoreLibrary, WrongArgumentsRaiseTheStandardErrors) {
    // Each row is a bare call, which is also a valid Lua statement, so run takes it unchanged and
    // returns the error text. The wording keeps a missing argument (no value) apart from an
    // explicit nil.
    const EvalCase cases[] = {
        {"core.bitAnd('x', 1)", "bad argument #1 to 'bitAnd' (number expected, got string)"},
        {"core.bitNot()", "bad argument #1 to 'bitNot' (number expected, got no value)"},
        {"core.bitTest(1, {})", "bad argument #2 to 'bitTest' (number expected, got table)"},
        {"core.log()", "bad argument #1 to 'log' (string expected, got no value)"},
        {"core.trace('ai')", "bad argument #2 to 'trace' (string expected, got no value)"},
        {"core.include(nil)", "bad argument #1 to 'include' (string expected, got nil)"},
        {"core.saveUserFile('a')", "bad argument #2 to 'saveUserFile' (string expected, got no value)"},
        {"core.sbv('many')", "bad argument #1 to 'sbv' (number expected, got string)"},
        {"core.getTranslation({})", "bad argument #1 to 'getTranslation' (string expected, got table)"},
        {"core.openURL()", "bad argument #1 to 'openURL' (string expected, got no value)"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(run(c.expression), c.expected) << c.expression;
    // Numbers pass where strings are expected, as everywhere in Lua.
    EXPECT_EQ(run("core.log(12)"), "");
    EXPECT_TRUE(log.contains("12"));
}

TEST_F(CoreLibrary, LogAndTraceChannels) {
    ASSERT_EQ(run("core.log('plain line')"), "");
    EXPECT_TRUE(log.contains("plain line"));
    // A channel is off until addTracing names it. Tracing on a closed channel is no error: the
    // call below succeeds and writes nothing.
    expect({{"core.isTracing('ai')", "false"}});
    ASSERT_EQ(run("core.trace('ai', 'hidden')"), "");
    ASSERT_EQ(run("core.addTracing('ai') core.trace('ai', 'shown')"), "");
    expect({{"core.isTracing('ai')", "true"}, {"core.isTracing('sound')", "false"}});
    ASSERT_EQ(run("core.removeTracing('ai') core.trace('ai', 'hidden again')"), "");
    expect({{"core.isTracing('ai')", "false"}});
    EXPECT_TRUE(log.contains("shown"));
    // One search covers both silenced calls, since the second text, 'hidden again', contains the
    // first.
    EXPECT_FALSE(log.containsText("hidden"));
}

TEST_F(CoreLibrary, IncludeRunsInTheCallingStateAndReportsMissingFiles) {
    // This file exists only under scriptLib, so finding it by its bare name shows that the folder
    // is searched, although the error messages below name the ./scripts path.
    writeContent("scriptLib/util.lua", "function helper() return 'helped' end\nreturn 'ignored'\n");
    writeContent("scripts/broken.lua", "this is not lua\n");
    // Counting the returned values tells an include that returns nothing from one that returns
    // nil. The 'ignored' that the file itself returns is dropped.
    EXPECT_EQ(eval("select('#', core.include('util.lua'))"), "0");  // include returns nothing
    expect({{"helper()", "helped"}});
    EXPECT_EQ(run("core.include('nothere.lua')"), "ERROR: Couldn't load file ./scripts/nothere.lua");
    // A file that does not parse raises the same message as a missing one, so a script cannot tell
    // the two apart.
    EXPECT_EQ(run("core.include('broken.lua')"), "ERROR: Couldn't load file ./scripts/broken.lua");
    EXPECT_TRUE(log.containsText("broken.lua:1:"));  // the reason is in the log
    // The failure is an ordinary Lua error: pcall catches it, the chunk ends without an error and
    // ok holds false.
    EXPECT_EQ(run("ok = pcall(core.include, 'nothere.lua')"), "");
    expect({{"ok", "false"}});
}

TEST_F(CoreLibrary, TimeAndExit) {
    expect({{"type(core.getTime())", "number"}, {"core.getTime() >= 0", "true"}});
    EXPECT_EQ(appState().quit, 0);
    // The call sets the quit flag and returns to the script; it does not end the process, or this
    // test could not go on.
    ASSERT_EQ(run("core.exitFramework()"), "");
    EXPECT_EQ(appState().quit, 1);
}

TEST_F(CoreLibrary, CommandLineOptionsReachScripts) {
    // The first word is the program's name. The quotes keep "2 3" together as one value and are
    // not part of it.
    setCommandLineText("gravelight --autoplay=1 --level=\"2 3\" --autoplay=0");
    expect({
        {"core.getCommandLineOption('autoplay')", "0"},  // the last occurrence wins
        {"core.getCommandLineOption('level')", "2 3"},
        {"core.getCommandLineOption('missing')", ""},
    });
    setCommandLineText("");
    // Checks just that a missing name raises an error and leaves the wording open.
    EXPECT_NE(run("core.getCommandLineOption()"), "");
}

TEST_F(CoreLibrary, AScreenshotRequestWithoutAWindowIsLoggedAtTheFrameEnd) {
    // An empty name is reported in the log at once and raises no Lua error, so run still gives an
    // empty string.
    ASSERT_EQ(run("core.requestScreenshot('')"), "");
    EXPECT_TRUE(log.containsText("Error: A screenshot needs a file name"));
    // The request is merely noted here; the missing window shows when writeRequestedScreenshots
    // handles it.
    ASSERT_EQ(run("core.requestScreenshot('shot.png')"), "");
    writeRequestedScreenshots();
    EXPECT_TRUE(log.containsText("Error: No window for the screenshot shot.png"));
    // Without clearing, the message of the first call would still be found and the check below
    // would fail.
    log.clear();
    writeRequestedScreenshots();  // written (or failed) once only
    EXPECT_FALSE(log.containsText("shot.png"));
}

// Points XDG_DATA_HOME at a temporary folder, so that local user files written by a test stay out
// of the real data folder. The variable belongs to the whole process, so TearDown has to put it
// back for the tests that follow.
class CoreUserFiles : public CoreLibrary {
protected:
    void SetUp() override {
        CoreLibrary::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        oldData_ = old ? old : "";
        // Kept apart from the text, because an unset variable and an empty one both leave oldData_
        // empty, yet TearDown must unset the one and set the other.
        hadData_ = old != nullptr;
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        setApplicationNames("Core Test", "Zem Tests");
    }
    void TearDown() override {
        if (hadData_)
            setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        CoreLibrary::TearDown();
    }
    ZemTest::TempDir data;

private:
    std::string oldData_;
    bool hadData_ = false;
};

TEST_F(CoreUserFiles, LocalAndCloudFilesRoundTrip) {
    // Nothing below names this object. It is held for the whole test so that the calls with the
    // cloud flag have a store to work on, with a folder of its own.
    Platform::StoreClient store(data.file("cloud"));
    for (const char* cloud : {"false", "true"}) {
        SCOPED_TRACE(cloud);
        // Becomes the last argument of the calls, for example ", true" in
        // core.userFileExists('slot1.sav', true).
        const std::string flag = std::string(", ") + cloud;
        // The strings behind these c_str() pointers are temporaries that live until the end of
        // this full expression, which includes the call. Building the list in a variable first
        // would leave its rows pointing at freed memory.
        expect({
            {("core.userFileExists('slot1.sav'" + flag + ")").c_str(), "false"},
            {("core.loadUserFile('slot1.sav'" + flag + ") == ''").c_str(), "true"},  // a string, not nil
            {("core.saveUserFile('slot1.sav', 'level=3'" + flag + ")").c_str(), "true"},
            {("core.userFileExists('slot1.sav'" + flag + ")").c_str(), "true"},
            {("core.loadUserFile('slot1.sav'" + flag + ")").c_str(), "level=3"},
        });
        ASSERT_EQ(run("core.deleteUserFile('slot1.sav'" + flag + ")"), "");
        expect({{("core.userFileExists('slot1.sav'" + flag + ")").c_str(), "false"}});
    }
    // Without the flag the file is local; a name cannot leave the folder.
    expect({{"core.saveUserFile('../escape.txt', 'x')", "true"}});
    // The leading ../ is dropped and the file lands in the application's own folder. That path
    // comes from the two names given in SetUp, with their blanks removed.
    EXPECT_TRUE(ZemTest::readFile(data.file("ZemTests/CoreTest/escape.txt")) == "x");
    expect({{"core.loadUserFile('escape.txt', false)", "x"}, {"core.userFileExists('escape.txt', true)", "false"}});
}

TEST_F(CoreLibrary, TranslationsComeFromTheDictionary) {
    // An entry is the key and two texts between the # line and the dashes. The second text is the
    // one scripts get: "Hallo" for greeting in German, not "Hello".
    writeContent("media/trans-en.txt", "#####\ngreeting\nHello\nHello there\n-----\n");
    writeContent("media/trans-de.txt", "#####\ngreeting\nHello\nHallo\n-----\n");
    Localization& l10n = localization();
    // The order matters: the files must be written before findLanguages looks for them, the
    // language must be known before it is set, and the dictionary is loaded for the language set
    // last.
    l10n.findLanguages();
    l10n.setLanguage("de");
    l10n.loadDictionary();
    // The order of the two languages is not fixed, so the test accepts either as long as they
    // differ. A key that is not found comes back as its own text; the second result, false, is
    // what marks it as missing.
    expect({
        {"core.getLanguage()", "de"},
        {"#core.getLanguages()", "2"},
        {"(core.getLanguages()[1] == 'de' or core.getLanguages()[1] == 'en') and core.getLanguages()[1] ~= "
         "core.getLanguages()[2]",
         "true"},
        {"core.getTranslation('greeting')", "Hallo"},
        {"select(2, core.getTranslation('greeting'))", "true"},
        {"core.getTranslation('missing')", "missing"},
        {"select(2, core.getTranslation('missing'))", "false"},
        {"core.replaceMarkers('greeting')", "Hallo"},
        {"core.replaceMarkers('007')", "7"},
    });
}

// Switching while running replaces the whole dictionary: a key only the old language has is gone.
TEST_F(CoreLibrary, SetLanguageSwitchesTheDictionaryAtOnce) {
    writeContent("media/trans-en.txt",
                 "#####\ngreeting\nHello\nHello there\n-----\n#####\nonly.en\nX\nEnglish only\n-----\n");
    writeContent("media/trans-de.txt", "#####\ngreeting\nHello\nHallo\n-----\n");
    Localization& l10n = localization();
    l10n.findLanguages();
    l10n.setLanguage("en");
    l10n.loadDictionary();
    // Each row works on the state the one before it left. core.setLanguage('de') needs no separate
    // load call, and the refused 'xx' returns false and leaves both the language and its
    // dictionary in place.
    expect({{"core.getTranslation('only.en')", "English only"},
            {"core.setLanguage('de')", "true"},
            {"core.getLanguage()", "de"},
            {"core.getTranslation('greeting')", "Hallo"},
            {"select(2, core.getTranslation('only.en'))", "false"},
            {"core.setLanguage('xx')", "false"},
            {"core.getLanguage()", "de"},
            {"core.getTranslation('greeting')", "Hallo"}});
    EXPECT_TRUE(log.containsText("Warning: Trying to set unknown language xx"));
}

// A stand-in for xdg-open first on PATH; every call appends its argument count and arguments.
class FakeOpener {
public:
    FakeOpener() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::string fake = bin_.file("xdg-open");
        // One write per handler: handlers run at the same time, and two writes could interleave.
        ZemTest::writeFile(fake, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" >> '" + record() + "'\n");
        // Without the execute bit the search along PATH would pass over the file and go on to a
        // real xdg-open.
        chmod(fake.c_str(), 0755);
        // Put in front instead of replacing PATH, so that this xdg-open is found first and other
        // programs can still be found.
        setenv("PATH", (bin_.path() + ":" + oldPath_).c_str(), 1);
    }
    // Runs before bin_ is destroyed, so PATH does not name a folder that is already gone.
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    // What the handlers wrote, once it holds the lines (they run on their own; bounded, nothing timed).
    std::string waitForLines(size_t lines) const {
        std::string text;
        // Waits at most 1000 times 10 ms, about ten seconds. After that it returns whatever is
        // there, and the caller's comparison fails with that text instead of hanging.
        for (int i = 0; i < 1000; ++i) {
            text = ZemTest::readFile(record());
            // Each handler call writes two lines, the argument count and the first argument, so a
            // caller passes twice the number of calls it expects.
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

private:
    std::string record() const { return bin_.file("args.txt"); }
    ZemTest::TempDir bin_;
    std::string oldPath_;
};

TEST_F(CoreLibrary, OpenURLPassesTheAddressAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    // A shell would split this at the blank, end the command at the semicolon and expand $HOME and
    // the backquotes. Getting it back unchanged with a count of 1 shows that none of this
    // happened.
    const std::string url = "https://example.invalid/a b?x=1;touch \"$HOME/pwned\"&y=`id`";
    // Lua's long brackets take the text literally, so the quotes inside need no escapes.
    ASSERT_EQ(run("core.openURL([[" + url + "]])"), "");
    EXPECT_EQ(opener.waitForLines(2), "1\n" + url + "\n");
}

// Only URLs of the four schemes reach the handler; the rest would be options or paths to it.
TEST_F(CoreLibrary, OpenURLRefusesWhatIsNoURLOfTheHandedOnSchemes) {
    FakeOpener opener;
    // The rows cover leading dashes, empty text, a missing scheme, schemes that are not on the
    // list, a listed scheme with nothing after it and a line break inside the address.
    const std::vector<std::string> refused{
        "--manual",
        "-h",
        "",
        "example.invalid/page",
        "relative:",
        "ftp://example.invalid/",
        "javascript:alert(1)",
        "https:",
        "https://a\nb",
        "/etc/passwd",
    };
    for (const std::string& url : refused) {
        // A refusal is not an error for the script: the call returns normally and only the log
        // tells.
        EXPECT_EQ(run("core.openURL([[" + url + "]])"), "");
        EXPECT_TRUE(log.contains("Error: Refused to open " + url + ": not an http, https, mailto or file URL")) << url;
    }
    // The upper-case HTTP shows that the scheme is compared without regard to case, while the
    // address is handed on as written.
    for (const char* url : {"HTTP://example.invalid/", "mailto:cook@example.invalid", "file:///tmp/menu.pdf"})
        EXPECT_EQ(run(std::string("core.openURL('") + url + "')"), "");
    // Appended in the order the handlers ran, which is not fixed; none of the refused is there.
    const std::string record = opener.waitForLines(6);
    for (const char* url : {"HTTP://example.invalid/", "mailto:cook@example.invalid", "file:///tmp/menu.pdf"})
        EXPECT_NE(record.find(std::string("1\n") + url + "\n"), std::string::npos) << record;
    // Three opened addresses at two lines each make 6; more lines would mean that a refused
    // address got through.
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 6) << record;
}

TEST_F(CoreLibrary, OpenURLWithoutAHandlerIsLogged) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ZemTest::TempDir empty;
    setenv("PATH", empty.path().c_str(), 1);
    // This must not be an ASSERT: its failure would leave the test here, with PATH still set to
    // the empty folder for the tests after it.
    EXPECT_EQ(run("core.openURL('https://example.invalid/')"), "");
    setenv("PATH", oldPath.c_str(), 1);
    // No waiting is needed, because the failed start is already in the log when openURL returns.
    EXPECT_TRUE(log.containsText("Error: Failed to open URL https://example.invalid/"));
}

TEST_F(CoreLibrary, NukeTakesTheCrashPath) {
    // In this style the child process runs the test binary anew up to this statement instead of
    // going on from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The signal ends the child process only; the test process checks how it ended and goes on.
    EXPECT_EXIT(run("core.nuke()"), ::testing::KilledBySignal(SIGILL), "");
}

}  // namespace
