// The sound and telephone actions: soundPlay plays a file that is there
// (named relative to the table's folder), stops the sound for any other
// name, and always succeeds, so a file the player refuses does not stop a
// macro; Dial dials the number with the called party and answers the
// dialler's result, and does nothing for an empty number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/action.h"
#include "language/actions/action_executor.h"
#include "language/actions/macro_run.h"
#include "language/actions/service_families.h"
#include "language/actions/table_macros.h"
#include "platform/testkit/media_files.h"
#include "tests/language/action_table_fixture.h"
#include "tests/language/run_fixtures.h"

namespace {

struct SoundCalls {
  std::vector<std::string> played;
  int stops = 0;
  std::vector<std::pair<std::string, std::string>> dialled;
  int dialAnswer = 1;
};
SoundCalls* soundCalls = nullptr;

class SoundActions : public ActionTable {
 protected:
  void SetUp() override {
    ActionTable::SetUp();
    soundCalls = &seen;
    functions = soundFunctionsNotBuilt();
    functions.play = [](const char* path) {
      soundCalls->played.emplace_back(path);
      return qoErrorSetMsg(kMsgNoSoundFile);
    };
    functions.stop = [] { ++soundCalls->stops; };
    functions.dial = [](const char* number, const char* party) {
      soundCalls->dialled.emplace_back(number ? number : "", party ? party : "");
      if (!soundCalls->dialAnswer) qoErrorSetMsg("통화 중입니다.");
      return soundCalls->dialAnswer;
    };
    before = registerSoundFunctions(&functions);
  }
  void TearDown() override {
    registerSoundFunctions(before);
    soundCalls = nullptr;
    ActionTable::TearDown();
  }
  int run(const char* name, const char* param) {
    qoErrorClear();
    cAction action(name, param);
    return runCommonAction(&action, table.get(), nullptr, nullptr, nullptr);
  }

  SoundCalls seen;
  cSoundFunctions functions{};
  const cSoundFunctions* before = nullptr;
};

TEST_F(SoundActions, SoundPlayPlaysAFileThatIsThereAndAlwaysSucceeds) {
  folder.write("song.mp3", "ID3 not a wave");
  // Refused by the player: still 1, and no message is left behind.
  EXPECT_EQ(run("soundPlay", "\"song.mp3\""), 1);
  EXPECT_EQ(errorMessage(), "");
  ASSERT_EQ(seen.played.size(), 1u);
  // Completed in the table's folder.
  const std::string played = seen.played[0];
  EXPECT_EQ(played.rfind(folder.path(), 0), 0u) << played;
  EXPECT_EQ(played.substr(played.size() - 8), "song.mp3") << played;
  // A name of no file, and no name, stop the sound.
  EXPECT_EQ(run("soundPlay", "\"gone.wav\""), 1);
  EXPECT_EQ(run("soundPlay", ""), 1);
  EXPECT_EQ(seen.stops, 2);
  EXPECT_EQ(seen.played.size(), 1u);
}

TEST_F(SoundActions, AMacroGoesOnAfterASoundThePlayerRefuses) {
  folder.write("song.mp3", "ID3 not a wave");
  cMacro macro;
  macro.append(step("soundPlay", "\"song.mp3\""));
  macro.append(step("recGoTo", "-3"));
  appendRecords(*table, 3);
  table->setCurRno(0);
  EXPECT_EQ(tableRunMacro(table.get(), &macro, nullptr, nullptr), 1) << errorMessage();
  EXPECT_EQ(table->curRno(), 1) << "the step after the sound ran";
}

TEST_F(SoundActions, DialHandsOverTheNumberAndTheCalledPartyAndAnswersTheDialler) {
  EXPECT_EQ(run("Dial", "\"02-123-4567\";\"김철수\""), 1);
  seen.dialAnswer = 0;
  EXPECT_EQ(run("Dial", "\"010\" + \"9\";\"\""), 0);
  EXPECT_EQ(errorMessage(), "통화 중입니다.");
  // No number: nothing is dialled.
  EXPECT_EQ(run("Dial", "\"\";\"누구\""), 0);
  EXPECT_EQ(seen.dialled, (std::vector<std::pair<std::string, std::string>>{{"02-123-4567", "김철수"}, {"0109", ""}}));
}

// The sound family the library start puts in place: a file that is no
// wave or MIDI file is refused by the player, and the action still
// answers 1.
TEST_F(SoundActions, TheInstalledPlayerRefusesAnMp3AndTheActionStillSucceeds) {
  registerSoundFunctions(before);
  folder.write("song.mp3", "ID3 not a wave");
  EXPECT_EQ(soundFunctions().play((folder / "song.mp3").c_str()), 0);
  EXPECT_EQ(errorMessage(), kMsgNoSoundFile);
  EXPECT_EQ(run("soundPlay", "\"song.mp3\""), 1);
  EXPECT_EQ(errorMessage(), "");
}

}  // namespace
