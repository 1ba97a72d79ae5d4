// The options screen reached from the menu and from the pause screen, and the settings it changes and keeps.
#include <filesystem>
#include <string>

#include <SDL.h>

#include "game/screens/OptionsState.h"
#include "game/settings/SettingsFile.h"
#include "support/GameTestSupport.h"
#include "support/ScreenNames.h"
#include "support/SdlEvents.h"

namespace {

// Steps shared by the tests that need a running game. The helpers ask the engine for its state at
// the time of the call and keep no pointers, so they still work after engine.reset() and another
// startGame().
class OptionsStateTest : public GameTest
{
protected:
    EngineState* current() const { return engine->currentState(); }
    OptionsState& options() const { return *engine->optionsState(); }
    // Walks down the list only. A line above the chosen one leaves the choice where it is, so a
    // test that visits several lines must take them from top to bottom.
    void chooseLine(int line)
    {
        while (options().chosen() < line) {
            pressKey(SDLK_DOWN);
        }
    }
    // The key lines follow one another in the order of GameAction, so the action with value 3 is
    // expected three lines below firstActionLine. Reordering the enum or the list separately
    // breaks this sum.
    static int actionLine(GameAction action) { return OptionsState::firstActionLine + static_cast<int>(action); }
    void click(int x, int y)
    {
        engine->handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        engine->handleEvent(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    }
    // Jumps straight into level 0. The slots are emptied before goToRunning so that nothing from
    // the earlier screen is left among the level's objects. The iteration at tick 2000 means that
    // later ticks in a test must be above 2000.
    void playLevel()
    {
        pressKey('c'); // leave the menu through a silent screen
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        engine->goToRunning(0);
        iterateAt(2000);
    }
};

TEST_F(OptionsStateTest, OOnTheMenuShowsTheOptionsAndEscOrBackspaceReturns)
{
    startGame();
    // The second round opens the options from the menu that the first round returned to, so it
    // also shows that the screen can be entered again.
    for (const int back : {keyEscape, keyBackspace}) {
        SCOPED_TRACE(back);
        pressKey('o');
        ASSERT_EQ(current(), static_cast<EngineState*>(engine->optionsState())) << screenName(*engine, current());
        EXPECT_FALSE(options().cameFromPause());
        EXPECT_EQ(engine->getObjectCount(), 0) << "the menu's glowing keys are gone";
        iterateAt(1100);
        // The options are drawn in the game's style: the banner, white lines and the chosen one in yellow.
        const int firstRow = OptionsState::lineY(0);
        EXPECT_GT(countColour(true, 0xFFF200, 0, firstRow, 1024, firstRow + 30), 20) << "the chosen first line";
        EXPECT_GT(countColour(true, 0xFFFFFF, 0, firstRow + 30, 1024, firstRow + 60), 20) << "the next line";
        // Grey headings above the columns tell the two keys and the two buttons apart.
        for (int column = 0; column < OptionsState::columnCount; ++column) {
            // The heading must lie in the 30 pixels above the first row and within its own
            // column's width, so a heading drawn over the wrong column fails here.
            const int left = OptionsState::columnX(column);
            EXPECT_GT(
                countColour(true, 0x909090, left, firstRow - 30, left + OptionsState::columnRoom(column), firstRow), 20)
                << "the heading of column " << column;
        }
        pressKey(back);
        EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
        EXPECT_EQ(engine->getExitCode(), -1) << "Esc leaves the options, not the game";
    }
}

TEST_F(OptionsStateTest, FromThePauseScreenPlayStaysPausedAndEscReturnsToThePause)
{
    startGame();
    playLevel();
    pressKey('p');
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    // Both values are taken while the game is already paused, so any later difference comes from
    // the options screen or from the way back.
    const int frozen = engine->gameClock();
    const int objects = engine->getObjectCount();
    pressKey('o');
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->optionsState()));
    EXPECT_TRUE(options().cameFromPause());
    for (int tick = 2010; tick < 7000; tick += 10) {
        iterateAt(tick);
    }
    EXPECT_EQ(engine->gameClock(), frozen);
    EXPECT_EQ(engine->getObjectCount(), objects) << "the level waits behind the options";
    EXPECT_EQ(countColour(true, 0xFFFFFF, 0, 180, 1024, 700) > 0, true);
    pressKey(keyEscape);
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    // The first iteration back on the pause screen is where the time spent in the options, about
    // 5000 ticks, would show up if it were added to the game clock.
    iterateAt(7010);
    EXPECT_EQ(engine->gameClock(), frozen);
    pressKey('p');
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->runningState()));
}

