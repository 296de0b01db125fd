// Frames drawn on the offscreen picture, read back pixel by pixel.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backend/display.h"
#include "engine/backend/png_encoder.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/screen_capture.h"
#include "engine/sprite_renderer.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"

namespace {

using engine::Color;
using engine::backend::Display;
using engine::backend::Pixels;
using Rgba = Pixels::Rgba;

// Expected wherever nothing was drawn. Comparisons include alpha, so an untouched pixel must come
// back opaque, not just dark.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Each test hangs objects below one canvas (or straight in the world), lets the world step, draws
// it on a display without a window and compares pixels. The canvas is 1080 x 1920 units, so the
// 540 x 960 picture opened by SetUp() shows it without bars at half a pixel per unit.
class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(540, 960); }

    // ASSERT_TRUE returns from this function alone. As the call is the last thing SetUp() does,
    // nothing runs on a null display, and GoogleTest skips the test body after a fatal failure in
    // SetUp().
    void Open(int w, int h) {
        std::string error;
        display = Display::OpenOffscreen(w, h, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(headless.world());
        canvas = &headless.world().CreateObject("Canvas");
        // 192 canvas units make one world unit. This is what lets a world sprite at (1, 1) be
        // looked for at canvas (192, 192).
        canvas->transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
        canvas->AddComponent<engine::Canvas>();
    }

    // Position and size are in the parent's units, measured from the parent's centre. The order of
    // the calls is the order of the siblings, which the overlap tests depend on. The returned
    // reference lets a test set further fields before the frame is drawn.
    engine::Image& AddImage(engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                            Color color) {
        engine::GameObject& obj = headless.world().CreateObject("Image", &parent);
        obj.transform.localPosition = {at.x, at.y};
        obj.transform.size = size;
        auto* image = obj.AddComponent<engine::Image>();
        image->color = color;
        return *image;
    }

    // Pixel of a canvas position on the 540 x 960 picture (half a pixel per canvas unit).
    Rgba At(const Pixels& p, float canvasX, float canvasY) const {
        // The canvas origin is the centre of the picture, pixel (270, 480), and canvas y grows
        // upwards while pixel rows count downwards. Canvas (200, 300) becomes 270 + 100 = 370 and
        // 480 - 150 = 330. The constants fit the 540 x 960 picture alone, so the letterbox test
        // reads its pixels directly.
        return p.At(static_cast<int>(270 + canvasX / 2), static_cast<int>(480 - canvasY / 2));
    }

    // The world steps before the drawing, so what a test has just changed is in the picture.
    // Repeated calls go on with the same world, which the fill cases and the read-ahead test use.
    Pixels Frame() {
        headless.Step();
        display->Draw();
        return display->ReadPixels();
    }

    engine::testing::HeadlessWorld headless;
    // Declared after the world so that it is destroyed before it: members go in reverse order, and
    // the display is attached to that world.
    std::unique_ptr<Display> display;
    engine::GameObject* canvas = nullptr;
};

TEST_F(DrawingTest, ImageIsDrawnAtItsCanvasPlaceInItsColour) {
    // The square covers canvas x 150 to 250 and y 250 to 350. The sample at (240, 340) is 10 units
    // inside both edges, the one at y = 370 is 20 units above the top.
    AddImage(*canvas, {200, 300}, {100, 100}, Color::Rgb(255, 0, 0));
    const Pixels p = Frame();
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    EXPECT_EQ(At(p, 200, 300), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(p, 240, 340), (Rgba{255, 0, 0, 255}));  // inside, near a corner
    EXPECT_EQ(At(p, 200, 370), kBlack);                  // above it
    EXPECT_EQ(At(p, -200, -300), kBlack);                // mirrored place: nothing there
}

