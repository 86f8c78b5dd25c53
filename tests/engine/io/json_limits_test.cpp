/*
 * Pins down the guard around the JSON parser: a text scan that limits nesting and keys, a parse
 * that hands back either a document or an error text, short previews and a UTF-8 check. Tables
 * pair inputs with the expected verdict, and the first test runs the same text through the scan
 * and the parse so the two can't disagree. The test with a file takes the longer path of atomic
 * write, read back, then parse.
 */
#include "engine/io/JsonLimits.hpp"

#include "engine/io/Files.hpp"
#include "support/EngineTest.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace JsonLimits = engine::JsonLimits;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonLimitsTest, TheScanCountsNestingAndKeysOutsideStringsOnly) {
    struct Case {
        std::string text;
        bool refused;
    };
    // The escaped quote in the middle must not end the string. A scan that took it for the end
    // would count the 1000 braces after it as nesting.
    const std::string inString =
        "{\"a\":\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}";
    // The loop includes MaxKeys itself, so the string holds one colon more than the limit.
    // Counting colons inside strings would refuse it.
    std::string manyKeysInString = "{\"s\":\"";
    for (std::size_t i = 0; i <= JsonLimits::MaxKeys; ++i) manyKeysInString += "k:";
    manyKeysInString += "\"}";
    std::string keysSpread = "[";
    for (int i = 0; i < 3; ++i) keysSpread += std::string(i ? "," : "") + "{\"a\":1,\"b\":2}";
    keysSpread += "]";
    // Nesting of exactly MaxNesting passes and one level more is refused. The run of braces is
    // never closed, yet the scan itself must refuse it, not leave it to the parser.
    for (const Case& c :
         {Case{Nested(JsonLimits::MaxNesting), false}, Case{Nested(JsonLimits::MaxNesting + 1), true},
          Case{std::string(100000, '{'), true}, Case{inString, false}, Case{manyKeysInString, false},
          Case{keysSpread, false}}) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(JsonLimits::Scan(c.text).has_value(), c.refused);
        const JsonLimits::Parsed p = JsonLimits::Parse(c.text, "f.json");
        EXPECT_EQ(p.doc.has_value(), !c.refused) << p.error;
        if (c.refused) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(p.error.rfind("f.json: ", 0), 0u) << p.error;
        }
    }
}

TEST(JsonLimitsTest, ParseNeverThrowsAndNamesTheFile) {
    for (const std::string text :
         {"1e400", "[-1e400]", "{\"a\":", "\"\\ud800\"", "\xEF\xBB\xBF{}x", "NaN", ""}) {
        SCOPED_TRACE(text);
        const JsonLimits::Parsed p = JsonLimits::Parse(text, "f.json");
        EXPECT_FALSE(p.doc.has_value());
        EXPECT_EQ(p.error.rfind("f.json: ", 0), 0u) << p.error;
    }
}

TEST(JsonLimitsTest, KeysGivenTwiceAreReportedPerObjectAndTheLastKept) {
    const JsonLimits::Parsed p = JsonLimits::Parse(R"({"a":1,"b":{"a":2},"a":3})", "f.json");
    ASSERT_TRUE(p.doc.has_value());
    EXPECT_EQ((*p.doc)["a"], 3);
    ASSERT_EQ(p.warnings.size(), 1u); // the inner "a" is another object's
    EXPECT_NE(p.warnings[0].find("'a'"), std::string::npos);
}

// A long list of records parses in time that grows with its length (the speed is measured by the
// parse benchmark; here only the hang limit would catch a parse that grows faster), and a key given
// twice is still reported in the last record of it.
class JsonFileTest : public testing_support::EngineTest {};

TEST_F(JsonFileTest, AFileOfThreeHundredThousandRecordsLoadsAndStillReportsADuplicateKey) {
    constexpr std::size_t kRecords = 300000;
    std::string text = "[";
    for (std::size_t i = 0; i + 1 < kRecords; ++i) text += "{},";
    // The loop adds 299,999 empty records and this one completes the 300,000, so the only
    // duplicate sits at the very end.
    text += R"({"id":1,"id":2}])";
    const std::string file = (dataDir / "records.json").string();
    ASSERT_TRUE(engine::Files::WriteAtomic(file, text));

    std::optional<std::string> read = engine::Files::ReadText(file);
    ASSERT_TRUE(read);
    const JsonLimits::Parsed p = JsonLimits::Parse(*read, file);
    ASSERT_TRUE(p.doc) << p.error;
    ASSERT_EQ(p.doc->size(), kRecords);
    EXPECT_EQ(p.doc->back()["id"], 2);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("'id'"), std::string::npos);
}

TEST(JsonLimitsTest, PreviewsAreShort) {
    EXPECT_EQ(JsonLimits::Preview(engine::Json(std::string(1000, 'x'))).size(), JsonLimits::MaxPreview + 3);
    EXPECT_EQ(JsonLimits::Preview(engine::Json(42)), "42");
    // Parsed directly, without the limits, so that the preview itself has to cope with 400 levels,
    // 800 brackets when written out.
    EXPECT_LT(JsonLimits::Preview(engine::Json::parse(Nested(400))).size(), JsonLimits::MaxPreview + 4);
}

TEST(JsonLimitsTest, Utf8ValidationRefusesMalformedOverlongAndSurrogateForms) {
    struct Case {
        const char* text;
        bool valid;
    };
    // C0 AF and E0 80 AF are overlong spellings of '/', ED A0 80 encodes the surrogate U+D800, and
    // F4 90 80 80 would be U+110000, just past the last code point.
    for (Case c :
         {Case{"plain", true}, Case{"\xC3\xA9", true}, Case{"\xF0\x9F\x99\x82", true}, Case{"\xFF", false},
          Case{"\xC3", false}, Case{"\xC0\xAF", false}, Case{"\xE0\x80\xAF", false},
          Case{"\xED\xA0\x80", false}, Case{"\xF4\x90\x80\x80", false}, Case{"\x80", false}})
        EXPECT_EQ(JsonLimits::IsValidUtf8(c.text), c.valid) << c.text;
}

} // namespace