TEST_F(OptionsStateTest, ArrowsChangeTheVolumesAtOnceAndTheNextRunKeepsThem)
{
    startGame();
    pressKey('o');
    // The music starts at 100, so this press changes nothing. The two presses to the left then
    // take 10 each and end at 80, which also shows that the refused step was not stored up.
    pressKey(SDLK_RIGHT);
    EXPECT_EQ(engine->settings().musicVolume, 100) << "no further than full";
    pressKey(SDLK_LEFT);
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->settings().musicVolume, 80);
    EXPECT_LT(engine->soundMixer().volumeFor(SoundKind::music), engine->soundMixer().volumeFor(SoundKind::effect));
    chooseLine(OptionsState::effectsLine);
    pressKey(keyEnter); // Enter goes round: from 100% to 0%
    EXPECT_EQ(engine->settings().effectsVolume, 0);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::effect), 0);
    chooseLine(OptionsState::flashingLine);
    pressKey(keyEnter);
    EXPECT_TRUE(engine->settings().reduceFlashing);
    // The file is read while the game still runs: a change is written when it is made, not when
    // the game ends.
    EXPECT_NE(readFile("settings.txt").find("music_volume = 80\n"), std::string::npos) << readFile("settings.txt");

    // A copy, not a reference, because the engine that owns the settings is destroyed on the next
    // line.
    const GameSettings kept = engine->settings();
    engine.reset();
    startGame();
    EXPECT_EQ(engine->settings(), kept);
}

TEST_F(OptionsStateTest, AKeyIsBoundByPressingItAndEscGivesUp)
{
    startGame();
    pressKey('o');
    chooseLine(actionLine(GameAction::fire));
    pressKey(keyEnter);
    ASSERT_TRUE(options().isWaitingForKey());
    // While the screen waits for a key, Esc ends the wait alone: the options stay open and the
    // bindings are still the standard ones.
    pressKey(keyEscape);
    EXPECT_FALSE(options().isWaitingForKey());
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->optionsState()));
    EXPECT_EQ(engine->settings().bindings, ActionBindings());

    pressKey(keyEnter);
    pressKey(SDLK_F9); // the mute key binds like any other while the screen waits for one
    // F9 was the mute key and space the fire key. Giving F9 to fire hands space to mute, so
    // neither action is left without a key. That the game is not muted afterwards shows that the
    // press was used up by the binding.
    EXPECT_EQ(engine->settings().bindings.keys(GameAction::fire)[0], SDLK_F9);
    EXPECT_EQ(engine->settings().bindings.keys(GameAction::mute)[0], ' ') << "the swap";
    EXPECT_FALSE(engine->settings().muted);
    EXPECT_NE(readFile("settings.txt").find("key_fire = F9\n"), std::string::npos);

    chooseLine(OptionsState::resetLine);
    // Resetting must undo both halves of the swap, which is why the whole set of bindings is
    // compared and not the fire key alone.
    pressKey(keyEnter);
    EXPECT_EQ(engine->settings().bindings, ActionBindings());
}

TEST_F(OptionsStateTest, AClickChoosesALineAndASecondClickChangesIt)
{
    startGame();
    pressKey('o');
    // lineY takes a row on the screen, not a line of the list, so the first line shown is
    // subtracted. The 10 added below puts the click inside the row and not on its edge.
    const int row = OptionsState::muteLine - options().firstShown();
    const int y = OptionsState::lineY(row) + 10;
    click(100, y);
    EXPECT_EQ(options().chosen(), static_cast<int>(OptionsState::muteLine));
    EXPECT_FALSE(engine->settings().muted);
    click(100, y);
    EXPECT_TRUE(engine->settings().muted);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::music), 0);
    // The wheel walks the list, and the list scrolls to keep the chosen line shown.
    for (int i = 0; i < OptionsState::lineCount; ++i) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        // In SDL a negative y turns the wheel towards the user, which moves the choice one line
        // down. With lineCount turns from the mute line, a list that went round would come back to
        // the mute line; ending on backLine shows that it stops there.
        wheel.wheel.y = -1;
        engine->handleEvent(wheel);
    }
    EXPECT_EQ(options().chosen(), OptionsState::backLine);
    EXPECT_GT(options().firstShown(), 0);
    // One click is enough here because the wheel has already chosen this line, and a click on the
    // chosen line acts on it.
    click(100, OptionsState::lineY(OptionsState::backLine - options().firstShown()) + 10);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
}

