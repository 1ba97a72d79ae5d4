// The settings file: every setting kept and read back, and damaged files that give the defaults for their bad lines
// and stay as the player left them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/files/FileReplacer.h"
#include "game/settings/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/parvox-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / "settings.txt").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& text) const
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string contents() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder;
    std::string path;
    FileReplacer replacer;
};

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
    ASSERT_NE(settings, GameSettings());
    SettingsFile file(path);
    ASSERT_TRUE(file.write(settings, replacer));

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
    GameSettings settings = file.read();
    EXPECT_EQ(settings.effectsVolume, 40);
    EXPECT_EQ(contents(), text) << "reading changes nothing";
    settings.muted = true;
    ASSERT_TRUE(file.write(settings, replacer));

    const std::string now = contents();
    EXPECT_EQ(now.rfind("# my settings\n", 0), 0u) << now;
    EXPECT_NE(now.find("# not used: music_volume = 55"), std::string::npos) << now;
    EXPECT_NE(now.find("# not used: volume = 3"), std::string::npos) << now;
    EXPECT_NE(now.find("music_volume = 100\n"), std::string::npos) << now;
    EXPECT_NE(now.find("mute = yes\n"), std::string::npos) << now;
    SettingsFile again(path);
    EXPECT_EQ(again.read(), settings);
    EXPECT_TRUE(again.problems().empty()) << "the kept lines are comments now";
}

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

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::function<void(const std::string&)> text(const std::string& content)
{
    return [content](const std::string& path) { writeText(path, content); };
}

void nothing(GameSettings&) {}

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
         s.muted = true;
         s.bindings.bindKey(GameAction::fire, 0, 'f');
     },
     2},
    {"CarriageReturns", text("music_volume = 40\r\nreduce_flashing = yes\r\nkey_pause = X\r\n"),
     [](GameSettings& s) {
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
    const bool directory = fs::is_directory(path);
    const std::string before = directory ? std::string() : contents();

    SettingsFile file(path);
    GameSettings expected;
    damaged.expected(expected);
    EXPECT_EQ(file.read(), expected);
    EXPECT_EQ(file.problems().size(), damaged.problems);
    for (const std::string& problem : file.problems()) {
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line each";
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
    EXPECT_FALSE(file.write(settings, replacer));
    EXPECT_EQ(contents(), std::string(SettingsFile::largestFile + 1, 'x'));
}

TEST_F(SettingsFileTest, ADirectoryInItsPlaceIsReportedAndLeftAlone)
{
    fs::create_directory(path);
    SettingsFile file(path);
    GameSettings settings = file.read();
    settings.musicVolume = 10;
    EXPECT_FALSE(file.write(settings, replacer));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

} // namespace
