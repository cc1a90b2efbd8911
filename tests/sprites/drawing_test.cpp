// What the sprites put on the view: placement with y downwards, pivot and scale, clockwise
// rotation, flips, depth order, the batched renderer against the per-sprite one, what frozen,
// hidden and undrawable sprites show, and stageCoords.
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sprite_fixture.h"

using Zem::Sprite;
using Zem::SpriteManager;
using ZemTest::kBlack;
using ZemTest::kBlue;
using ZemTest::kGreen;
using ZemTest::kRed;
using ZemTest::kWhite;
using ZemTest::Picture;
using ZemTest::Rgb;
using ZemTest::SpriteTest;

namespace {

constexpr float kPi = 3.14159265358979f;

// A shown sprite with one frame: the whole texture (fractions) with its pivot in pixels.
Sprite* still(SpriteTest&, Zem::SpriteManager& manager, const std::string& material, float px, float py) {
    Sprite* sprite = manager.createSprite();
    manager.registerSprite(sprite);
    const int phase = sprite->addPhase("still", 1, Sprite::CYCLE, nullptr, 1, 1);
    sprite->addFrame(phase, material.c_str(), -0.0f, -0.0f, -1.0f, -1.0f, px, py, false, false);
    sprite->show(true);
    return sprite;
}

class Drawing : public SpriteTest, public ::testing::WithParamInterface<SpriteManager::Renderer> {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        makeManager(GetParam());
    }
    Sprite* add(const std::string& material, float px, float py) { return still(*this, *sprites, material, px, py); }
};

TEST_P(Drawing, AnchorAtYZeroIsTheTopEdgeAndThePivotPlacesThePicture) {
    Sprite* sprite = add(ZemTest::solidMaterial("Red32", 32, 32, kRed), 0, 0);
    sprite->setPosition(10, 0, 0);
    EXPECT_EQ(draw().bounds(kRed), (std::vector<int>{10, 0, 41, 31}));
    // A 64 x 32 frame of a 256 x 256 texture with its pivot at the middle of its bottom edge.
    const std::string sheet = ZemTest::solidMaterial("Blue256", 256, 256, kBlue);
    Sprite* bar = sprites->createSprite();
    sprites->registerSprite(bar);
    bar->addPhase("bar", 1, 0, nullptr, 1, 1);
    bar->addFrame(0, sheet.c_str(), 0, 0, 64, 32, 32, 32, false, false);
    bar->show(true);
    bar->setPosition(150, 100, 1);
    EXPECT_EQ(draw().bounds(kBlue), (std::vector<int>{150 - 32, 100 - 32, 150 + 31, 99}));
    const Zem::StageRect rect = bar->stageCoords();
    EXPECT_NEAR(rect.x, 150 - 32, 0.01);
    EXPECT_NEAR(rect.y, 100 - 32, 0.01);
    EXPECT_NEAR(rect.w, 64, 0.01);
    EXPECT_NEAR(rect.h, 32, 0.01);
}

TEST_P(Drawing, PositiveRotationTurnsClockwiseAndFlipsMirror) {
    const std::string quadrants = ZemTest::quadrantMaterial("Quadrants64", 64);
    Sprite* sprite = add(quadrants, 32, 32);
    sprite->setPosition(160, 120, 0);
    Picture upright = draw();
    EXPECT_EQ(upright.at(160 - 16, 120 - 16), kRed);
    EXPECT_EQ(upright.at(160 + 16, 120 - 16), kGreen);
    sprite->setRotation(kPi / 2);
    Picture turned = draw();
    EXPECT_EQ(turned.at(160 + 16, 120 - 16), kRed);    // top-left went to top-right
    EXPECT_EQ(turned.at(160 + 16, 120 + 16), kGreen);  // top-right went to bottom-right
    EXPECT_EQ(turned.at(160 - 16, 120 - 16), kBlue);

    sprite->setRotation(0);
    sprite->phases.edit(0).frames[0].flipX = true;
    EXPECT_EQ(draw().at(160 - 16, 120 - 16), kGreen);
    sprite->phases.edit(0).frames[0].flipX = false;
    sprite->phases.edit(0).frames[0].flipY = true;
    EXPECT_EQ(draw().at(160 - 16, 120 - 16), kBlue);
    sprite->phases.edit(0).frames[0].flipY = false;
    sprite->setScale(0.5f);
    sprite->setPreScale(3);  // 1.5 in all: 96 x 96 around the anchor
    EXPECT_EQ(draw().bounds(kRed), (std::vector<int>{160 - 48, 120 - 48, 159, 119}));
}

