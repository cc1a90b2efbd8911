// Every include between src/ folders goes down the declared order of layers (src/CMakeLists.txt
// writes it to layers.txt in the build folder): a folder may include its own headers and those of
// the layers it uses, directly or through them. The tests follow the same order: tests/CMakeLists.txt
// writes test_layers.txt, where each test folder ("tests/<folder>") and each support part
// ("support/<name>", tests/support/<name>.h and .cpp) names the layer and the parts it links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Layers = std::map<std::string, std::set<std::string>>;  // layer -> layers it uses

// "name:used;used" per line.
Layers parseLayers(std::istream& in) {
    Layers layers;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::set<std::string>& uses = layers[line.substr(0, colon)];
        std::stringstream rest(line.substr(colon + 1));
        std::string used;
        while (std::getline(rest, used, ';'))
            if (!used.empty()) uses.insert(used);
    }
    return layers;
}

// What a layer may include: itself and everything it uses, transitively.
std::set<std::string> reachable(const Layers& layers, const std::string& from) {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const std::string layer = todo.back();
        todo.pop_back();
        auto it = layers.find(layer);
        if (it == layers.end()) continue;
        for (const std::string& used : it->second)
            if (seen.insert(used).second) todo.push_back(used);
    }
    return seen;
}

struct SourceFile {
    std::string path;   // as reported, e.g. "src/base/log.cpp"
    std::string layer;  // its folder ("main" for the files directly in src/), its test folder or support part
    std::string text;
};

// What an include names: the folder of a layer, or a support part ("support/test_files.h" gives
// "support/test_files").
std::string includedLayer(const std::string& folder, const std::string& rest) {
    if (folder != "support") return folder;
    return "support/" + fs::path(rest).stem().string();
}

// One message per include that goes against the order: "file:line: ...".
std::vector<std::string> violations(const Layers& layers, const std::vector<SourceFile>& files) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_0-9]+)/([^"]+)")re");
    std::vector<std::string> found;
    for (const SourceFile& file : files) {
        const std::set<std::string> allowed = reachable(layers, file.layer);
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = includedLayer(match[1], match[2]);
            if (!layers.count(target) || allowed.count(target)) continue;
            found.push_back(file.path + ":" + std::to_string(number) + ": " + file.layer + " includes " + target +
                            ", which is not below it (" + line + ")");
        }
    }
    return found;
}

// The C++ files below root ("src" or "tests" of the source folder), each with the layer that
// layerOf gives for its path relative to root.
std::vector<SourceFile> readSources(const std::string& root, std::string (*layerOf)(const fs::path&)) {
    const fs::path top = fs::path(ZEM_SOURCE_DIR) / root;
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), top);
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({root + "/" + relative.generic_string(), layerOf(relative), text.str()});
    }
    return files;
}

std::string srcLayer(const fs::path& relative) {
    return relative.has_parent_path() ? relative.begin()->string() : "main";
}

std::string testLayer(const fs::path& relative) {
    const std::string folder = relative.has_parent_path() ? relative.begin()->string() : "";
    if (folder == "support") return "support/" + relative.stem().string();
    return "tests/" + folder;
}

Layers readLayers(const std::string& name) {
    std::ifstream in(std::string(ZEM_BINARY_DIR) + "/" + name);
    return parseLayers(in);
}

Layers declaredLayers() { return readLayers("layers.txt"); }

// The layers with the tests' folders and support parts added.
Layers declaredLayersWithTests() {
    Layers layers = declaredLayers();
    for (auto& [name, uses] : readLayers("test_layers.txt")) layers[name] = uses;
    return layers;
}

TEST(Layering, EveryIncludeBetweenFoldersGoesDownTheDeclaredOrder) {
    const Layers layers = declaredLayers();
    ASSERT_GE(layers.size(), 10u) << "layers.txt is missing or incomplete";
    const std::vector<SourceFile> files = readSources("src", srcLayer);
    ASSERT_GT(files.size(), 100u);
    std::set<std::string> folders;
    for (const SourceFile& file : files) folders.insert(file.layer);
    for (const std::string& folder : folders)
        EXPECT_TRUE(layers.count(folder)) << "src/" << folder << " is no declared layer";
    for (const std::string& message : violations(layers, files)) ADD_FAILURE() << message;
}

