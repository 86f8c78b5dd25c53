// Texts: the rich-text colour tag, drawing through SDL_ttf onto an offscreen renderer, line breaking,
// and a font path that cannot be opened.
#include "engine/ui/UiTestKit.hpp"

#include "engine/Log.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextRender.hpp"

#include <SDL_ttf.h>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::Offscreen;
using ui_test::UiTest;

namespace {

bool Near(int v, int target, int tolerance = 12) { return std::abs(v - target) <= tolerance; }
// The target is the colour #ff9632 in decimal. The tolerance admits small blending differences,
// while the blurred glyph edges fall outside it and are simply not counted.
bool IsOrange(SDL_Color c) { return Near(c.r, 255) && Near(c.g, 150) && Near(c.b, 50); }
bool IsWhite(SDL_Color c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// The threshold is low so that dim edge pixels count as well, which suits measuring the area a
// text covers whatever its colour.
bool IsLit(SDL_Color c) { return c.r > 40 || c.g > 40 || c.b > 40; }

} // namespace

class TextTest : public UiTest {
protected:
    // The label is centred on the 1366x768 screen and its letters are large, so that enough pixels
    // of pure colour exist to count. The scene owns the component; callers get a plain pointer to
    // adjust or destroy it.
    Text* Label(const std::string& markup, glm::vec2 size = {600, 120}) {
        auto* t = Item("Label", {683, 384}, size)->gameObject().AddComponent<Text>();
        t->text = markup;
        t->fontSize = 64;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
};

TEST(RichText, TagsSplitTheTextIntoColouredRuns) {
    // Both colours carry alpha 0.5: the base alpha must survive into tagged runs, whose own alpha
    // is ff or left out and so counts as opaque.
    const glm::vec4 white{1, 1, 1, 0.5f};
    const glm::vec4 orange{1, 150 / 255.0f, 50 / 255.0f, 0.5f};
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // In the nested case c goes back to orange after the bold b, not to white, so closing a tag
    // restores the style around it.
    const Case cases[] = {
        {"plain", {{"plain", white}}},
        {"<color=#ff9632ff>Hi</color> there", {{"Hi", orange}, {" there", white}}},
        {"<color=#ff9632>Hi</color>", {{"Hi", orange}}},
        {"a<color=#ff9632><b>b</b>c</color>", {{"a", white}, {"b", orange, true}, {"c", orange}}},
        {"<color=#ff96>x</color>", {{"<color=#ff96>x</color>", white}}}, // not a colour: shown as written
        {"1 < 2 <i>", {{"1 < 2 ", white}}},                              // an open <i> styles nothing
        {"x</b>", {{"x</b>", white}}},                                   // a close without an open
    };
    for (const Case& c : cases) {
        std::vector<TextRun> runs = ParseRichText(c.markup, white);
        // The run count is asserted before indexing, because the loop below uses one index for
        // both lists.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6f) << c.markup;
        }
    }
}

TEST(RichText, TheTagAlphaMultipliesTheTextAlpha) {
    std::vector<TextRun> runs = ParseRichText("<color=#00000080>x</color>", {1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    // The tag's 80 is 128 of 255, so the run ends up with 0.5 * 0.502, about 0.251.
    EXPECT_NEAR(runs[0].color.a, 0.5f * 128 / 255.0f, 1e-6f);
}

TEST_F(TextTest, TheColourTagDrawsItsTextOrange) {
    struct Case {
        const char* markup;
        bool orange, white;
    };
    const Case cases[] = {
        {"<color=#ff9632ff>Gold</color>", true, false},
        {"<color=#ff9632>Gold</color>", true, false},
        {"Gold", false, true},
        {"<color=#ff9632ff>Gold</color> 12", true, true},
    };
    for (const Case& c : cases) {
        Text* t = Label(c.markup);
        Offscreen out(1366, 768);
        out.Draw();
        // Comparing the truth of the count with the flag also checks absence: a colour that is not
        // expected may cover 50 pixels at most.
        EXPECT_EQ(out.Count(IsOrange) > 50, c.orange) << c.markup;
        EXPECT_EQ(out.Count(IsWhite) > 50, c.white) << c.markup;
        // The label has to be gone before the next case, or its pixels would be counted there too.
        Destroy(&t->gameObject());
        RunFrames(1);
    }
}

TEST_F(TextTest, AFontThatCannotBeOpenedIsReportedOnceAndTheDefaultFontDraws) {
    LogCapture log;
    Text* t = Label("Wave 3");
    t->fontPath = "/nonexistent/fonts/Missing.ttf";
    t->gameObject().SetActive(false); // enabling opens the font: the report comes without a draw
    t->gameObject().SetActive(true);
    Offscreen out(1366, 768);
    // Drawing twice shows that the failed font is not reported again with each draw; the error
    // count below stays at 1.
    out.Draw();
    out.Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count("/nonexistent/fonts/Missing.ttf"), 1);
    EXPECT_TRUE(log.Contains(Text::DebianDefaultFont));
    EXPECT_GT(out.Count(IsWhite), 50);
    EXPECT_GT(t->PreferredSize().x, 0);
}

TEST_F(TextTest, ASizeTheFontRefusesLosesOnlyThatText) {
    LogCapture log;
    Label("Boss")->fontSize = 100000; // enabled first: its font fails before the other asks
    Label("Wave 3");
    Offscreen out(1366, 768);
    out.Draw();
    // The two labels differ in size but not in font path, so a failure has to be remembered for
    // the size and not for the whole font.
    EXPECT_GT(out.Count(IsWhite), 50) << "the default font still draws the text of a usable size";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TextTest, TheItemsScaleStretchesTheText) {
    Text* t = Label("Paused");
    Offscreen full(1366, 768);
    full.Draw();
    int lit = full.Count(IsLit);
    ASSERT_GT(lit, 100);

    t->gameObject().transform().SetLocalScale(glm::vec3(2, 2, 1));
    Offscreen doubled(1366, 768);
    doubled.Draw();
    // Twice the width and twice the height cover four times the pixels. The tolerance is 15
    // percent of that, because edge pixels do not grow in proportion: 1000 lit pixels may become
    // 3400 to 4600.
    EXPECT_NEAR(doubled.Count(IsLit), lit * 4, lit * 0.6);
}

TEST_F(TextTest, LinesBreakAtNewlinesAndBetweenWordsThatDoNotFit) {
    TTF_Font* font = ui::detail::AcquireFont("", 20);
    ASSERT_NE(font, nullptr);
    int word = 0, h = 0;
    // The limits below are multiples of this measured width, so the test does not depend on the
    // metrics of one particular font.
    TTF_SizeUTF8(font, "tower", &word, &h);
    struct Case {
        const char* text;
        int maxWidth;
        std::vector<std::string> lines;
    };
    // A maximum of 0 means no limit. Two and a half words leave room for two words and the space
    // between them but not for a third, and the space at the break belongs to neither line.
    const Case cases[] = {
        {"tower tower tower", 0, {"tower tower tower"}},
        {"tower tower tower", word * 2 + word / 2, {"tower tower", "tower"}},
        {"tower\ntower", 0, {"tower", "tower"}},
        {"towertowertower tower", word, {"towertowertower", "tower"}}, // a long word still gets a line
    };
    for (const Case& c : cases) {
        std::vector<ui::detail::TextLine> lines =
            ui::detail::LayoutText(font, ParseRichText(c.text, glm::vec4(1)), c.maxWidth);
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            std::string s;
            for (const auto& p : line.pieces) s += p.text;
            texts.push_back(s);
            // A line without a space is a single word, which may be wider than the limit, so only
            // lines that hold several words are measured.
            if (c.maxWidth > 0 && texts.back().find(' ') != std::string::npos) {
                EXPECT_LE(line.width, c.maxWidth) << c.text;
            }
        }
        EXPECT_EQ(texts, c.lines) << c.text;
    }
}

TEST_F(TextTest, TextTexturesAreReusedAcrossColoursAndDroppedOnceUnused) {
    Text* t = Label("Lives 20");
    Offscreen out(1366, 768);
    out.Draw();
    // The count is kept as a baseline because the number of textures one string needs is not
    // assumed here.
    const int one = ui::detail::CachedTextureCount();
    ASSERT_GT(one, 0);
    t->color = {1, 0, 0, 0.5f}; // a fade or a tint draws the same texture
    out.Draw();
    EXPECT_EQ(ui::detail::CachedTextureCount(), one);

    t->text = "Lives 19";
    // The loop draws EvictAfterDraws + 2 times, so the texture of the old string goes unused for
    // long enough to be dropped while the new one is in use throughout.
    for (int i = 0; i <= ui::detail::EvictAfterDraws + 1; ++i) out.Draw();
    EXPECT_EQ(ui::detail::CachedTextureCount(), one) << "the texture of the old string went";
    // The textures belong to the renderer, so they are released while the offscreen renderer still
    // exists.
    ui::ReleaseRendererResources(out.renderer());
    EXPECT_EQ(ui::detail::CachedTextureCount(), 0);
}