// One screen on which to try the mute key, with the way to reach it from the menu.
struct MuteScreen
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // engine as their argument.
    void (*show)(ParvoxEngine&);
};

// GoogleTest finds this function by its parameter's type and uses it to name the case in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const MuteScreen& c, std::ostream* os)
{
    *os << c.name;
}

class MuteKeyTest : public OptionsStateTest, public ::testing::WithParamInterface<MuteScreen>
{
};

// Removes the menu's objects but does not change the state, so a call to one of the goTo methods
// has to follow.
void leaveMenu(ParvoxEngine& game)
{
    game.clearObjectSlots(true);
    game.emptyObjectSlots();
}

TEST_P(MuteKeyTest, TheMuteKeyWorksOnEveryScreenAndUnmutesToTheSameLevels)
{
    startGame();
    GetParam().show(*engine);
    EngineState* const screen = current();
    // The levels are noted before muting, to be compared after unmuting. The music must be above 0
    // at the start, or the fall to 0 would prove nothing.
    const int music = engine->soundMixer().volumeFor(SoundKind::music);
    const int effects = engine->soundMixer().volumeFor(SoundKind::effect);
    ASSERT_GT(music, 0);
    pressKey(SDLK_F9);
    EXPECT_TRUE(engine->settings().muted);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::music), 0);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::effect), 0);
    EXPECT_EQ(current(), screen) << "the mute key does nothing else";
    pressKey(SDLK_F9);
    EXPECT_FALSE(engine->settings().muted);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::music), music);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::effect), effects);
}

// The names become part of the test names, so they must differ from one another and hold only
// letters, digits and underscores. In the one-line lambdas the comma operator makes sure that
// leaveMenu finishes before the next screen opens.
INSTANTIATE_TEST_SUITE_P(
    Screens, MuteKeyTest,
    ::testing::Values(MuteScreen{"Menu", [](ParvoxEngine&) {}},
                      MuteScreen{"Instructions", [](ParvoxEngine& g) { leaveMenu(g), g.goToInstructions(); }},
                      MuteScreen{"Controls", [](ParvoxEngine& g) { leaveMenu(g), g.goToControls(); }},
                      MuteScreen{"HighScores",
                                 [](ParvoxEngine& g) {
                                     leaveMenu(g);
                                     // Set before the screen opens, because the table screen
                                     // decides from the score whether to offer an entry.
                                     g.score = 500;
                                     g.goToHighScores();
                                 }},
                      MuteScreen{"Options", [](ParvoxEngine& g) { leaveMenu(g), g.goToOptions(); }},
                      MuteScreen{"Introduction", [](ParvoxEngine& g) { leaveMenu(g), g.goToLevelInstructions(0); }},
                      MuteScreen{"Play", [](ParvoxEngine& g) { leaveMenu(g), g.goToRunning(0); }},
                      MuteScreen{"Pause",
                                 [](ParvoxEngine& g) {
                                     // The pause is reached through play, since it needs a running
                                     // level to hold.
                                     leaveMenu(g);
                                     g.goToRunning(0);
                                     g.pauseGame();
                                 }},
                      MuteScreen{"Lose", [](ParvoxEngine& g) { leaveMenu(g), g.goToLoseGame(); }}),
    [](const ::testing::TestParamInfo<MuteScreen>& info) { return info.param.name; });

TEST_F(OptionsStateTest, AMovedMuteKeyMutesAndTheOldOneNoLonger)
{
    // F9 is the standard mute key. With F8 in the file it must do nothing, which shows that the
    // key is looked up in the bindings and not fixed in the code.
    writeFile("settings.txt", "key_mute = F8\n");
    startGame();
    pressKey(SDLK_F9);
    EXPECT_FALSE(engine->settings().muted);
    pressKey(SDLK_F8);
    EXPECT_TRUE(engine->settings().muted);
}