// A test of a layer may include that layer's headers, those below it and the support parts it
// links: so a test of base cannot reach game, and no unit test the runner of the executable.
TEST(Layering, EveryIncludeOfTheTestsGoesDownTheOrderOfTheirFolders) {
    const Layers layers = declaredLayersWithTests();
    ASSERT_TRUE(layers.count("tests/integration")) << "test_layers.txt is missing or incomplete";
    for (const auto& [layer, uses] : declaredLayers()) {
        if (layer == "main") continue;
        EXPECT_TRUE(layers.count("tests/" + layer) && layers.at("tests/" + layer).count(layer))
            << "the layer " << layer << " has no test folder tests/" << layer << " linking it";
    }
    const std::vector<SourceFile> files = readSources("tests", testLayer);
    ASSERT_GT(files.size(), 100u);
    std::set<std::string> folders;
    for (const SourceFile& file : files) folders.insert(file.layer);
    for (const std::string& folder : folders)
        EXPECT_TRUE(layers.count(folder)) << folder << " is not declared in tests/CMakeLists.txt";
    for (const std::string& message : violations(layers, files)) ADD_FAILURE() << message;
}

TEST(Layering, TheDeclaredOrderHasNoCycleAndPlatformUsesNothing) {
    const Layers layers = declaredLayersWithTests();
    for (const auto& [layer, uses] : layers) {
        for (const std::string& used : uses) {
            EXPECT_TRUE(layers.count(used)) << layer << " uses the undeclared " << used;
            EXPECT_FALSE(reachable(layers, used).count(layer)) << layer << " and " << used << " use each other";
        }
    }
    EXPECT_TRUE(layers.at("platform").empty());
}

TEST(Layering, AnUpwardIncludeIsNamedWithFileAndLine) {
    std::istringstream table("platform:\nbase:platform\nscript:base\ngame:script\n");
    const Layers layers = parseLayers(table);
    const std::vector<SourceFile> files = {
        {"src/base/log.cpp", "base", "#include \"base/log.h\"\n#include <string>\n  # include \"script/lua.h\"\n"},
        {"src/game/level.cpp", "game", "#include \"base/log.h\"\n#include \"platform/window.h\"\n"},
        {"src/platform/window.cpp", "platform",
         "// #include \"game/level.h\" (a comment is no include)\n"
         "#include \"game/level.h\"\n"},
    };
    const std::vector<std::string> found = violations(layers, files);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rfind("src/base/log.cpp:3: base includes script", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("src/platform/window.cpp:2: platform includes game", 0), 0u) << found[1];
}

TEST(Layering, ATestReachesOnlyItsLayerAndTheSupportPartsItLinks) {
    std::istringstream table(
        "platform:\nbase:platform\ngame:base\nsupport/test_files:\nsupport/test_support:base;support/test_files\n"
        "support/game_runner:support/test_files\ntests/base:base;support/test_support\n"
        "tests/integration:support/game_runner\n");
    const Layers layers = parseLayers(table);
    const std::vector<SourceFile> files = {
        {"tests/base/log_test.cpp", "tests/base",
         "#include \"base/log.h\"\n#include \"platform/window.h\"\n#include \"support/test_support.h\"\n"
         "#include \"support/test_files.h\"\n#include \"log_fixture.h\"\n#include \"game/level.h\"\n"
         "#include \"support/game_runner.h\"\n"},
        {"tests/integration/run_test.cpp", "tests/integration",
         "#include \"support/game_runner.h\"\n#include \"support/test_files.h\"\n#include \"base/log.h\"\n"},
        {"tests/support/test_files.cpp", "support/test_files",
         "#include \"support/test_files.h\"\n#include \"support/test_support.h\"\n"},
    };
    const std::vector<std::string> found = violations(layers, files);
    ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("tests/base/log_test.cpp:6: tests/base includes game", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("tests/base/log_test.cpp:7: tests/base includes support/game_runner", 0), 0u) << found[1];
    EXPECT_EQ(found[2].rfind("tests/integration/run_test.cpp:3: tests/integration includes base", 0), 0u) << found[2];
    EXPECT_EQ(found[3].rfind("tests/support/test_files.cpp:2: support/test_files includes support/test_support", 0), 0u)
        << found[3];
}

}  // namespace