TEST_F(DrawingTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    // Along y = 0 the red square spans -200 to 200, its green child -50 to 50 and the blue sibling
    // 100 to 200. Samples at 0 and 150 therefore each lie on two images and show which was drawn
    // last, while -150 lies on red alone.
    engine::Image& under = AddImage(*canvas, {0, 0}, {400, 400}, Color::Rgb(255, 0, 0));
    AddImage(under.gameObject(), {0, 0}, {100, 100}, Color::Rgb(0, 255, 0));
    AddImage(*canvas, {150, 0}, {100, 100}, Color::Rgb(0, 0, 255));
    const Pixels p = Frame();
    EXPECT_EQ(At(p, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(p, 150, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(p, -150, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(DrawingTest, WorldSpritesAndTurnedImagesLieWhereTheirTransformsSay) {
    // A sprite one world unit square at world (1, 1): canvas (192, 192).
    engine::GameObject& note = headless.world().CreateObject("Note");
    // The object has no canvas above it, so its position is in world units. One unit is 192 canvas
    // units, so the square reaches 96 to each side of (192, 192): an offset of 80 is inside it and
    // 110 is outside.
    note.transform.localPosition = {1, 1};
    auto* sr = note.AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Builtin(engine::Sprite::Shape::Square);
    sr->color = Color::Rgb(0, 0, 255);
    // A bar 400 wide and 40 high, turned a quarter: it stands upright.
    AddImage(*canvas, {-200, -300}, {400, 40}, Color::White())
        .gameObject()
        .transform.localRotation = 90;
    const Pixels p = Frame();
    EXPECT_EQ(At(p, 192, 192), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(p, 192 + 80, 192 - 80), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(p, 192 + 110, 192), kBlack);
    // After the quarter turn the bar reaches 200 units up and down but 20 to each side. If the
    // rotation were ignored, this sample and the next would swap colours.
    EXPECT_EQ(At(p, -200, -300 + 150), kWhite);
    EXPECT_EQ(At(p, -200 + 150, -300), kBlack);
}

TEST_F(DrawingTest, InactiveObjectsAndDisabledImagesAreNotDrawn) {
    // Two separate switches are tried: the first image's whole object is inactive, while the
    // second's object stays active and its component alone is disabled.
    AddImage(*canvas, {-200, 0}, {100, 100}, Color::White()).gameObject().SetActive(false);
    AddImage(*canvas, {200, 0}, {100, 100}, Color::White()).enabled = false;
    const Pixels p = Frame();
    EXPECT_EQ(At(p, -200, 0), kBlack);
    EXPECT_EQ(At(p, 200, 0), kBlack);
}

// Samples of the four quadrants of a 400 x 400 filled image at the centre of the canvas.
struct FillCase {
    // Put into the failure message by SCOPED_TRACE, since all cases share the same expectation
    // lines.
    const char* name;
    engine::Image::FillMethod method;
    float amount;
    // Its meaning depends on the method: 0 is left and 1 right for horizontal, 0 is bottom and 1
    // top for vertical, and for radial 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    // Whether the sample in that quadrant must be white.
    bool upperLeft, upperRight, lowerLeft, lowerRight;
};

TEST_F(DrawingTest, FillsShowTheirPartOfTheImage) {
    using M = engine::Image::FillMethod;
    const FillCase cases[] = {
        {"horizontal from the left, half", M::Horizontal, 0.5f, 0, true, true, false, true, false},
        {"horizontal from the right, half", M::Horizontal, 0.5f, 1, true, false, true, false, true},
        {"vertical from the bottom, half", M::Vertical, 0.5f, 0, true, false, false, true, true},
        {"vertical from the top, half", M::Vertical, 0.5f, 1, true, true, true, false, false},
        // Clockwise from the bottom, the hand sweeps past the left first.
        {"radial from the bottom, clockwise, quarter", M::Radial360, 0.25f, 0, true, false, false,
         true, false},
        {"radial from the bottom, clockwise, half", M::Radial360, 0.5f, 0, true, true, false, true,
         false},
        {"radial from the bottom, clockwise, three quarters", M::Radial360, 0.75f, 0, true, true,
         true, true, false},
        {"radial from the bottom, counter-clockwise, quarter", M::Radial360, 0.25f, 0, false, false,
         false, false, true},
        {"radial from the top, clockwise, quarter", M::Radial360, 0.25f, 2, true, false, true,
         false, false},
        {"radial, nothing", M::Radial360, 0.0f, 0, true, false, false, false, false},
        {"radial, whole", M::Radial360, 1.0f, 0, true, true, true, true, true},
    };
    // One image serves all the cases, so the loop sets each of the four fill fields every time; a
    // field left out would keep the value of the case before.
    engine::Image& image = AddImage(*canvas, {0, 0}, {400, 400}, Color::White());
    image.type = engine::Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        const Pixels p = Frame();
        // Each sample sits in the middle of its quadrant, away from the edges of the sweep.
        EXPECT_EQ(At(p, -100, 100) == kWhite, c.upperLeft);
        // Comparing with pure white makes a blended edge pixel count as not filled. A sample must
        // be fully covered to pass as filled.
        EXPECT_EQ(At(p, 100, 100) == kWhite, c.upperRight);
        EXPECT_EQ(At(p, -100, -100) == kWhite, c.lowerLeft);
        EXPECT_EQ(At(p, 100, -100) == kWhite, c.lowerRight);
        // The image ends at y = 200, so this point is 50 units above it whatever the fill.
        EXPECT_EQ(At(p, 0, 250), kBlack);  // never outside the image
    }
}

TEST_F(DrawingTest, CanvasGroupsFadeEverythingBelowThem) {
    engine::GameObject& outer = headless.world().CreateObject("Outer", canvas);
    // Group alphas multiply on the way down. White over black gives 255 x 0.5, about 128, in the
    // outer group and 255 x 0.5 x 0.5, about 64, in the inner one. The tolerance of 2 leaves room
    // for rounding.
    outer.AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    AddImage(outer, {-200, 0}, {100, 100}, Color::White());
    engine::GameObject& inner = headless.world().CreateObject("Inner", &outer);
    inner.AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    AddImage(inner, {200, 0}, {100, 100}, Color::White());
    AddImage(*canvas, {0, 300}, {100, 100}, Color{1, 1, 1, 0.5f});  // the image's own alpha alone
    const Pixels p = Frame();
    EXPECT_NEAR(At(p, -200, 0).r, 128, 2);
    EXPECT_NEAR(At(p, 200, 0).r, 64, 2);
    EXPECT_NEAR(At(p, 0, 300).r, 128, 2);
}

TEST_F(DrawingTest, CanvasIsLetterboxedInAWindowOfAnotherShape) {
    // The new size has to reach the attached world at once: it is checked before any step or draw.
    display->Resize(800, 600);
    EXPECT_EQ(headless.world().screen.width, 800);
    EXPECT_EQ(headless.world().screen.height, 600);
    // Something larger than the canvas must not spill into the bars.
    AddImage(*canvas, {0, 0}, {3000, 3000}, Color::Rgb(255, 0, 0));
    // Covers the canvas exactly, over the larger red image. Red that escaped the clipping would
    // show in the bars, where black is expected.
    AddImage(*canvas, {0, 0}, {1080, 1920}, Color::White());
    headless.Step();
    display->Draw();
    const Pixels p = display->ReadPixels();
    ASSERT_EQ(p.width, 800);
    // 600 / 1920 pixels per canvas unit: the canvas is 337.5 pixels wide, from x = 231.25.
    EXPECT_EQ(p.At(400, 300), kWhite);
    // The canvas spans x = 231.25 to 568.75. The samples at 240 and 560 are just inside it, those
    // at 220 and 580 just outside.
    EXPECT_EQ(p.At(240, 10), kWhite);
    EXPECT_EQ(p.At(560, 590), kWhite);
    EXPECT_EQ(p.At(220, 300), kBlack);
    EXPECT_EQ(p.At(580, 300), kBlack);
    EXPECT_EQ(p.At(5, 5), kBlack);
    // A touch in the middle of the window is the middle of the canvas.
    EXPECT_NEAR(engine::Camera::ScreenToCanvas({400, 300}).x, 0, 1e-3);
    // The right edge of the canvas: 168.75 pixels from the centre at 0.3125 pixels per unit is 540
    // units, half the canvas width.
    EXPECT_NEAR(engine::Camera::ScreenToCanvas({568.75f, 300}).x, 540, 1e-2);
}

TEST_F(DrawingTest, ShapedArabicTextIsDrawnInsideItsBox) {
    engine::GameObject& obj = headless.world().CreateObject("Title", canvas);
    obj.transform.size = {800, 200};
    auto* text = obj.AddComponent<engine::Text>();
    text->text = "\uFEE4\uFEDF\uFE8D";  // "ال" + "م", already shaped and in visual order
    text->fontSize = 120;
    const Pixels p = Frame();
    int lit = 0, litOutside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Faint pixels on the smoothed edges of the letters are left out of both counts.
            if (p.At(x, y).r < 128) continue;
            // The 800 x 200 box is 400 x 100 pixels around the centre (270, 480), hence 200 to
            // each side and 50 up and down. The 30 extra pixels are allowed above as well as
            // below.
            const bool inside = std::abs(x - 270) <= 200 &&
                                std::abs(y - 480) <= 50 + 30;  // the box, and the font's descent
            // The conditional yields one of the two variables itself, so the increment lands in
            // the chosen counter.
            ++(inside ? lit : litOutside);
        }
    // Without this a frame with no text at all would pass, as nothing would be lit outside the box
    // either.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(litOutside, 0);
}

TEST_F(DrawingTest, ColourGradientRunsFromTheTopOfTheTextToItsBottom) {
    engine::GameObject& obj = headless.world().CreateObject("Title", canvas);
    obj.transform.size = {1000, 600};
    auto* text = obj.AddComponent<engine::Text>();
    // The stems of an H run the full height of the letter, so there are lit pixels in the top rows
    // as well as the bottom ones.
    text->text = "HHH";
    text->fontSize = 300;
    text->colorGradientPreset =
        engine::ColorGradient::Vertical(Color::Rgb(255, 0, 0), Color::Rgb(0, 0, 255));
    const Pixels p = Frame();
    // Start values that any lit row replaces. If no row is lit, top stays at the height and bottom
    // at 0, and the assertion after the loop stops the test.
    int top = p.height, bottom = 0;
    // Red and blue are added because the gradient trades one for the other: their sum stays near
    // 255 down the whole letter, whereas either channel alone would miss one end.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y).r + p.At(x, y).b > 200)
                top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_LT(top, bottom);
    // Redder than blue near the top of the letters, bluer near their bottom.
    auto redness = [&](int y) {
        // Adds up red minus blue over the lit pixels of one row, so a positive sum means the row
        // is redder and a negative one bluer.
        long sum = 0;
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y).r + p.At(x, y).b > 200) sum += p.At(x, y).r - p.At(x, y).b;
        return sum;
    };
    // Two rows in from the end, past the smoothed edge of the letters.
    EXPECT_GT(redness(top + 2), 0);
    EXPECT_LT(redness(bottom - 2), 0);
}

TEST_F(DrawingTest, WidgetsMeasureLinesWithTheFontsTheTextsAreDrawnWith) {
    // Must be set once the fixture has opened a display. It is asserted first because the
    // following lines call it.
    ASSERT_TRUE(engine::TextMetrics::lineWidth);
    const auto& width = engine::TextMetrics::lineWidth;
    const float word = width("Zarvello", 100, false);
    // Wide bounds, 25 to 62.5 units for each of the eight letters on average. They catch a wrong
    // scale without tying the test to exact glyph widths.
    EXPECT_GT(word, 200);
    EXPECT_LT(word, 500);
    // Half the size must give half the width, within 3 percent of the word.
    EXPECT_NEAR(width("Zarvello", 50, false), word / 2, word * 0.03f);
    // The space between the words has a width of its own, so the pair is wider than two words.
    EXPECT_GT(width("Zarvello Zarvello", 100, false), 2 * word);
    EXPECT_GE(width("Zarvello", 100, true), word);
}

TEST_F(DrawingTest, TheSameFrameGivesTheSamePixelsEveryTime) {
    AddImage(*canvas, {0, 0}, {500, 500}, Color::Rgb(30, 200, 90)).sprite =
        engine::Sprite::Builtin(engine::Sprite::Shape::Circle);
    // The odd fill amount and the rotation put slanted edges across the pixels, where a drawing
    // that varied would show it.
    engine::Image& ring = AddImage(*canvas, {0, -400}, {300, 300}, Color::Rgb(250, 180, 20));
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillAmount = 0.37f;
    ring.gameObject().transform.localRotation = 20;
    const Pixels first = Frame();
    std::string error;
    auto other = Display::OpenOffscreen(540, 960, &error);
    ASSERT_TRUE(other) << error;
    // The second display draws the same world with no step in between, so both pictures come from
    // the same state. Its own renderer starts afresh, and the bytes must still be equal.
    other->Attach(headless.world());
    other->Draw();
    EXPECT_TRUE(first.rgba == other->ReadPixels().rgba);
}

TEST_F(DrawingTest, ScreenCaptureGivesThePngOfTheDrawnFrame) {
    AddImage(*canvas, {0, 0}, {200, 200}, Color::White());
    // The test steps the world but does not call Draw(). The white pixel read back below shows
    // that taking the capture brought the picture up to date.
    headless.Step();
    const std::string png = engine::ScreenCapture::CaptureScreenshotAsPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(At(display->ReadPixels(), 0, 0), kWhite);

    // With no display attached there is nothing to capture: the PNG form answers with an empty
    // string, the file form with false and a message.
    display->Detach();
    EXPECT_TRUE(engine::ScreenCapture::CaptureScreenshotAsPNG().empty());
    std::string error;
    EXPECT_FALSE(
        engine::ScreenCapture::CaptureScreenshot(headless.tempDir() + "/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

// The picture's own pixels are encoded without a copy; the file must hold exactly the frame, as
// the encoder of read-back pixels writes it (a row of several colours and a translucent one).
TEST_F(DrawingTest, SavedPngHoldsExactlyTheDrawnPixels) {
    // The two images overlap between x = -250 and -150, so the frame holds opaque colour,
    // translucent colour over black and translucent colour over opaque.
    AddImage(*canvas, {-300, 200}, {300, 500}, Color{0.9f, 0.2f, 0.4f, 1});
    AddImage(*canvas, {100, 0}, {700, 300}, Color{0.1f, 0.8f, 1, 0.6f});
    const Pixels p = Frame();
    const std::string path = headless.tempDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(display->SavePng(path, &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which is
    // how they are picked out below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, p.width);
    ASSERT_EQ(rgba->h, p.height);
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Rows are stepped by the pitch, as SDL may pad a row beyond 4 bytes per pixel.
            const auto* q = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            wrong += p.At(x, y) != Rgba{q[0], q[1], q[2], q[3]};
        }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(wrong, 0);
    // Equal bytes, not just equal pixels: both ways of encoding have to make the same choices in
    // filtering and compression.
    EXPECT_EQ(display->EncodePng(nullptr),
              engine::backend::EncodeOpaquePng(p.width, p.height, p.rgba));
}

// Pictures read ahead on other threads are drawn as pictures read on the spot; one that cannot be
// read is reported once, with SDL's reason, however often it is drawn.
TEST_F(DrawingTest, PicturesReadAheadAreDrawnAndABrokenOneIsReportedOnce) {
    const std::string red = headless.tempDir() + "/red.png";
    {
        std::vector<uint8_t> rgba(4 * 4 * 4);
        // The vector starts as zeros, so setting the first and last byte of each pixel gives
        // opaque red.
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
        std::FILE* f = std::fopen(red.c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string png = engine::backend::EncodeOpaquePng(4, 4, rgba);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    // The sprite gets a path and a size but no pixels, so the display has to read the file itself.
    auto picture = [](const std::string& path) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->path = path;
        sprite->width = sprite->height = 4;
        return sprite;
    };
    AddImage(*canvas, {-200, 0}, {200, 200}, Color::White()).sprite = picture(red);
    AddImage(*canvas, {200, 0}, {200, 200}, Color::White()).sprite =
        picture(headless.tempDir() + "/missing.png");
    // Capturing starts before the read-ahead, so a report made there counts as well as one made
    // while drawing.
    engine::LogCapture log;
    display->Prefetch();
    // An extra frame whose pixels are dropped. The broken picture is thereby drawn twice, and a
    // report per draw would give a count of 2.
    Frame();
    const Pixels p = Frame();
    EXPECT_EQ(At(p, -200, 0), (Rgba{255, 0, 0, 255}));
    // A picture that cannot be read leaves its place empty; the image's white colour is not drawn
    // instead.
    EXPECT_EQ(At(p, 200, 0), kBlack);
    int reported = 0;
    for (const auto& line : log.lines())
        if (line.text.find("Picture not drawable") != std::string::npos) {
            ++reported;
            EXPECT_NE(line.text.find("missing.png: "), std::string::npos) << line.text;
            // 13 is the length of "missing.png: ", so some reason must follow the colon.
            EXPECT_GT(line.text.size(), line.text.find("missing.png: ") + 13) << line.text;
        }
    EXPECT_EQ(reported, 1);
}

}  // namespace