TEST_F(OptionsStateTest, WithoutASettingsFileTheGameIsAsItWasAndWritesNothing)
{
    startGame();
    EXPECT_EQ(engine->settings(), GameSettings());
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::music), SoundMixer::cueVolume);
    EXPECT_EQ(engine->soundMixer().volumeFor(SoundKind::effect), SoundMixer::cueVolume);
    EXPECT_FALSE(engine->isFullscreen());
    // A visit to another screen and back gives the game a chance to write the file, which it must
    // not take while the settings are unchanged.
    pressKey('c');
    pressKey(keyEnter);
    EXPECT_FALSE(std::filesystem::exists("settings.txt"));
}

TEST_F(OptionsStateTest, ADamagedFileIsLeftAsItWasUntilThePlayerChangesASetting)
{
    // Two lines are refused, the volume of 75 and the unknown key name, and they make up the two
    // problems counted below. The comment and the mute line are good, so the game starts muted
    // while the music keeps its standard 100.
    const std::string damaged = "# mine\nmusic_volume = 75\nmute = yes\nkey_fire = Nothing\n";
    writeFile("settings.txt", damaged);
    startGame();
    EXPECT_TRUE(engine->settings().muted);
    EXPECT_EQ(engine->settings().musicVolume, 100);
    EXPECT_EQ(engine->settingsFile().problems().size(), 2u);
    pressKey('c');
    pressKey(keyEnter);
    EXPECT_EQ(readFile("settings.txt"), damaged);
    pressKey(SDLK_F9);
    // F9 unmutes, so "yes" becomes "no" in its place. The comment, the order of the lines and even
    // the two refused values stay as the player wrote them.
    EXPECT_EQ(readFile("settings.txt"), "# mine\nmusic_volume = 75\nmute = no\nkey_fire = Nothing\n")
        << "only the changed value is rewritten";
}

TEST_F(OptionsStateTest, TheSettingsOrTheCommandLineStartTheGameFullscreen)
{
    writeFile("settings.txt", "fullscreen = yes\n");
    startGame();
    EXPECT_TRUE(engine->isFullscreen());
    engine.reset();
    // The file still says fullscreen here, so this run shows that the command line wins over it.
    // The last run tries the opposite pair, so neither result can come from a fixed choice.
    LaunchOptions windowed;
    windowed.display = LaunchOptions::Display::windowed;
    startGame(windowed);
    EXPECT_FALSE(engine->isFullscreen());
    EXPECT_TRUE(engine->settings().fullscreen) << "the command line is for one run";
    engine.reset();
    writeFile("settings.txt", "fullscreen = no\n");
    LaunchOptions fullscreen;
    fullscreen.display = LaunchOptions::Display::fullscreen;
    startGame(fullscreen);
    EXPECT_TRUE(engine->isFullscreen());
}

// Whether pictures wait for the screen: the file's choice holds from the start, and the options line changes it
// at once and keeps it.
TEST_F(OptionsStateTest, TheVsyncLineDecidesWhetherPicturesWaitForTheScreen)
{
    writeFile("settings.txt", "vsync = no\n");
    startGame();
    EXPECT_FALSE(engine->waitsForScreen());

    pressKey('o');
    chooseLine(OptionsState::vsyncLine);
    // Enter turns the "no" from the file into "yes". The setting, the engine's behaviour and the
    // file are checked separately, as one could change without the others.
    pressKey(SDLK_RETURN);
    EXPECT_TRUE(engine->settings().vsync);
    EXPECT_TRUE(engine->waitsForScreen());
    EXPECT_NE(readFile("settings.txt").find("vsync = yes"), std::string::npos) << readFile("settings.txt");
    engine.reset();
    startGame();
    EXPECT_TRUE(engine->waitsForScreen()) << "the next run keeps it";
}

TEST_F(OptionsStateTest, TheLanguageLineStepsThroughTheLanguagesAndTheSettingsFileKeepsIt)
{
    startGame();
    pressKey('o');
    chooseLine(OptionsState::languageLine);
    EXPECT_EQ(options().lineText(OptionsState::languageLine), "Language as the desktop");
    // The two arrays run in parallel: the name shown on the line and the code kept in the file.
    // The list starts at "as the desktop", so the fifth step to the right comes round to it again.
    const char* const steps[] = {"English", "Français", "Deutsch", "Español", "as the desktop"};
    const char* const kept[] = {"en", "fr", "de", "es", "desktop"};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        pressKey(SDLK_RIGHT);
        EXPECT_EQ(options().lineText(OptionsState::languageLine), std::string("Language ") + steps[i]);
        EXPECT_NE(readFile("settings.txt").find(std::string("language = ") + kept[i]), std::string::npos)
            << readFile("settings.txt");
        // The game goes on in the language it started in, and says when the new one comes.
        EXPECT_EQ(options().message(), "The language changes from the next start");
    }
    // From "as the desktop", the first place, one step back goes round to the last language,
    // Spanish.
    pressKey(SDLK_LEFT);
    EXPECT_EQ(engine->settings().language, "es") << "left steps back, round the list";
    engine.reset();
    startGame();
    EXPECT_EQ(engine->settings().language, "es") << "the next run reads it";
}

