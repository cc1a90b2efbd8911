/*
 * Checks how options are found in the stored command line, how that line is put together from an
 * argument array, and how application names are shortened and sanitised. The line and the names
 * are process-wide, so each test sets its own before it reads anything back.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"

using namespace Zem;

namespace {

struct OptionCase {
    const char* label;
    const char* commandLine;
    const char* name;
    const char* expected;
};

class CommandLineOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineOption, FindsTheValue) {
    setCommandLineText(GetParam().commandLine);
    EXPECT_EQ(getCommandLineOption(GetParam().name), GetParam().expected);
}

// The last matching option wins, and a value ends at a blank unless quotes enclose it: in "--lang=
// de" the value is empty and de is a separate word.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineOption,
    ::testing::Values(OptionCase{"last_one_wins", "game --lang=de --lang=\"fr\"", "lang", "fr"},
                      OptionCase{"blank_after_equals", "game --lang= de", "lang", ""},
                      OptionCase{"plain", "game --lang=de", "lang", "de"},
                      OptionCase{"single_quotes_keep_the_blank", "game --lang='pt br' x", "lang", "pt br"},
                      OptionCase{"unterminated_quote", "game --lang=\"unterminated", "lang", "unterminated"},
                      OptionCase{"before_another", "game --trace=ai,sound --lang=en", "trace", "ai,sound"},
                      OptionCase{"empty_value", "game --lang=", "lang", ""}, OptionCase{"absent", "game", "lang", ""},
                      OptionCase{"longer_name_is_another_option", "game --language=de", "lang", ""}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.label); });

TEST(CommandLine, BuiltFromArgumentsWithQuotesAroundBlanks) {
    const char* argv[] = {"gravelight", "--lang=de", "--title=two words", "--shot=/tmp/a \"b\".png", "two words"};
    setCommandLine(5, argv);
    // A value with a blank is quoted after the equals sign, not around the whole argument. A value
    // that already holds double quotes gets single ones, so that getCommandLineOption can tell
    // where it ends.
    EXPECT_STREQ(commandLine(), "gravelight --lang=de --title=\"two words\" --shot='/tmp/a \"b\".png' \"two words\"");
    // Values with blanks read back whole.
    EXPECT_EQ(getCommandLineOption("title"), "two words");
    EXPECT_EQ(getCommandLineOption("shot"), "/tmp/a \"b\".png");
}

TEST(CommandLine, KeepsAtMost1023Characters) {
    setCommandLineText(std::string(2000, 'a'));
    EXPECT_EQ(std::string(commandLine()).size(), 1023u);
}

TEST(ApplicationNames, SanitisedNamesKeepLettersAndDigits) {
    setApplicationNames("Gravelight Supper", "Ferngrove Studio!");
    EXPECT_STREQ(appState().sanitisedTitle, "GravelightSupper");
    EXPECT_STREQ(appState().sanitisedCompany, "FerngroveStudio");
    setApplicationNames(std::string(100, 't'), "c");
    // The plain title is cut too: of 100 letters 63 remain.
    EXPECT_EQ(std::string(appState().title).size(), 63u);
}

}  // namespace
