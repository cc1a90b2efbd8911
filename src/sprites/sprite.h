#pragma once
// An animated 2D picture of the game world: named phases of frames, played in a cycle or forwards
// and back, chained to one another by `next` links, drawn as a textured quad. Sprites are made and
// owned by the SpriteManager; scripts reach them by id. Times are sprite-clock seconds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class ManualObject;
class SceneNode;
}  // namespace Ogre

namespace Zem {

class SpriteManager;

struct StageRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Sprite {
public:
    enum Mode { CYCLE = 0, PINGPONG = 1 };
    enum EndMode { CYCLE_CONTINUE = 0, CYCLE_FIRST_FRAME = 1, CYCLE_LAST_FRAME = 2 };

    // One picture, in texture fractions (0..1 across the texture).
    struct Frame {
        std::string material;
        float uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;
        float pivotX = 0, pivotY = 0;  // the anchor, from the picture's top-left corner
        bool flipX = false, flipY = false;
        int materialSlot = -1;        // the manager's resolved entry for `material`
        mutable int blankEdges = -1;  // the manager's entry for its transparent edges, once found
    };

    struct Phase {
        std::string name;
        float fps = 0;  // 0 plays as 1
        std::vector<Frame> frames;
        int mode = CYCLE;  // any value but CYCLE plays forwards and back
        std::string next;  // alternatives split at ';' or ','; empty: back to the main phase
        int minRepeats = 0, maxRepeats = 1;
    };

    // The phases. A clone shares them with its original until either changes its own (clones
    // of one template are the common case, and their frames are the bulk of a sprite's memory).
    class Phases {
    public:
        size_t size() const { return list().size(); }
        bool empty() const { return list().empty(); }
        const Phase& operator[](size_t index) const { return list()[index]; }
        std::vector<Phase>::const_iterator begin() const { return list().begin(); }
        std::vector<Phase>::const_iterator end() const { return list().end(); }
        // The phase to change, made this sprite's own first.
        Phase& edit(size_t index) { return own()[index]; }
        void push_back(Phase phase) { own().push_back(std::move(phase)); }

    private:
        const std::vector<Phase>& list() const;
        std::vector<Phase>& own();
        std::shared_ptr<std::vector<Phase>> shared_;
    };

    // Where and how the sprite was last drawn (the quad in local pixels, y up, and its placement).
    struct Placement {
        bool drawn = false;  // scene objects exist (from the first visible, drawable frame on)
        bool shown = false;  // the quad is drawn at the moment
        int materialSlot = -1;
        float left = 0, right = 0, top = 0, bottom = 0;
        float uL = 0, uR = 0, vT = 0, vB = 0;
        float x = 0, y = 0, z = 0;  // node position: x, view height - y, the mapped depth
        float depth = 0;            // the sprite's z at the time: larger is in front
        float scale = 1, rotation = 0;
        // The part of the quad the batch draws: the frame without the edges where every texel is
        // transparent (none at all when `blank`).
        struct Quad {
            float left = 0, right = 0, top = 0, bottom = 0;
            float uL = 0, uR = 0, vT = 0, vB = 0;
        } visible;
        bool blank = false;
    };

    explicit Sprite(SpriteManager& manager) : manager_(manager) {}
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Null name or next count as missing. Returns the phase's index, or -1 without a name.
    int addPhase(const char* name, float fps, int mode, const char* next, int minRepeats, int maxRepeats);
    // Coordinates in pixels of the material's first texture, or fractions when negative.
    void addFrame(int phaseIndex, const char* material, float x, float y, float w, float h, float px, float py,
                  bool flipX, bool flipY);
    // Index of one of the named alternatives (picked with rand()), or -1.
    int findPhase(const char* spec) const;
    bool setPhase(int index, int tag);
    bool setRenderPhase(int index);
    void restartTiming();
    void show(bool on);
    void setSpeed(float fps);
    void freeze();
    void thaw();
    // A new, unregistered sprite with copies of the phases, preScale and rate.
    Sprite* clone() const;

    void setPosition(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    void setScale(float s) { scale = s; }
    void setAlpha(float a) { alpha = a; }
    void setRotation(float r) { rotation = r; }
    void setPreScale(float s) { preScale = s; }

    // The on-screen rectangle as last drawn (y downwards); zeros before the first draw.
    StageRect stageCoords() const;
    bool inPhase(const char* spec) const;
    bool inRenderPhase(const char* spec) const;

    // Advances the animation to `now` and gives the frame to draw, or none. Finishing the asked
    // loops queues the tag with the manager.
    const Frame* currentFrame(float now);

    Phases phases;
    bool visible = false;
    float x = 0, y = 0, z = 0;
    float scale = 1;
    float alpha = 1;     // recorded for scripts; drawing does not apply it
    float rotation = 0;  // radians, clockwise on screen
    int phase = -1;
    int renderPhase = -1;
    int endPhase = 0;
    float rate = 1;
    int repeats = 0;
    float phaseStart = 0;
    int cycleCount = 0;
    bool frozen = false;
    float freezeTime = 0;
    int loops = 0;  // 0 endless; -1 finished and holding the end frame
    int tag = 0;
    int id = 0;
    int endMode = CYCLE_CONTINUE;
    float preScale = 1;

private:
    friend class SpriteManager;
    const Frame* endFrame() const;
    bool validPhase(int index) const { return index >= 0 && static_cast<size_t>(index) < phases.size(); }

    SpriteManager& manager_;
    Placement placement_;
    Ogre::SceneNode* sceneNode_ = nullptr;  // the per-sprite renderer's objects
    Ogre::ManualObject* manualObject_ = nullptr;
    std::vector<uint8_t> visited_;  // scratch of the chain walks
};

}  // namespace Zem
