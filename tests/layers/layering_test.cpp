// Every include between src/ folders goes down the declared order of layers (src/CMakeLists.txt
// writes it to layers.txt in the build folder): a folder may include its own headers and those of
// the layers it uses, directly or through them.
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
    std::string layer;  // its folder ("main" for the files directly in src/)
    std::string text;
};

// One message per include that goes against the order: "file:line: ...".
std::vector<std::string> violations(const Layers& layers, const std::vector<SourceFile>& files) {
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z_0-9]+)/[^"]+")");
    std::vector<std::string> found;
    for (const SourceFile& file : files) {
        const std::set<std::string> allowed = reachable(layers, file.layer);
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            if (!layers.count(target) || allowed.count(target)) continue;
            found.push_back(file.path + ":" + std::to_string(number) + ": " + file.layer + " includes " + target +
                            ", which is not below it (" + line + ")");
        }
    }
    return found;
}

std::vector<SourceFile> readSources(const fs::path& src) {
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string layer = relative.has_parent_path() ? relative.begin()->string() : "main";
        files.push_back({"src/" + relative.generic_string(), layer, text.str()});
    }
    return files;
}

Layers declaredLayers() {
    std::ifstream in(std::string(ZEM_BINARY_DIR) + "/layers.txt");
    return parseLayers(in);
}

TEST(Layering, EveryIncludeBetweenFoldersGoesDownTheDeclaredOrder) {
    const Layers layers = declaredLayers();
    ASSERT_GE(layers.size(), 10u) << "layers.txt is missing or incomplete";
    const std::vector<SourceFile> files = readSources(fs::path(ZEM_SOURCE_DIR) / "src");
    ASSERT_GT(files.size(), 100u);
    std::set<std::string> folders;
    for (const SourceFile& file : files) folders.insert(file.layer);
    for (const std::string& folder : folders)
        EXPECT_TRUE(layers.count(folder)) << "src/" << folder << " is no declared layer";
    for (const std::string& message : violations(layers, files)) ADD_FAILURE() << message;
}

TEST(Layering, TheDeclaredOrderHasNoCycleAndPlatformUsesNothing) {
    const Layers layers = declaredLayers();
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

}  // namespace
