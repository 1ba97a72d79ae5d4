// The settings a running game keeps: a change goes into what the file holds now (another copy of the game, a hand
// edit), and a change that cannot be kept is told on the Options screen, once a cause, while play goes on.
#include <filesystem>
#include <functional>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/screens/OptionsState.h"
#include "support/FaultyReplacer.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int noticeColour = 0xff6666;
constexpr int messageTop = 690;

using SettingsKeptTest = GameTest;

TEST_F(SettingsKeptTest, TwoCopiesOfTheGameOnOneFileKeepEachOthersChanges)
{
    writeFile("settings.txt", "# shared\nmusic_volume = 50\n");
    startGame();
    ClockedParvoxEngine& first = *engine;
    ClockedParvoxEngine second;
    second.setTick(firstTick);
    ASSERT_EQ(second.initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36), 0);

    GameSettings changed = first.settings();
    changed.musicVolume = 80;
    first.changeSettings(changed);
    changed = second.settings();
    changed.muted = true;
    second.changeSettings(changed);
    EXPECT_EQ(readFile("settings.txt"), "# shared\nmusic_volume = 80\nmute = yes\n") << "the first one's volume stays";
    changed = first.settings();
    changed.effectsVolume = 20;
    first.changeSettings(changed);
    EXPECT_EQ(readFile("settings.txt"), "# shared\nmusic_volume = 80\nmute = yes\neffects_volume = 20\n");
    EXPECT_EQ(second.settings().musicVolume, 50) << "each copy plays on with what it read and changed";
    EXPECT_TRUE(first.takeSettingsNotice().empty());
    EXPECT_TRUE(second.takeSettingsNotice().empty());
}

TEST_F(SettingsKeptTest, AHandEditWhileTheGameRunsOutlivesAMutePress)
{
    writeFile("settings.txt", "mute = no # never mute\nkey_fire = Space\n");
    startGame();
    writeFile("settings.txt", "mute = no # never mute\n# F for fire\nkey_fire = F\n");
    pressKey(SDLK_F9);
    EXPECT_TRUE(engine->settings().muted);
    EXPECT_EQ(readFile("settings.txt"), "mute = yes # never mute\n# F for fire\nkey_fire = F\n");
    pressKey(SDLK_F9);
    EXPECT_EQ(readFile("settings.txt"), "mute = no # never mute\n# F for fire\nkey_fire = F\n");
}

/// A settings file, or a disk, on which no change can be kept, and the reason the Options screen gives.
struct UnkeptCase
{
    const char* name;
    std::function<void()> make;
    FaultyReplacer::Fault fault;
    const char* notice;
};

void PrintTo(const UnkeptCase& c, std::ostream* os)
{
    *os << c.name;
}

/// A settings file of exactly the largest size read, holding no setting: any change would add a line.
void fillTheFile()
{
    writeFile("settings.txt", "# " + std::string(SettingsFile::largestFile - 3, 'x') + "\n");
}

const UnkeptCase unkeptCases[] = {
    {"AReadOnlyFile",
     [] {
         writeFile("settings.txt", "mute = no\n");
         ::chmod("settings.txt", 0444);
     },
     FaultyReplacer::Fault::none, "Settings not kept: the file is read-only"},
    {"AFolderInItsPlace", [] { fs::create_directory("settings.txt"); }, FaultyReplacer::Fault::none,
     "Settings not kept: it is a folder"},
    {"AFolderThatCannotBeWritten", [] {}, FaultyReplacer::Fault::readOnlyFolder,
     "Settings not kept: folder not writable"},
    {"AFullDisk", [] { writeFile("settings.txt", "mute = no\n"); }, FaultyReplacer::Fault::fullDisk,
     "Settings not kept: disk full"},
    {"AFullSettingsFile", fillTheFile, FaultyReplacer::Fault::none, "Settings not kept: the settings file is full"},
};

class UnkeptSettingsTest : public GameTest, public ::testing::WithParamInterface<UnkeptCase>
{
};

TEST_P(UnkeptSettingsTest, TheOptionsScreenSaysSoOnceAndPlayGoesOn)
{
    const UnkeptCase& c = GetParam();
    c.make();
    const bool folder = fs::is_directory("settings.txt");
    const std::string before = folder ? std::string() : readFile("settings.txt");
    const FaultyReplacer replacer(c.fault);
    startGame();
    engine->useFileReplacer(&replacer);
    pressKey('o');
    OptionsState& options = *engine->optionsState();
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->settings().musicVolume, 90) << "the change is in force";
    EXPECT_EQ(options.message(), c.notice);
    iterateAt(1100);
    EXPECT_GT(countColour(true, noticeColour, 0, messageTop, 1024, messageTop + 30), 20) << "drawn under the list";

    // The same cause again is not told again; the change is in force all the same.
    pressKey(SDLK_DOWN);
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->settings().effectsVolume, 90);
    EXPECT_EQ(options.message(), "");
    pressKey(SDLK_F9);
    EXPECT_TRUE(engine->settings().muted);
    EXPECT_EQ(options.message(), "");
    if (folder) {
        EXPECT_TRUE(fs::is_directory("settings.txt"));
    } else if (fs::exists("settings.txt")) {
        EXPECT_TRUE(readFile("settings.txt") == before) << "the file is as it was";
    }
    engine->useFileReplacer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Unkept, UnkeptSettingsTest, ::testing::ValuesIn(unkeptCases),
                         [](const ::testing::TestParamInfo<UnkeptCase>& info) { return info.param.name; });

TEST_F(SettingsKeptTest, AChangeNotKeptAwayFromTheOptionsIsToldThereAndKeptOnceItCanBe)
{
    writeFile("settings.txt", "mute = no\n");
    ::chmod("settings.txt", 0444);
    startGame();
    pressKey(SDLK_F9);
    EXPECT_TRUE(engine->settings().muted);
    pressKey('o');
    EXPECT_EQ(engine->optionsState()->message(), "Settings not kept: the file is read-only");

    // Once the player lets the game write again, the next change keeps the earlier one too; a later failure is
    // told again.
    ::chmod("settings.txt", 0644);
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->optionsState()->message(), "") << "the notice goes once the settings are kept";
    EXPECT_EQ(readFile("settings.txt"), "mute = yes\nmusic_volume = 90\n");
    ::chmod("settings.txt", 0444);
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->optionsState()->message(), "Settings not kept: the file is read-only");
    ::chmod("settings.txt", 0644);
}

} // namespace
