// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe/recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "generation/rules/rules_count.h"
#include "tests/support/filled_grid.h"
#include "tests/support/keeps_rules.h"
#include "tests/support/recording_random.h"
#include "tests/support/settings_text.h"

namespace orvik::generation {
using base::SymbolSet;

namespace {

using settings::Profile;
using testing::filledGrid;
using testing::KeyValues;
using testing::profileWith;

// Checks the path from a saved profile to a Recipe: the length, radius and group texts become
// integers, a group above the length is lowered to it, and the mode picks the builder. Recipe::of
// returns a variant holding a Recipe, the Field that stopped it or a RulesError, so the tests look
// at the alternative before they use its value. Passwords, strengths and guess figures are
// compared with direct calls of the underlying functions on the same settings, or with a count
// made here.
struct ReadCase {
    const char* length;
    const char* radius;
    const char* group;
    std::variant<NeighbourhoodSettings, Field> expected;
};

// Halves go to the even neighbour before the range is checked: 2.5 gives 2, and 255.4 gives 255
// and fits, while 255.5 would be 256 and is refused. -0.4 rounds to 0, but -1 lies below the
// range. The fields are judged in the order length, radius, group, so three bad texts name the
// length, and a good length with two bad ones names the radius.
TEST(ReadNeighbourhoodSettings, ConvertsTheFieldsOrNamesTheFirstThatDoesNot) {
    const ReadCase cases[] = {
        {"6", "1", "3", NeighbourhoodSettings{6, 1, 3}},
        {"2.5", "1", "2.5", NeighbourhoodSettings{2, 1, 2}},
        {"999", "255", "255", NeighbourhoodSettings{999, 255, 255}},
        {"6", "255.4", "0", NeighbourhoodSettings{6, 255, 0}},
        {"6", "-0.4", "1", NeighbourhoodSettings{6, 0, 1}},
        {"6", "&HA", "3", NeighbourhoodSettings{6, 10, 3}},
        {"6", "", "3", Field::Radius},
        {"6", " ", "3", Field::Radius},
        {"6", "abc", "3", Field::Radius},
        {"6", "256", "3", Field::Radius},
        {"6", "-1", "3", Field::Radius},
        {"6", "1", "", Field::Group},
        {"6", "1", "255.5", Field::Group},
        {"6", "1", "x", Field::Group},
        {"", "1", "3", Field::Length},
        {"40000", "1", "3", Field::Length},
        {"x", "x", "x", Field::Length},
        {"6", "x", "x", Field::Radius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "'" << c.length << "' '" << c.radius << "' '" << c.group << "'");
        const auto result = readNeighbourhoodSettings(c.length, c.radius, c.group, ".");
        EXPECT_EQ(result.index(), c.expected.index());
        // std::get throws on an alternative that is not held, so a row of the wrong kind stops
        // here and the next one still runs.
        if (result.index() != c.expected.index())
            continue;
        if (const auto* field = std::get_if<Field>(&c.expected)) {
            EXPECT_EQ(std::get<Field>(result), *field);
        } else {
            const auto& want = std::get<NeighbourhoodSettings>(c.expected);
            const auto& got = std::get<NeighbourhoodSettings>(result);
            EXPECT_EQ(got.length, want.length);
            EXPECT_EQ(got.radius, want.radius);
            EXPECT_EQ(got.group, want.group);
        }
    }
}

struct CapCase {
    const char* length;
    const char* group;
    bool caps;
};

// Both texts are rounded first, halves to even: 2.5 counts as 2, so a group of 3 is capped, while
// 3.5 counts as 4 and a group of 4 is not. A text on either side that gives no number means no
// cap, which leaves the bad field for the reading to name.
TEST(GroupExceedsLength, ComparesTheIntegerValuesOfBothTexts) {
    const CapCase cases[] = {
        {"2", "3", true},   {"5", "5", false},   {"5", "9", true},    {"1.5", "3", true},
        {"2.5", "3", true}, {"3.5", "4", false}, {"7", "3", false},   {"1", "255", true},
        {"6", "", false},   {"6", "abc", false}, {"6", "3e9", false}, {"x", "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " / " << c.group);
        EXPECT_EQ(groupExceedsLength(c.length, c.group, "."), c.caps);
    }
    EXPECT_TRUE(groupExceedsLength("1,5", "3", ","));
}

struct Built {
    Mode mode;
    int length, radius, group;  // radius and group only in neighbourhood mode
};

struct RecipeCase {
    const char* name;
    KeyValues keys;  // over the design-time profile
    std::variant<Built, Field> expected;
};

// The cap has to come before the fields are converted: a group of 300 is beyond the 255 that the
// reading accepts, yet becomes 6 here because the length replaces it first. A group of "x" cannot
// be compared, stays as it is and comes back as Field::Group. In character-set mode the same bad
// radius and group texts do not stop the recipe.
TEST(Recipe, IsWhatTheNextPressOfGenerateMakesOfTheProfile) {
    const RecipeCase cases[] = {
        {"the design-time values", {}, Built{Mode::Neighbourhood, 6, 1, 3}},
        {"the group capped at the length",
         {{"PWDLEN", "5"}, {"GROUP", "9"}},
         Built{Mode::Neighbourhood, 5, 1, 5}},
        {"the cap copies the length text, 2.5 for 2.5",
         {{"PWDLEN", "2.5"}},
         Built{Mode::Neighbourhood, 2, 1, 2}},
        {"an equal group is not capped",
         {{"PWDLEN", "5"}, {"GROUP", "5"}},
         Built{Mode::Neighbourhood, 5, 1, 5}},
        {"a greyed switch is neighbourhood mode",
         {{"ORVIK", "2"}},
         Built{Mode::Neighbourhood, 6, 1, 3}},
        {"radius 0 and group 0 from a file are built",
         {{"RADIUS", "0"}, {"GROUP", "0"}},
         Built{Mode::Neighbourhood, 6, 0, 0}},
        {"a radius that is no number", {{"RADIUS", "abc"}}, Field::Radius},
        {"an empty radius", {{"RADIUS", ""}}, Field::Radius},
        {"a group above 255 that the cap lowers",
         {{"GROUP", "300"}},
         Built{Mode::Neighbourhood, 6, 1, 6}},
        {"a group that is no number is not capped", {{"GROUP", "x"}}, Field::Group},
        {"character-set mode reads only the length",
         {{"ORVIK", "0"}, {"RADIUS", "abc"}, {"GROUP", "x"}, {"PWDLEN", "999"}},
         Built{Mode::Charset, 999, 0, 0}},
        {"a length that is no number", {{"PWDLEN", "3e9"}}, Field::Length},
        {"nor in character-set mode", {{"ORVIK", "0"}, {"PWDLEN", ""}}, Field::Length},
    };
    const KeyGrid grid = filledGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = Recipe::of(profileWith(c.keys), grid, ".");
        if (const Field* field = std::get_if<Field>(&c.expected)) {
            EXPECT_TRUE(std::holds_alternative<Field>(made) && std::get<Field>(made) == *field);
            continue;
        }
        const Built& built = std::get<Built>(c.expected);
        if (!std::holds_alternative<Recipe>(made)) {
            ADD_FAILURE() << "refused";
            continue;
        }
        const Recipe& recipe = std::get<Recipe>(made);
        EXPECT_EQ(recipe.mode(), built.mode);
        EXPECT_EQ(recipe.length(), static_cast<std::size_t>(built.length));
        if (built.mode == Mode::Neighbourhood) {
            ASSERT_NE(recipe.neighbourhood(), nullptr);
            EXPECT_EQ(recipe.neighbourhood()->settings().radius, built.radius);
            EXPECT_EQ(recipe.neighbourhood()->settings().group, built.group);
        }
    }
}

// The same profile is read twice. With a comma, 1,5 rounds to 2; with a point it is no number and
// the length is refused. A switch of 2 counts as on for UR, DIG is off by its 0, and the special
// characters stay on from the design-time profile.
TEST(Recipe, ReadsNumbersAndOptionsInTheLocale) {
    const Profile profile =
        profileWith({{"PWDLEN", "1,5"}, {"ORVIK", "0"}, {"UR", "2"}, {"DIG", "0"}});
    const auto made = Recipe::of(profile, filledGrid(), ",");
    ASSERT_TRUE(std::holds_alternative<Recipe>(made));
    const Recipe& recipe = std::get<Recipe>(made);
    EXPECT_EQ(recipe.mode(), Mode::Charset);
    EXPECT_EQ(recipe.length(), 2u);
    const auto* charset = std::get_if<CharsetBuilder>(&recipe.builder());
    ASSERT_NE(charset, nullptr);
    EXPECT_TRUE(charset->options().upper);
    EXPECT_FALSE(charset->options().digits);
    EXPECT_TRUE(charset->options().special);
    EXPECT_EQ(std::get<Field>(Recipe::of(profile, filledGrid(), ".")), Field::Length);
}

// For profiles known to make a recipe: a refusal would make std::get throw and fail the calling
// test.
Recipe recipeOf(const Profile& profile, const KeyGrid& grid) {
    return std::get<Recipe>(Recipe::of(profile, grid, "."));
}

// The recipe builds what the chosen builder builds with the recipe's settings, draw for draw.
TEST(Recipe, BuildsWithTheBuilderOfItsMode) {
    const KeyGrid grid = filledGrid();
    const Profile capped = profileWith({{"PWDLEN", "7"}, {"GROUP", "9"}, {"UR", "1"}});
    const Profile charset = profileWith({{"PWDLEN", "7"}, {"UR", "1"}, {"ORVIK", "0"}});
    for (const Profile& profile : {capped, charset}) {
        const Recipe recipe = recipeOf(profile, grid);
        SCOPED_TRACE(recipe.mode() == Mode::Charset ? "charset" : "neighbourhood");
        testing::FixedClock clock;
        // Two generators under one key yield the same stream, and each side gets its own, so that
        // neither uses up draws the other expects.
        SecureRandom one(testing::testKey(5)), two(testing::testKey(5));
        testing::RecordingRandom ours(one), theirs(two);
        Draws ourDraws(ours, clock), theirDraws(theirs, clock);
        std::string built;
        DescribedChoices choices(ourDraws);
        recipe.build(choices, built);
        const std::string expected = recipe.mode() == Mode::Charset
                                         ? buildCharset(7, {true, true, true}, theirDraws)
                                         : buildNeighbourhood(grid, {7, 1, 7}, true, theirDraws);
        EXPECT_EQ(built, expected);
        // Equal strings could hide a surplus or reordered draw; the recorded events show it.
        EXPECT_EQ(ours.events, theirs.events);
        std::string again;
        // The choices have moved on through the stream by now, so this second password has no
        // reference to match and its length alone is checked.
        recipe.withBuilder([&](const auto& builder) { builder.build(choices, again); });
        EXPECT_EQ(again.size(), 7u);
    }
}

// The figure of what is built: the capped group counts, and the design-time values give the
// 24.98 bits orvik-gen -e prints for them.
TEST(Recipe, ItsStrengthIsThatOfWhatItBuilds) {
    const KeyGrid grid = filledGrid();
    const Strength designTime = recipeOf(settings::designTimeProfile(), grid).strength();
    // 2498 / 100 is the double nearest to 24.98, the same one the literal gives, so an exact
    // comparison works after the rounding.
    EXPECT_EQ(std::round(designTime.bits * 100) / 100, 24.98);
    EXPECT_TRUE(designTime.exact());

    // A group of 9 over a length of 5 must be measured as 5. The false answers to UR, which this
    // profile leaves off.
    EXPECT_DOUBLE_EQ(recipeOf(profileWith({{"PWDLEN", "5"}, {"GROUP", "9"}}), grid).strength().bits,
                     neighbourhoodStrength(grid, {5, 1, 5}, false).bits);

    const Strength charset =
        recipeOf(profileWith({{"PWDLEN", "5"}, {"ORVIK", "0"}}), grid).strength();
    EXPECT_DOUBLE_EQ(charset.bits, charsetStrength(5, {true, true, false}));
    EXPECT_TRUE(charset.exact());
}

// What the command line asks beyond the profile draws evenly, in character-set mode, at the
// length the rules allow; the saved length gives way to a site's rules unless it was given.
TEST(Recipe, ARequestDrawsEvenlyFromWhatKeepsTheRules) {
    const KeyGrid grid = filledGrid();
    const Profile saved = profileWith({{"PWDLEN", "12"}, {"UR", "1"}});  // neighbourhood mode
    struct Case {
        const char* name;
        SetRequest request;
        Overrides overrides;  // a length typed, for one
        int length;
        std::string symbols;
        std::size_t required;
    };
    const std::string lower = "abcdefghijklmnopqrstuvwxyz", digits = "0123456789";
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", described = "!#$%&()+-/:;<=>?@[\\]^_";
    // The saved length is 12 throughout. Rules text without a typed length replaces it by 20,
    // lowered to 16 where maxlength says so; a request made of options alone keeps the 12. Since
    // UR is 1, the profile has four classes to require. Leaving out look-alikes drops 0, 1, I, O,
    // l and o, so 10 + 26 + 26 symbols shrink to 56, and the # makes 57.
    const Case cases[] = {
        {"a site's rules take 20 within their range",
         {.rules = "maxlength: 16; required: digit; allowed: lower"},
         {},
         16,
         digits + lower,
         1},
        {"a length given holds", {.rules = "required: digit"}, {.length = 12}, 12, digits, 1},
        {"the profile's classes, each required",
         {.requireEach = true},
         {},
         12,
         digits + described + lower + upper,
         4},
        {"other specials, and no look-alikes",
         {.specials = "#", .noLookAlikes = true},
         {},
         12,
         "#23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz",
         0},
        {"special in the rules is the set given",
         {.rules = "required: special", .specials = "~"},
         {},
         20,
         "~",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = Recipe::of(saved, grid, ".", c.overrides, c.request);
        const Recipe* recipe = std::get_if<Recipe>(&made);
        EXPECT_NE(recipe, nullptr) << "refused";
        if (recipe == nullptr)
            continue;
        EXPECT_EQ(recipe->mode(), Mode::Charset);
        EXPECT_EQ(recipe->length(), static_cast<std::size_t>(c.length));
        EXPECT_NE(recipe->rules(), nullptr);
        if (recipe->rules() == nullptr)
            continue;
        EXPECT_EQ(recipe->rules()->symbols.symbols(), SymbolSet(c.symbols).symbols());
        EXPECT_EQ(recipe->rules()->required.size(), c.required);
        EXPECT_DOUBLE_EQ(recipe->strength().bits, rulesStrength(*recipe->rules(), c.length));
        EXPECT_TRUE(recipe->strength().exact());
        recipe->withBuilder([&](const auto& builder) {
            // The inner parentheses keep the comma of is_same_v from splitting the macro's
            // argument; decay_t strips the const reference the lambda receives.
            EXPECT_TRUE((std::is_same_v<std::decay_t<decltype(builder)>, RulesBuilder>));
        });
    }
    // Without a request nothing changes.
    EXPECT_EQ(std::get<Recipe>(Recipe::of(saved, grid, ".", {}, {})).rules(), nullptr);
}

TEST(Recipe, RulesThatCannotBeKeptComeBackAsTheirError) {
    const KeyGrid grid = filledGrid();
    const Profile saved = profileWith({{"PWDLEN", "2"}});
    // What each says is cli/'s (tests/cli/rules_words_test.cpp), but for the reader's own words.
    using Kind = RulesError::Kind;
    // The length typed below is 2. A minlength of 4 exceeds it, and so do three classes that need
    // a symbol each; the other two requests are refused for their own text.
    const std::pair<SetRequest, Kind> cases[] = {
        {{.rules = "minlength: 4"}, Kind::Shorter},
        {{.rules = "required: nothing"}, Kind::Unreadable},
        {{.specials = "x"}, Kind::NotASpecial},
        // The saved length is too short for the profile's three classes.
        {{.requireEach = true}, Kind::Shorter},
    };
    for (const auto& [request, kind] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The profile's length as if typed, for the rules to refuse.
        const auto made = Recipe::of(saved, grid, ".", {.length = 2}, request);
        const auto* error = std::get_if<RulesError>(&made);
        EXPECT_NE(error, nullptr) << "made a recipe";
        if (error) {
            EXPECT_EQ(error->kind, kind);
            if (kind == Kind::Unreadable) {
                EXPECT_EQ(error->message,
                          "«required: nothing»: неизвестный класс «nothing» (известны upper, "
                          "lower, digit, special, ascii-printable, unicode и символы в скобках, "
                          "[...])");
            }
        }
    }
    // A request does not hide an unreadable saved length: with no length typed in its place, the
    // answer is the Field and not a RulesError.
    EXPECT_EQ(std::get<Field>(Recipe::of(profileWith({{"PWDLEN", "x"}}), grid, ".", {},
                                         {.noLookAlikes = true})),
              Field::Length);
}

// Every password of a few rule sets at short lengths, kept or not, counted the plain way: the
// even draw's figures are G = (n + 1) / 2 and G10 = ceil(n / 10) of their number.
TEST(Recipe, ItsGuessesUnderRulesAreThoseOfEveryPasswordThatKeepsThem) {
    const KeyGrid grid = filledGrid();
    struct Case {
        const char* rules;
        int length;
    };
    // Small alphabets and lengths keep the full count affordable. The first rules leave 2
    // passwords, ababa and babab, out of 32; the second leave 13^3 - 3^3 = 2170, because a
    // required class joins the allowed symbols; the third make the loop try 10^4 = 10000
    // candidates.
    const Case cases[] = {
        {"allowed: [ab]; max-consecutive: 1", 5},
        {"required: digit; allowed: [abc]", 3},
        {"required: [xy]; required: [0123]; max-consecutive: 2; allowed: [abcd]", 4},
        {"required: upper; allowed: [abcdef]", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        auto made =
            Recipe::of(profileWith({}), grid, ".", {.length = c.length}, {.rules = c.rules});
        const Recipe* recipe = std::get_if<Recipe>(&made);
        ASSERT_NE(recipe, nullptr);
        const std::string symbols = recipe->rules()->symbols.symbols();
        std::uint64_t kept = 0;
        std::string password(static_cast<std::size_t>(c.length), symbols[0]);
        // Positions into the symbols, one per character, turned like an odometer with the first
        // one fastest.
        std::vector<std::size_t> at(password.size(), 0);
        for (;;) {
            for (std::size_t i = 0; i < at.size(); ++i)
                password[i] = symbols[at[i]];
            kept += testing::keepsRules(password, *recipe->rules());
            std::size_t i = 0;
            // A position that passes the last symbol returns to 0 and carries into the next. When
            // the carry runs off the end, the candidates are used up: with two symbols and length
            // 5 that is after 32 rounds.
            while (i < at.size() && ++at[i] == symbols.size())
                at[i++] = 0;
            if (i == at.size())
                break;
        }
        const Figures figures = recipe->figures();
        EXPECT_TRUE(figures.guesses.expectedExact() && figures.guesses.tenthExact());
        // In an even draw a kept password has the chance 1 / kept, so the min-entropy is the
        // logarithm of their number.
        EXPECT_NEAR(figures.guesses.minEntropy, std::log2(static_cast<double>(kept)), 1e-9);
        // The 2.0 keeps the half: 2 kept passwords give 1.5 expected guesses.
        EXPECT_NEAR(figures.guesses.log2Expected, std::log2((kept + 1) / 2.0), 1e-9);
        // Integer division after adding 9 rounds up: 2 gives 1 and 2170 gives 217.
        EXPECT_NEAR(figures.guesses.log2Tenth, std::log2(static_cast<double>((kept + 9) / 10)),
                    1e-9);
    }
}

}  // namespace
}  // namespace orvik::generation