TEST_P(Drawing, LargerZIsInFrontWhateverTheCreationOrderAndMaterial) {
    const std::string red = ZemTest::solidMaterial("Red32", 32, 32, kRed);
    const std::string green = ZemTest::solidMaterial("Green16", 16, 16, kGreen);
    Sprite* a = add(red, 16, 16);
    Sprite* b = add(green, 8, 8);
    a->setPosition(100, 100, 2);
    b->setPosition(100, 100, 1);
    EXPECT_EQ(draw().at(100, 100), kRed);
    a->setPosition(100, 100, -3);
    EXPECT_EQ(draw().at(100, 100), kGreen);
    // Away from the camera axis the order holds as well.
    a->setPosition(310, 230, 400);
    b->setPosition(310, 230, 399);
    EXPECT_EQ(draw().at(310, 230), kRed);
}

TEST_P(Drawing, FrozenSpritesKeepTheirPictureHiddenOnesVanishUnknownMaterialsKeepTheLast) {
    const std::string red = ZemTest::solidMaterial("Red32", 32, 32, kRed);
    Sprite* sprite = add(red, 0, 0);
    sprite->setPosition(20, 20, 0);
    EXPECT_EQ(draw().at(30, 30), kRed);
    sprite->freeze();
    sprite->setPosition(200, 200, 0);
    Picture frozen = draw();
    EXPECT_EQ(frozen.at(30, 30), kRed);
    EXPECT_EQ(frozen.at(210, 210), kBlack);
    sprite->thaw();
    EXPECT_EQ(draw().at(210, 210), kRed);
    sprite->show(false);
    EXPECT_EQ(draw().count(kRed), 0u);
    sprite->show(true);
    EXPECT_EQ(draw().at(210, 210), kRed);
    // A frame whose material is unknown at draw time: the sprite keeps its previous picture.
    const int phase = sprite->addPhase("gone", 1, 0, nullptr, 1, 1);
    sprite->addFrame(phase, "Test/NoSuchMaterial", -0.0f, -0.0f, -1.0f, -1.0f, 0, 0, false, false);
    sprite->setPhase(phase, 0);
    sprite->setPosition(100, 100, 0);
    Picture kept = draw();
    EXPECT_EQ(kept.at(210, 210), kRed);
    EXPECT_EQ(kept.at(110, 110), kBlack);
    // A sprite that never had a drawable frame shows nothing and has no rectangle.
    Sprite* never = add("Test/NoSuchMaterial", 0, 0);
    draw();
    const Zem::StageRect rect = never->stageCoords();
    EXPECT_EQ(rect.w, 0);
    EXPECT_EQ(rect.h, 0);
    sprites->deleteSprite(sprite);
    EXPECT_EQ(draw().count(kRed), 0u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, Drawing,
                         ::testing::Values(SpriteManager::Renderer::Batched,
                                           SpriteManager::Renderer::BatchedFixedFunction,
                                           SpriteManager::Renderer::PerSprite),
                         [](const auto& info) {
                             switch (info.param) {
                             case SpriteManager::Renderer::Batched: return "Batched";
                             case SpriteManager::Renderer::BatchedFixedFunction: return "BatchedFixedFunction";
                             default: return "PerSprite";
                             }
                         });

// One scene: overlapping sprites of three materials, depths interleaved with creation order and
// material, flipped, scaled and turned ones among them.
Picture drawScene(SpriteTest& test, Zem::SpriteManager& manager) {
    const std::string red = ZemTest::solidMaterial("Red32", 32, 32, kRed);
    const std::string quadrants = ZemTest::quadrantMaterial("Quadrants64", 64);
    const std::string blue = ZemTest::solidMaterial("Blue256", 256, 256, kBlue);
    struct Placed {
        const std::string* material;
        float x, y, z, scale, rotation;
        bool flipX;
    } scene[] = {
        {&red, 40, 40, 5, 1, 0, false},
        {&quadrants, 60, 50, 2, 1, 0, true},
        {&blue, 50, 60, 3, 0.25f, 0, false},
        {&red, 70, 45, 1, 2, 0, false},
        {&quadrants, 150, 120, 7, 1.5f, kPi / 2, false},
        {&blue, 160, 110, 6, 0.5f, 0, false},
        {&red, 170, 130, 8, 1, kPi, false},
        {&quadrants, 250, 60, -1, 1, 0, false},
        {&quadrants, 260, 70, -2, 1, 0, true},
        {&red, 255, 65, -1.5f, 1, 0, false},
    };
    for (const Placed& p : scene) {
        Sprite* sprite = still(test, manager, *p.material, 16, 16);
        sprite->setPosition(p.x, p.y, p.z);
        sprite->setScale(p.scale);
        sprite->setRotation(p.rotation);
        sprite->phases.edit(0).frames[0].flipX = p.flipX;
    }
    return Picture({});
}

// Both batched renderers, with the shader programs and on the fixed-function pipeline, against
// the reference; the shared materials go back to the fixed-function pipeline for the reference.
TEST_F(SpriteTest, BatchedDrawingGivesTheSamePixelsAsOneObjectPerSprite) {
    makeManager(SpriteManager::Renderer::PerSprite);
    drawScene(*this, *sprites);
    const Picture reference = draw();
    for (const auto renderer : {SpriteManager::Renderer::Batched, SpriteManager::Renderer::BatchedFixedFunction}) {
        SCOPED_TRACE(renderer == SpriteManager::Renderer::Batched ? "shader programs" : "fixed function");
        makeManager(renderer);
        drawScene(*this, *sprites);
        const Picture batched = draw();
        EXPECT_GT(batched.count(kRed), 1000u);
        EXPECT_GT(batched.count(kBlue), 1000u);
        EXPECT_GT(batched.count(kWhite), 500u);
        EXPECT_TRUE(batched == reference);
        // Depth order: quadrants(-2) red(-1.5) quadrants(-1) red(1) quadrants(2) blue(3) red(5)
        // blue(6) quadrants(7) red(8): every neighbour differs except none, so ten runs.
        EXPECT_EQ(sprites->batchCount(), 10u);
        // llvmpipe runs GLSL: the plain materials are drawn by the programs only when asked.
        const Ogre::MaterialPtr red =
            Ogre::MaterialManager::getSingleton().getByName(ZemTest::solidMaterial("Red32", 32, 32, kRed));
        ASSERT_TRUE(red);
        EXPECT_EQ(red->getTechnique(0)->getPass(0)->hasVertexProgram(), renderer == SpriteManager::Renderer::Batched);
    }
    makeManager(SpriteManager::Renderer::PerSprite);
    drawScene(*this, *sprites);
    EXPECT_TRUE(draw() == reference);
}

// A 128 x 32 sheet of four 32 x 32 frames, filtered bilinearly: a green square 8 texels in from the
// edges of frame 0, frames 1 and 2 transparent, frame 3 red but for the texture's last column. The
// batch leaves out the transparent edges; where the filter reaches a visible texel across a
// frame's edge (frame 2 beside frame 3) or round the texture (frame 0's left edge beside column
// 127, which is transparent) the picture must stay the same.
std::string edgedSheet() {
    return ZemTest::filteredMaterial("Edged128", 128, 32, [](int x, int y) -> ZemTest::Rgba {
        if (x < 32) return {kGreen, static_cast<uint8_t>(x >= 8 && x < 24 && y >= 8 && y < 24 ? 255 : 0)};
        if (x >= 96 && x < 127) return {kRed, 255};
        return {kBlack, 0};
    });
}

Sprite* sheetFrame(Zem::SpriteManager& manager, int frame, float x, float y, float scale, float rotation, bool flipX,
                   bool flipY) {
    Sprite* sprite = manager.createSprite();
    manager.registerSprite(sprite);
    sprite->addPhase("still", 1, Sprite::CYCLE, nullptr, 1, 1);
    sprite->addFrame(0, edgedSheet().c_str(), static_cast<float>(frame * 32), 0, 32, 32, 13, 19, flipX, flipY);
    sprite->show(true);
    sprite->setPosition(x, y, 0);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    return sprite;
}

// The largest difference of a colour channel between two pictures.
int largestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (int y = 0; y < ZemTest::kViewHeight; ++y) {
        for (int x = 0; x < ZemTest::kViewWidth; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return largest;
}

// Turned quads filtered bilinearly may round one step apart at a few pixels between the batch's
// corner arithmetic and the engine's (cut edges or not); leaving out a texel that shows costs more.
TEST_F(SpriteTest, TransparentEdgesLeftOutOfTheBatchChangeNoPixel) {
    const auto scene = [](Zem::SpriteManager& manager) {
        sheetFrame(manager, 0, 60, 60, 3, 0.3f, false, false);
        sheetFrame(manager, 0, 160, 50, 1.7f, 0, true, true);
        sheetFrame(manager, 0, 250, 70, 2.5f, -1.1f, true, false);
        sheetFrame(manager, 1, 150, 150, 3, 0.2f, false, false);
        sheetFrame(manager, 2, 60, 170, 3, 0, false, false);
        sheetFrame(manager, 2, 250, 180, 2, 0.7f, false, true);
    };
    makeManager(SpriteManager::Renderer::PerSprite);
    scene(*sprites);
    const Picture reference = draw();
    EXPECT_GT(reference.count(kGreen), 3000u);
    // Frame 2 shows a blend of red where the filter reaches into frame 3.
    size_t reddish = 0;
    for (int y = 0; y < ZemTest::kViewHeight; ++y)
        for (int x = 0; x < ZemTest::kViewWidth; ++x) reddish += reference.at(x, y).r > 0;
    EXPECT_GT(reddish, 20u);
    for (const auto renderer : {SpriteManager::Renderer::Batched, SpriteManager::Renderer::BatchedFixedFunction}) {
        makeManager(renderer);
        scene(*sprites);
        EXPECT_LE(largestDifference(draw(), reference), 1)
            << (renderer == SpriteManager::Renderer::Batched ? "shader programs" : "fixed function");
    }
    // A frame with nothing visible in or next to it is no quad at all.
    makeManager(SpriteManager::Renderer::Batched);
    sheetFrame(*sprites, 1, 150, 150, 3, 0, false, false);
    EXPECT_EQ(draw().count(kBlack), static_cast<size_t>(ZemTest::kViewWidth) * ZemTest::kViewHeight);
    EXPECT_EQ(sprites->batchCount(), 0u);
}

TEST_F(SpriteTest, ConsecutiveSpritesOfOneMaterialAreOneDrawCall) {
    const std::string red = ZemTest::solidMaterial("Red32", 32, 32, kRed);
    const std::string green = ZemTest::solidMaterial("Green16", 16, 16, kGreen);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = still(*this, *sprites, red, 0, 0);
        sprite->setPosition(static_cast<float>(i % 300), static_cast<float>(i % 200),
                            static_cast<float>((i * 37) % 101 - 50));
    }
    draw();
    EXPECT_EQ(sprites->batchCount(), 1u);
    Sprite* front = still(*this, *sprites, green, 0, 0);
    front->setPosition(5, 5, 200);
    Sprite* middle = still(*this, *sprites, green, 0, 0);
    middle->setPosition(5, 5, 0.5f);
    draw();
    EXPECT_EQ(sprites->batchCount(), 4u);  // red, green, red, green
    const std::vector<int> greenBox = draw().bounds(kGreen);
    EXPECT_EQ(greenBox, (std::vector<int>{5, 5, 20, 20}));
}

}  // namespace
