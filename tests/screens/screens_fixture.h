#pragma once
// The engine as the screens see it in the program: a root with the GL render system, a hidden
// 800 x 600 window with the "MainCamera" viewport, the overlay system and the event bus; a content
// folder (scripts/, media/) as working directory, a test font "TestFont" (DejaVu Sans, 20 px) and
// plain-colour materials "Test/<name>". Needs a display (the tests run under Xvfb).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "probe.h"
#include "screens/screen_manager.h"
#include "script/script_libraries.h"
#include "support/test_support.h"

namespace ZemTest {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// A material "Test/<name>" that shows the colour unlit.
std::string colourMaterial(const std::string& name, float r, float g, float b);
// A material "Test/<name>" with a texture of the given size (any content).
std::string textureMaterial(const std::string& name, int width, int height);
void renderFrame();

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes scripts/<name>.lua in the content folder.
    void writeScript(const std::string& name, const std::string& code);
    // Loads the script into the slot now; fails the test when it does not load.
    Zem::Layer* load(const std::string& name, const std::string& code, int screen = 0, int layer = 0);
    // One frame: enter, exit (with the deferred work), clock advanced by 1/60 s.
    void frame();
    // Evaluates a Lua expression in the layer's state, as tostring() shows it.
    std::string eval(Zem::Layer* layer, const std::string& expression);
    // Runs a chunk in the layer's state; "" or the error text.
    std::string run(Zem::Layer* layer, const std::string& code);

    TempDir content;
    LogCapture log;
    Zem::ScriptLibrariesScope libraries{probeLibraries()};
    std::unique_ptr<Zem::ScreenManager> screens;
    float now = 1.0f;

private:
    std::unique_ptr<WorkingDirectory> cwd_;
};

}  // namespace ZemTest