TEST_F(OptionsStateTest, TheControlsScreenShowsTheKeysInForce)
{
    startGame();
    pressKey('c');
    // The fourth row of the list, 34 pixels a row from 220, which gives 322. The counts below
    // cover the key names on the left, up to x = 470.
    const int fireRow = 220 + 3 * 34;
    const int asToday = countColour(false, 0xFFF200, 0, fireRow, 470, fireRow + 30);
    EXPECT_GT(asToday, 20);
    // Back to the menu, since 'c' is pressed there to open the screen again and have the keys
    // drawn anew.
    pressKey(keyEnter);
    GameSettings changed = engine->settings();
    // Index 1 is the action's second key, so space stays as the first. The row then names two
    // keys, and the longer text has more yellow pixels than before.
    ASSERT_TRUE(changed.bindings.bindKey(GameAction::fire, 1, 'f'));
    engine->changeSettings(changed);
    pressKey('c');
    EXPECT_GT(countColour(false, 0xFFF200, 0, fireRow, 470, fireRow + 30), asToday) << "SPACE or F";
}

// A command line and what parsing it should give. For a refused line the display and the settings
// file are not compared, so their values in the table have no effect.
struct CommandLine
{
    const char* name;
    std::vector<const char*> arguments;
    bool accepted;
    LaunchOptions::Display display;
    const char* settingsFile;
};

void PrintTo(const CommandLine& c, std::ostream* os)
{
    *os << c.name;
}

// Built on GoogleTest's own base class and not on GameTest, because parsing needs no running game.
class LaunchOptionsTest : public ::testing::TestWithParam<CommandLine>
{
};

TEST_P(LaunchOptionsTest, ReadsTheOptionsOfOneRun)
{
    const CommandLine& line = GetParam();
    // By convention the first argument is the program's name, so the options under test start at
    // the second.
    std::vector<const char*> argv{"parvox"};
    argv.insert(argv.end(), line.arguments.begin(), line.arguments.end());
    LaunchOptions options;
    std::string error;
    EXPECT_EQ(options.parse(static_cast<int>(argv.size()), argv.data(), error), line.accepted);
    // The error text must be filled exactly when the line is refused: an accepted line leaves it
    // empty, and a refusal without a reason fails.
    EXPECT_EQ(error.empty(), line.accepted);
    if (line.accepted) {
        EXPECT_EQ(options.display, line.display);
        EXPECT_EQ(options.settingsFile, line.settingsFile);
    }
}

// With no display option the result is asSettings, which leaves the choice to the settings file.
// Of two that contradict each other the later one counts, and --settings as the last word is
// refused because no file name follows it.
INSTANTIATE_TEST_SUITE_P(
    Lines, LaunchOptionsTest,
    ::testing::Values(
        CommandLine{"Nothing", {}, true, LaunchOptions::Display::asSettings, "settings.txt"},
        CommandLine{"Fullscreen", {"--fullscreen"}, true, LaunchOptions::Display::fullscreen, "settings.txt"},
        CommandLine{"Windowed", {"--windowed"}, true, LaunchOptions::Display::windowed, "settings.txt"},
        CommandLine{
            "TheLastWins", {"--windowed", "--fullscreen"}, true, LaunchOptions::Display::fullscreen, "settings.txt"},
        CommandLine{
            "SettingsFile", {"--settings", "/tmp/s.txt"}, true, LaunchOptions::Display::asSettings, "/tmp/s.txt"},
        CommandLine{"SettingsWithoutFile", {"--settings"}, false, LaunchOptions::Display::asSettings, ""},
        CommandLine{"Unknown", {"--fast"}, false, LaunchOptions::Display::asSettings, ""}),
    [](const ::testing::TestParamInfo<CommandLine>& info) { return info.param.name; });

} // namespace
