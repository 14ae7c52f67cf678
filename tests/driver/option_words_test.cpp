// Option words from the environment variable and the command line.
#include "driver/option_words.h"

#include <gtest/gtest.h>

#include "settings/run_settings.h"
#include "test_support.h"

namespace {

// Current() and the expected values in the case table fill these members by position, so a new or
// moved member must change in all of those places together.
struct Flags {
  bool model, esteq, decomp, corrected;
};

Flags Current() { return {::Run.ShowModel, ::Run.ShowEstEq, ::Run.ShowDecomp, ::Run.Corrected}; }

struct Case {
  const char* name;
  // A null pointer means no variable is passed at all, while "" passes an empty one; the table has
  // a row for each, and both must leave the start values.
  const char* env;
  std::vector<std::string> args;
  Flags expected;
};

TEST(OptionWordsTest, EnvironmentThenCommandLine) {
  // Two rules meet here. Within one source the minus form wins in either order, so "decomp-" then
  // "decomp+" still switches off. Between sources the command line has the last word, so "Model+"
  // undoes "model-" from the environment. Arguments are joined with blanks, so "MODEL" and "-"
  // become "MODEL -", which is no option word.
  const Case cases[] = {
      {"defaults", nullptr, {}, {true, true, true, false}},
      {"env model-", "model-", {}, {false, true, true, false}},
      {"argument overrides env", "model-", {"Model+"}, {true, true, true, false}},
      {"both forms switch off", nullptr, {"DECOMP+DECOMP-"}, {true, true, false, false}},
      {"both forms either order", nullptr, {"decomp-", "decomp+"}, {true, true, false, false}},
      {"substring match", nullptr, {"xxESTEQ-yy"}, {true, false, true, false}},
      {"word without sign", nullptr, {"ESTEQ"}, {true, true, true, false}},
      {"joined with blanks", nullptr, {"a", "MODEL", "-"}, {true, true, true, false}},
      {"corrected on", "CORRECTED+", {}, {true, true, true, true}},
      {"corrected off again", "CORRECTED+", {"corrected-"}, {true, true, true, false}},
      {"several words", "esteq- decomp-", {"MODEL-"}, {false, false, false, false}},
      {"empty env", "", {}, {true, true, true, false}},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    InitSettings(TheExercise(), c.args, c.env);
    Flags got = Current();
    EXPECT_EQ(got.model, c.expected.model) << c.name;
    EXPECT_EQ(got.esteq, c.expected.esteq) << c.name;
    EXPECT_EQ(got.decomp, c.expected.decomp) << c.name;
    EXPECT_EQ(got.corrected, c.expected.corrected) << c.name;
  }
}

TEST(OptionWordsTest, EffectsWord) {
  struct EffectsCase {
    const char* name;
    const char* env;
    std::vector<std::string> args;
    bool effects;
  };
  const EffectsCase cases[] = {
      {"off by default", nullptr, {}, false},
      {"on from env", "effects+", {}, true},
      {"off again from arguments", "EFFECTS+", {"effects-"}, false},
      {"both forms switch off", nullptr, {"EFFECTS-EFFECTS+"}, false},
      {"word without sign", nullptr, {"EFFECTS"}, false},
      {"beside other words", "MODEL- effects+", {}, true},
  };
  for (const auto& c : cases) {
    // Without the reset, a flag switched on by one row could decide the result of the next.
    ResetProgramState();
    InitSettings(TheExercise(), c.args, c.env);
    EXPECT_EQ(::Run.Effects, c.effects) << c.name;
  }
}

TEST(OptionWordsTest, FollowupWord) {
  struct FollowupCase {
    const char* name;
    const char* env;
    std::vector<std::string> args;
    bool followup;
  };
  // The last row switches EFFECTS on and off again while FOLLOWUP stays on, so a minus form may
  // touch only its own flag.
  const FollowupCase cases[] = {
      {"off by default", nullptr, {}, false},
      {"on from arguments", nullptr, {"followup+"}, true},
      {"off again from arguments", "FOLLOWUP+", {"followup-"}, false},
      {"word without sign", nullptr, {"FOLLOWUP"}, false},
      {"beside EFFECTS, which it leaves alone", "EFFECTS+ FOLLOWUP+", {"effects-"}, true},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    InitSettings(TheExercise(), c.args, c.env);
    EXPECT_EQ(::Run.Followup, c.followup) << c.name;
  }
  EXPECT_TRUE(IsOptionWord("followup+"));
  EXPECT_NE(OptionWordList().find("FOLLOWUP+, FOLLOWUP-"), std::string::npos);
}

TEST(OptionWordsTest, TextIsCutAt255Characters) {
  ResetProgramState();
  // The word starts at position 251 and so is cut off.
  InitSettings(TheExercise(), {std::string(250, 'x') + "MODEL-"}, nullptr);
  EXPECT_TRUE(::Run.ShowModel);
  // With 249 fillers the six characters of the word end exactly at position 255, so it still
  // counts; one filler more loses the sign.
  InitSettings(TheExercise(), {std::string(249, 'x') + "MODEL-"}, nullptr);
  EXPECT_FALSE(::Run.ShowModel);
  // The temporary string lives until the end of this full statement, so the pointer stays valid
  // for the whole call.
  InitSettings(TheExercise(), {}, (std::string(250, 'x') + "ESTEQ-").c_str());
  EXPECT_TRUE(::Run.ShowEstEq);
}

TEST(OptionWordsTest, StartValues) {
  ::Run.TeacherMode = true;
  // No reset comes first: InitSettings itself must clear the TeacherMode set above.
  InitSettings(TheExercise(), {}, nullptr);
  EXPECT_FALSE(::Run.TeacherMode);
  EXPECT_TRUE(::Run.RecordOn);
  EXPECT_EQ(::Run.QuitKey, 17);
  // "\x11" is the character with code 17, the same code as QuitKey.
  EXPECT_EQ(::Run.ExtraKeys, "\x11");
  EXPECT_EQ(::Run.TabChar, '\t');
  EXPECT_EQ(::Run.LineWidth, 79);
}

}  // namespace
