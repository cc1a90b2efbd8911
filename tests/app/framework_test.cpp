#include "app/framework.h"

#include <gtest/gtest.h>

#include <string>

using namespace Zem;

namespace {

const std::string kHead =
    "A severe error has happened !\n\nInstalling current video drivers or re-installing the game might fix the "
    "problem!\n\n\n";

TEST(SevereErrorMessage, EndsWithTheLastTwoLogLines) {
    EXPECT_EQ(severeErrorMessage("one\ntwo\nthree\nfour\n"), kHead + "three\nfour\n");
}

TEST(SevereErrorMessage, FewerLinesGiveTheWholeBuffer) {
    EXPECT_EQ(severeErrorMessage("only\n"), kHead + "only\n");
    EXPECT_EQ(severeErrorMessage("a\nb\n"), kHead + "a\nb\n");
    EXPECT_EQ(severeErrorMessage(""), kHead);
}

TEST(SevereErrorMessage, IsCutToFitItsBuffer) {
    const std::string message = severeErrorMessage("x\n" + std::string(2000, 'y') + "\n");
    EXPECT_EQ(message.size(), 1279u);
    EXPECT_EQ(message.compare(0, kHead.size(), kHead), 0);
}

}  // namespace
