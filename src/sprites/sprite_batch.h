#pragma once
// The sprites' quads of one frame in one dynamic vertex buffer, drawn in the order they were added:
// every run of consecutive quads with the same material is one draw call. The runs are renderables
// under the sprite manager's node, handed to the transparent queue with decreasing depths, so the
// engine keeps them in that order. The buffers grow to the largest frame seen and are then only
// refilled.
#include <OGRE/OgreHardwareIndexBuffer.h>
#include <OGRE/OgreHardwareVertexBuffer.h>
#include <OGRE/OgreMaterial.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Ogre {
class SceneNode;
class VertexData;
}  // namespace Ogre

namespace Zem {

class SpriteBatch {
public:
    // One corner: position in world units and its texture coordinate.
    struct Vertex {
        float x, y, z, u, v;
    };

    explicit SpriteBatch(Ogre::SceneNode* node);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a frame of at most `quads` quads.
    void begin(size_t quads);
    // Corners in the order left-bottom, right-top, left-top, right-bottom (the triangles are
    // 0 1 2 and 1 0 3, as the per-sprite manual objects have them).
    void add(const Ogre::MaterialPtr& material, const Vertex corners[4]);
    // Uploads the quads and shows the runs; hides what the previous frame used and this one does not.
    void end();

    size_t drawCalls() const { return activeRuns_; }
    size_t quads() const { return quads_; }

private:
    class Run;
    void reserve(size_t quads);

    Ogre::SceneNode* node_;
    std::unique_ptr<Ogre::VertexData> vertexData_;
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer_;
    Ogre::HardwareIndexBufferSharedPtr indexBuffer_;
    size_t capacity_ = 0;
    std::vector<Vertex> staging_;  // the frame's corners, uploaded in one write
    Vertex* cursor_ = nullptr;
    size_t limit_ = 0;
    std::vector<std::unique_ptr<Run>> runs_;
    size_t activeRuns_ = 0;
    size_t shownRuns_ = 0;
    size_t quads_ = 0;
};

}  // namespace Zem
