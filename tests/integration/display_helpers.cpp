#include "display_helpers.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreRoot.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ZemTest {

Ogre::Image loadScreenshot(const std::string& png) {
    if (!Ogre::Root::getSingletonPtr()) {
        auto* root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }
    std::ifstream file(png, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
    Ogre::Image image;
    image.load(stream, "png");
    return image;
}

bool x11(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string windowOf(const std::string& title) {
    const std::string command = "xdotool search --sync --onlyvisible --name '" + title + "' 2>/dev/null";
    std::string id;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, pipe)) id = line;
        pclose(pipe);
    }
    return id.substr(0, id.find('\n'));
}

}  // namespace ZemTest
