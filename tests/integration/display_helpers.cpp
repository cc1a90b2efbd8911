/*
 * Gives the integration tests engine-decoded screenshots, shell commands run against the display,
 * window ids and checksummed save files.
 */
#include "display_helpers.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreRoot.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ZemTest {

Ogre::Image loadScreenshot(const std::string& png) {
    // The root is created once and never deleted, so later calls reuse it with its PNG codec.
    if (!Ogre::Root::getSingletonPtr()) {
        auto* root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }
    std::ifstream file(png, std::ios::binary);
    // False keeps the stream from deleting the file, which lives on the stack.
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
    // Only the first match's id is kept, without its newline; no output gives an empty string.
    return id.substr(0, id.find('\n'));
}

std::string saveFile(const std::string& fields) {
    // Fields must end in a newline, or "end" would join the last field line.
    const std::string body = "gravelight save 1\n" + fields;
    uint32_t a = 1, b = 0;
    for (unsigned char c : body) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    char sum[16];
    // Both sums stay below 65521 and so fit 16 bits each; a body of just "a" (97) would give
    // 00620062.
    std::snprintf(sum, sizeof sum, "%08x", (b << 16) | a);
    return body + "end " + sum + "\n";
}

}  // namespace ZemTest
