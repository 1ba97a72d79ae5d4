// The settings file: every setting kept and read back, and damaged files that give the defaults for their bad lines
// and stay as the player left them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/files/FileReplacer.h"
#include "game/settings/SettingsFile.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own and a path in it where no file exists until the
// test makes one. The replacer is what SettingsFile::write needs to put its new contents in place.
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeTemporaryFolder("parvox-settings-");
        // With an empty folder name, path would become a plain relative settings.txt in the
        // working directory, so the test must stop here.
        ASSERT_FALSE(folder.empty());
        path = (folder / "settings.txt").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& text) const
    {
        // Binary mode rules out any translation of line ends, which matters because the cases
        // compare carriage returns and byte order marks byte for byte. The stream closes when the
        // function returns, so the text is on disk before the caller reads it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // A file that cannot be opened gives an empty string here, the same as an empty file. Tests
    // that must tell the two apart ask fs::exists.
    std::string contents() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder;
    std::string path;
    FileReplacer replacer;
};

// Builds settings that differ from the defaults in volumes, switches, keys and buttons; the
// language is left alone. The order of the bindKey calls is part of the result, because binding a
// key that another action holds swaps the two. The second argument is the slot, 0 or 1, and the
// file lists a binding's slots in that order.
GameSettings everySettingChanged()
{
    GameSettings settings;
    settings.musicVolume = 30;
    settings.effectsVolume = 0;
    settings.muted = true;
    settings.reduceFlashing = true;
    settings.fullscreen = true;
    settings.vsync = false;
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::fire, 0, 'f'));
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::fire, 1, SDLK_RCTRL));
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::turnLeft, 0, 'a'));
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::layMine, 0, ' ')); // a key another action had given up
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::pause, 0, 'm'));   // and a swap
    EXPECT_TRUE(settings.bindings.bindKey(GameAction::mute, 0, SDLK_F8));
    EXPECT_TRUE(settings.bindings.bindButton(GameAction::save, 0, SDL_CONTROLLER_BUTTON_X));
    EXPECT_TRUE(settings.bindings.bindButton(GameAction::fire, 1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_TRUE(settings.bindings.bindButton(GameAction::pause, 0, SDL_CONTROLLER_BUTTON_B));
    return settings;
}

TEST_F(SettingsFileTest, EverySettingIsWrittenAndReadBack)
{
    const GameSettings settings = everySettingChanged();
    // If these settings equalled the defaults, a write that kept nothing would pass the comparison
    // below.
    ASSERT_NE(settings, GameSettings());
    SettingsFile file(path);
    FileFailure failure;
    ASSERT_TRUE(file.write(settings, replacer, failure)) << failure.details;

    // A second object is used so that the settings must come from the disk and not from anything
    // the first one remembers.
    SettingsFile again(path);
    EXPECT_EQ(again.read(), settings) << contents();
    EXPECT_TRUE(again.problems().empty()) << again.problems().front();
    EXPECT_NE(contents().find("key_fire = F, Right Ctrl"), std::string::npos) << contents();
    EXPECT_NE(contents().find("music_volume = 30"), std::string::npos);
}

TEST_F(SettingsFileTest, AMissingFileMeansTheDefaultsAndNoMessage)
{
    SettingsFile file(path);
    EXPECT_EQ(file.read(), GameSettings());
    EXPECT_TRUE(file.problems().empty());
    EXPECT_FALSE(fs::exists(path)) << "reading makes no file";
}

TEST_F(SettingsFileTest, AChangeKeepsThePlayersCommentsAndTheLinesTheGameCouldNotUse)
{
    const std::string text = "# my settings\nmusic_volume = 55\nvolume = 3\neffects_volume = 40\n";
    write(text);
    SettingsFile file(path);
    // Two lines are refused here: 55 is not a step of ten, and volume is not a setting. The music
    // volume therefore stays at its default, and writing the settings back must not replace the 55
    // with that default.
    GameSettings settings = file.read();
    EXPECT_EQ(settings.effectsVolume, 40);
    EXPECT_EQ(contents(), text) << "reading changes nothing";
    settings.muted = true;
    FileFailure failure;
    ASSERT_TRUE(file.write(settings, replacer, failure)) << failure.details;

    EXPECT_EQ(contents(), text + "mute = yes\n") << "every line as it was, the new one at the end";
    SettingsFile again(path);
    EXPECT_EQ(again.read(), settings);
    EXPECT_EQ(again.problems().size(), 2u) << "the lines the game could not use are still reported";
}

/// A file as the player left it, a change made on the Options screen, and the file's bytes after it.
struct ChangeCase
{
    // Used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string before;
    std::function<void(GameSettings&)> read; ///< what the file reads as, from the defaults
    // Applied to the settings that read() returned, as a player's change would be.
    std::function<void(GameSettings&)> change;
    std::string after;
    std::size_t problems = 0;      ///< lines the game cannot use before the change
    std::size_t problemsAfter = 0; ///< and after it
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Stands for "still the defaults" in the tables, for files whose lines change nothing or cannot be
// used.
void nothing(GameSettings&) {}

void mute(GameSettings& s)
{
    s.muted = true;
}

const ChangeCase changeCases[] = {
    {"ACommentAfterTheValue", "mute = no # never mute\n", nothing, mute, "mute = yes # never mute\n"},
    {"ACommentAfterTheKeys", "key_fire = Space, F # F for fire\n",
     [](GameSettings& s) { s.bindings.bindKey(GameAction::fire, 1, 'f'); },
     [](GameSettings& s) { s.bindings.bindKey(GameAction::fire, 1, 'g'); }, "key_fire = Space, G # F for fire\n"},
    {"SpacingBlankLinesAndOrder", "\n  # top\n\tmusic_volume=40   \n\neffects_volume   =  20 # quiet\n",
     [](GameSettings& s) {
         s.musicVolume = 40;
         s.effectsVolume = 20;
     },
     [](GameSettings& s) { s.effectsVolume = 30; },
     "\n  # top\n\tmusic_volume=40   \n\neffects_volume   =  30 # quiet\n"},
    {"CarriageReturnLineEnds", "music_volume = 40\r\n# mine\r\nvsync = yes\r\n",
     [](GameSettings& s) { s.musicVolume = 40; },
     [](GameSettings& s) {
         // vsync has a line and is changed in place, while mute has none and is added at the end.
         // The added line takes the carriage return that the file's other lines use.
         s.vsync = false;
         s.muted = true;
     },
     "music_volume = 40\r\n# mine\r\nvsync = no\r\nmute = yes\r\n"},
    {"AByteOrderMark", "\xEF\xBB\xBFmusic_volume = 40\n", [](GameSettings& s) { s.musicVolume = 40; },
     [](GameSettings& s) { s.musicVolume = 50; }, "\xEF\xBB\xBFmusic_volume = 50\n"},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", nothing, mute, "\xEF\xBB\xBFmute = yes\n"},
    {"NoLineEndAtTheEnd", "mute = no", nothing, [](GameSettings& s) { s.fullscreen = true; },
     "mute = no\nfullscreen = yes\n"},
    {"AnEmptyFile", "", nothing, mute, "mute = yes\n"},
    {"AnEmptyValue", "mute =\n", nothing, mute, "mute = yes\n", 1, 0},
    {"AnEmptyValueBeforeAComment", "mute =   # later\n", nothing, mute, "mute =   yes # later\n", 1, 0},
    {"LinesTheGameCouldNotUseStayAsTheyAre", "volume = 3\nmusic_volume = 55\nkey_fire = Nothing\n", nothing, mute,
     "volume = 3\nmusic_volume = 55\nkey_fire = Nothing\nmute = yes\n", 3, 3},
    {"ABadValueTheChangeMends", "music_volume = loud # was\n", nothing, [](GameSettings& s) { s.musicVolume = 70; },
     "music_volume = 70 # was\n", 1, 0},
    {"TheLineThatCountsOfTwo", "mute = yes\nmute = no\n", mute, [](GameSettings& s) { s.muted = false; },
     "mute = no\nmute = no\n", 1, 1},
    {"ASwapRewritesBothLines", "key_fire = Space\n# mines\nkey_lay_mine = M\n", nothing,
     [](GameSettings& s) { s.bindings.bindKey(GameAction::fire, 0, 'm'); },
     "key_fire = M\n# mines\nkey_lay_mine = Space\n"},
    {"ALanguageByItsNameStaysSo", "language = Deutsch\n", [](GameSettings& s) { s.language = "de"; }, mute,
     "language = Deutsch\nmute = yes\n"},
    {"ALanguageChanged", "language = FR # mine\n", [](GameSettings& s) { s.language = "fr"; },
     [](GameSettings& s) { s.language = "es"; }, "language = es # mine\n"},
};

class SettingsChangeTest : public SettingsFileTest, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(SettingsChangeTest, OnlyTheValueOfAChangedLineIsRewritten)
{
    const ChangeCase& c = GetParam();
    write(c.before);
    SettingsFile file(path);
    // The expected settings start from the defaults and get only what the case says the file
    // changes, so a line wrongly accepted shows up as a difference too.
    GameSettings expected;
    c.read(expected);
    GameSettings settings = file.read();
    // Fatal, because a wrong reading would make the change and the bytes after it meaningless.
    ASSERT_EQ(settings, expected);
    EXPECT_EQ(file.problems().size(), c.problems);
    c.change(settings);
    FileFailure failure;
    ASSERT_TRUE(file.write(settings, replacer, failure)) << failure.details;
    EXPECT_EQ(contents(), c.after);
    SettingsFile again(path);
    EXPECT_EQ(again.read(true), settings) << "the next start reads the change";
    EXPECT_EQ(again.problems().size(), c.problemsAfter);
}

INSTANTIATE_TEST_SUITE_P(Changes, SettingsChangeTest, ::testing::ValuesIn(changeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A damaged file and what reading it must give. The file is made by a function and not held as
// text, so that a case can also put a directory at the path.
struct DamagedFile
{
    const char* name;
    std::function<void(const std::string& path)> make;
    std::function<void(GameSettings&)> expected; ///< what the good lines change from the defaults
    std::size_t problems;
};

void PrintTo(const DamagedFile& c, std::ostream* os)
{
    *os << c.name;
}

// A free function, because the table below is built outside the fixture and learns the path only
// when the test runs.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Captures the content by value: the returned function runs long after the string passed in here
// is gone.
std::function<void(const std::string&)> text(const std::string& content)
{
    return [content](const std::string& path) { writeText(path, content); };
}

// Bindings are judged over the whole file, not line by line. key_fire = M alone is refused because
// the mine keeps M, but with key_lay_mine = Space on the next line both are accepted. When two
// lines want one free key, as with X, the first gets it and the second is the problem. BinaryJunk
// passes its length, 20, because a string built from the literal alone would end at the first zero
// byte.
const DamagedFile damagedFiles[] = {
    {"BadVolumes", text("music_volume = 75\neffects_volume = 30\nmusic_volume = loud\n"),
     [](GameSettings& s) { s.effectsVolume = 30; }, 2},
    {"VolumeOutOfRange", text("music_volume = 120\neffects_volume = -10\nreduce_flashing = yes\n"),
     [](GameSettings& s) { s.reduceFlashing = true; }, 2},
    {"BadSwitch", text("mute = maybe\nfullscreen = yes\nvsync = sometimes\n"),
     [](GameSettings& s) { s.fullscreen = true; }, 2},
    {"UnknownNames", text("volume = 50\nkey_jump = J\nbutton_quit = a\nmute = yes\n"),
     [](GameSettings& s) { s.muted = true; }, 3},
    {"Duplicates", text("mute = yes\nmute = no\nkey_fire = F\nkey_fire = G\n"),
     [](GameSettings& s) {
         // The first line for each name wins, so mute stays yes and fire gets F. The two later
         // lines are the two problems.
         s.muted = true;
         s.bindings.bindKey(GameAction::fire, 0, 'f');
     },
     2},
    {"CarriageReturns", text("music_volume = 40\r\nreduce_flashing = yes\r\nkey_pause = X\r\n"),
     [](GameSettings& s) {
         // The carriage return before each line feed must not become part of the value, or yes and
         // X would not be recognised and there would be problems to report.
         s.musicVolume = 40;
         s.reduceFlashing = true;
         s.bindings.bindKey(GameAction::pause, 0, 'x');
     },
     0},
    {"NoEqualsSign", text("fullscreen\nmusic_volume 30\nfullscreen = yes\n"),
     [](GameSettings& s) { s.fullscreen = true; }, 2},
    {"BadKeys", text("key_fire = NoSuchKey\nkey_thrust = Up, W, E\nkey_pause = F5\nkey_quit = F11\n"),
     [](GameSettings& s) { s.bindings.bindKey(GameAction::pause, 0, SDLK_F5); }, 3},
    {"AKeyAnotherActionKeeps", text("key_fire = M\n"), nothing, 1},
    {"ASwapAcrossTwoLines", text("key_fire = M\nkey_lay_mine = Space\n"),
     [](GameSettings& s) { s.bindings.bindKey(GameAction::fire, 0, 'm'); }, 0},
    {"TwoLinesWantingOneKey", text("key_fire = X\nkey_save = X\n"),
     [](GameSettings& s) { s.bindings.bindKey(GameAction::fire, 0, 'x'); }, 1},
    {"BadButtons", text("button_fire = x\nbutton_pause = dpup\nbutton_instructions = y\n"),
     [](GameSettings& s) { s.bindings.bindButton(GameAction::fire, 0, SDL_CONTROLLER_BUTTON_X); }, 2},
    {"BinaryJunk", text(std::string("\x01\x02=\xff\n\0\0\0\nmute = yes\n", 20)),
     [](GameSettings& s) { s.muted = true; }, 2},
    {"HugeFile", text(std::string(SettingsFile::largestFile + 1, 'x')), nothing, 1},
    {"HugeLine", text("music_volume = 20\nkey_fire = " + std::string(20000, 'F') + "\n"),
     [](GameSettings& s) { s.musicVolume = 20; }, 1},
    {"DirectoryInItsPlace", [](const std::string& path) { fs::create_directory(path); }, nothing, 1},
};

class DamagedSettingsFileTest : public SettingsFileTest, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P(DamagedSettingsFileTest, BadLinesKeepTheirDefaultsAndTheFileStaysAsItWas)
{
    const DamagedFile& damaged = GetParam();
    damaged.make(path);
    // A directory has no text to compare, so for that case the test checks only that it is still a
    // directory.
    const bool directory = fs::is_directory(path);
    const std::string before = directory ? std::string() : contents();

    SettingsFile file(path);
    GameSettings expected;
    damaged.expected(expected);
    EXPECT_EQ(file.read(), expected);
    EXPECT_EQ(file.problems().size(), damaged.problems);
    for (const std::string& problem : file.problems()) {
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line each";
        // The HugeLine case has a value of 20000 letters, so a message that quoted its line in
        // full would break this limit.
        EXPECT_LT(problem.size(), 200u) << problem;
    }
    if (directory) {
        EXPECT_TRUE(fs::is_directory(path));
    } else {
        EXPECT_EQ(contents(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedSettingsFileTest, ::testing::ValuesIn(damagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST_F(SettingsFileTest, AFileTheGameCouldNotReadWholeIsNeverWrittenOver)
{
    writeText(path, std::string(SettingsFile::largestFile + 1, 'x'));
    SettingsFile file(path);
    GameSettings settings = file.read();
    settings.muted = true;
    FileFailure failure;
    // Only part of such a file could be taken into account, so writing is refused and the player's
    // bytes stay. The reason comes back through failure.
    EXPECT_FALSE(file.write(settings, replacer, failure));
    EXPECT_EQ(failure.reason, "file too large");
    EXPECT_EQ(contents(), std::string(SettingsFile::largestFile + 1, 'x'));
}

TEST_F(SettingsFileTest, ADirectoryInItsPlaceIsReportedAndLeftAlone)
{
    fs::create_directory(path);
    SettingsFile file(path);
    GameSettings settings = file.read();
    settings.musicVolume = 10;
    FileFailure failure;
    EXPECT_FALSE(file.write(settings, replacer, failure));
    EXPECT_EQ(failure.reason, "it is a folder");
    EXPECT_TRUE(fs::is_directory(path));
    // The folder must hold one entry, the directory made above. A second entry would be a file
    // left over from the refused write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

/// A file of exactly the largest size the game reads, ending in line.
std::string fullFile(const std::string& line)
{
    // The 3 bytes taken off are the "# " in front and the line feed after the filler. For "mute =
    // no\n", 10 bytes long, the filler is largestFile - 13. The line must be no longer than
    // largestFile - 3, or the unsigned subtraction wraps round.
    std::string text = "# " + std::string(SettingsFile::largestFile - line.size() - 3, 'x') + "\n" + line;
    EXPECT_EQ(text.size(), SettingsFile::largestFile);
    return text;
}

TEST_F(SettingsFileTest, TheSizeCapHoldsForReadingAndWriting)
{
    const std::string full = fullFile("mute = no\n");
    write(full);
    SettingsFile file(path);
    GameSettings settings = file.read();
    EXPECT_TRUE(file.problems().empty()) << "a file of the largest size is read";
    // Turning no into yes adds one byte to a file that is already at the limit.
    settings.muted = true;
    FileFailure failure;
    EXPECT_FALSE(file.write(settings, replacer, failure)) << "one byte more would not be read at the next start";
    EXPECT_EQ(failure.reason, "the settings file is full");
    EXPECT_EQ(contents(), full);
    // The settings now match what was read, so write has nothing to do and reports success even
    // though the file is full.
    settings.muted = false;
    EXPECT_TRUE(file.write(settings, replacer, failure)) << "nothing changed, nothing to keep";
    EXPECT_EQ(contents(), full);

    const std::string fullMuted = fullFile("mute = yes\n");
    write(fullMuted);
    // The same object reads again after the file was replaced under it, and later changes are
    // measured from this reading.
    settings = file.read();
    settings.muted = false;
    ASSERT_TRUE(file.write(settings, replacer, failure)) << "a change that shrinks the file";
    // Cuts the last four bytes, "yes" and the line feed, and puts "no" and a line feed there,
    // which leaves the file one byte under the limit.
    EXPECT_EQ(contents(), fullFile("mute = yes\n").substr(0, SettingsFile::largestFile - 4) + "no\n");
    EXPECT_EQ(SettingsFile(path).read(), settings);
}

// Two objects share one path, as two running games would. Each write takes the file as it is at
// that moment and puts in only the values its own settings changed since it last read or wrote
// them.
TEST_F(SettingsFileTest, AChangeGoesIntoWhatTheFileHoldsNow)
{
    write("music_volume = 50\n");
    SettingsFile first(path);
    SettingsFile second(path);
    GameSettings firstSettings = first.read();
    GameSettings secondSettings = second.read();
    firstSettings.musicVolume = 80;
    FileFailure failure;
    ASSERT_TRUE(first.write(firstSettings, replacer, failure));
    // A hand edit while both run.
    write(contents() + "# F for fire\nkey_fire = F\n");
    // This copy of the settings still has the music volume at 50 while the file says 80. Since it
    // did not change that value, the 80 must survive its write.
    secondSettings.muted = true;
    ASSERT_TRUE(second.write(secondSettings, replacer, failure));
    firstSettings.effectsVolume = 20;
    // The hand-made key line and the other object's mute line must both still be there, with
    // effects_volume added after them.
    ASSERT_TRUE(first.write(firstSettings, replacer, failure));
    EXPECT_EQ(contents(), "music_volume = 80\n# F for fire\nkey_fire = F\nmute = yes\neffects_volume = 20\n");
}

TEST_F(SettingsFileTest, AChangeNotKeptIsKeptWithTheNextOne)
{
    write("mute = no\n");
    ::chmod(path.c_str(), 0444);
    SettingsFile file(path);
    GameSettings settings = file.read();
    settings.muted = true;
    FileFailure failure;
    // A refused write must not count as done: the object has to go on treating mute as changed.
    EXPECT_FALSE(file.write(settings, replacer, failure));
    EXPECT_EQ(failure.reason, "the file is read-only");
    ::chmod(path.c_str(), 0644);
    // Only vsync changes here, yet the next write must carry both values: mute in its own line and
    // vsync added at the end.
    settings.vsync = false;
    ASSERT_TRUE(file.write(settings, replacer, failure)) << failure.details;
    EXPECT_EQ(contents(), "mute = yes\nvsync = no\n");
}

/// A file and the messages its reading prints, in order, after the file's name.
struct MessageCase
{
    const char* name;
    std::string text;
    // Given without the path in front, because the temporary folder is not known when the table is
    // built. The test adds it.
    std::vector<std::string> messages;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Writes one line per action in enum order, so the action with number i stands on line i + 1. The
// helper below counts on this to work out its line numbers.
std::string everyActionOnSpace()
{
    std::string text;
    for (int i = 0; i < gameActionCount; ++i) {
        text += std::string("key_") + ActionBindings::settingName(static_cast<GameAction>(i)) + " = Space\n";
    }
    return text;
}

// Fire has Space by default and keeps it, so its own line is no problem and each other action's
// line is refused with its default left in place. Fire is skipped by name, not by position, so the
// list does not depend on where it stands in the enum.
std::vector<std::string> spaceIsTheFiresOnEveryLineButItsOwn()
{
    std::vector<std::string> messages;
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        if (action != GameAction::fire) {
            messages.push_back(" line " + std::to_string(i + 1) +
                               ": Space is already bound to \"Fire a missile\" (\"key_" +
                               ActionBindings::settingName(action) + " = Space\"); the default stays");
        }
    }
    return messages;
}

const MessageCase messageCases[] = {
    {"GivenTwice",
     "mute = yes\nmute = no\n",
     {" line 2: mute is already set on line 1 (\"mute = no\"); this line is ignored"}},
    {"TheSameButtonTwice",
     "button_fire = a, a\nkey_thrust = W, w\n",
     {" line 1: button_fire names the same key or button twice (\"button_fire = a, a\"); the default stays",
      " line 2: key_thrust names the same key or button twice (\"key_thrust = W, w\"); the default stays"}},
    {"AKeyThatCannotBeBound",
     "key_quit = F11\n",
     {" line 1: bad value for key_quit (\"key_quit = F11\"); the default stays"}},
    {"UnknownAndShapeless",
     "volume = 3\nloud\n",
     {" line 1: unknown setting (\"volume = 3\"); it is ignored",
      " line 2: not a \"name = value\" line (\"loud\"); it is ignored"}},
    {"AKeyAnotherActionKeeps",
     "key_fire = M\n",
     {" line 1: M is already bound to \"Lay a mine\" (\"key_fire = M\"); the default stays"}},
    {"EveryActionOnSpace", everyActionOnSpace(), spaceIsTheFiresOnEveryLineButItsOwn()},
    {"LanguagesInAnyCaseOrByName",
     "language = FR\nlanguage = Deutsch\n",
     {" line 2: language is already set on line 1 (\"language = Deutsch\"); this line is ignored"}},
    {"AByteOrderMarkIsNoSetting", "\xEF\xBB\xBFmusic_volume = 40\n", {}},
};

class SettingsMessageTest : public SettingsFileTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(SettingsMessageTest, OneClearLineAProblemInTheFilesOrder)
{
    const MessageCase& c = GetParam();
    write(c.text);
    SettingsFile file(path);
    file.read(true);
    std::vector<std::string> expected;
    for (const std::string& message : c.messages) {
        expected.push_back(path + message);
    }
    // Comparing whole lists checks the number of messages and their order as well as their text.
    EXPECT_EQ(file.problems(), expected);
}

INSTANTIATE_TEST_SUITE_P(Messages, SettingsMessageTest, ::testing::ValuesIn(messageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST_F(SettingsFileTest, EveryActionOnSpaceLeavesSpaceToFireAndTheRestAtTheirDefaults)
{
    write(everyActionOnSpace());
    SettingsFile file(path);
    // Space is already fire's default and the other lines are refused, so the result must equal
    // untouched settings.
    EXPECT_EQ(file.read(true), GameSettings());
}

TEST_F(SettingsFileTest, LanguagesAreReadInAnyCaseAndByTheirOwnNames)
{
    for (const auto& [written, code] : std::vector<std::pair<std::string, std::string>>{
             {"FR", "fr"}, {"Deutsch", "de"}, {"español", "es"}, {"Español", "es"}, {"Desktop", ""}, {"en", "en"}}) {
        SCOPED_TRACE(written);
        // Each round replaces the file's whole contents, so the language line of the round before
        // cannot count as a duplicate.
        write("language = " + written + "\n");
        SettingsFile file(path);
        // What is kept is the short code, whichever way the language was written. Desktop gives an
        // empty string, the same value as a file with no language line.
        EXPECT_EQ(file.read(true).language, code);
    }
}

} // namespace
