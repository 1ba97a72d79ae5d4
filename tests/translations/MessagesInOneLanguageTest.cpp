// What the game says on stderr about a file it could not read or write is one line in the language it speaks:
// the reason, the name of the number that is wrong and what the system said are all translated, only the file's
// name and the quoted text from the file stay as they are.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/files/SystemError.h"
#include "game/replay/Replay.h"
#include "game/text/LanguageChoice.h"
#include "gameplay/SavedGame.h"

namespace fs = std::filesystem;

namespace {

const std::string header = "1 4 30 512 300 0.4 12.5 -3 ";

/// Saved games damaged in each way the reader names.
const std::vector<std::string> damagedSaves = {
    "",
    "garbage",
    "1 4",
    "1 4 30 512 300 0.4 12.5 -3 1 0 0",
    header + "0 0 0 7",
    header + "x 0 0",
    header + "1234567890123 0 0",
    "9 4 30 512 300 0.4 12.5 -3 0 0 0",
    "1 4 30 512 300 inf 12.5 -3 0 0 0",
    "1 4 30 512 300 zero 12.5 -3 0 0 0",
};

/// A kept game with one input of each kind, as the game writes it.
std::string goodReplay()
{
    Replay replay;
    replay.gameVersion = "0.1.0";
    replay.initials = "ABC";
    replay.date = "2026-12-18";
    replay.score = 300;
    replay.steps = 250;
    replay.ending = "gave up";
    const auto add = [&replay](std::uint32_t step, ReplayEvent::Kind kind, int index, const std::string& text) {
        ReplayEvent event;
        event.step = step;
        event.kind = kind;
        event.index = index;
        event.text = text;
        replay.events.push_back(event);
    };
    add(0, ReplayEvent::Kind::held, 0, "");
    add(12, ReplayEvent::Kind::key, 'm', "");
    add(41, ReplayEvent::Kind::load, 0, "0 5 0 470 340 0 0 0 0 0 0");
    add(100, ReplayEvent::Kind::check, 0, "");
    return replay.format();
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// Replays damaged in each way the reader names. The file's own words (score, initials...) may stay as they are.
const std::vector<std::string> damagedReplays = {
    "",
    goodReplay().substr(0, goodReplay().find("score")),
    goodReplay().substr(0, goodReplay().find("c 100")),
    replaced(goodReplay(), "end\n", ""),
    replaced(goodReplay(), "score 300", "score"),
    replaced(goodReplay(), "level 1", "level 5"),
    replaced(goodReplay(), "initials ABC", "initials abc"),
    replaced(goodReplay(), "date 2026-12-18", "date yesterday"),
    replaced(goodReplay(), "start new", "start later"),
    replaced(goodReplay(), "ending gave up", "ending " + std::string(20, 'x')),
    replaced(goodReplay(), "k 12 109", "k 12 112"),
    replaced(goodReplay(), "k 12 109", "k 42 109"),
    replaced(goodReplay(), "h 0 0", "z 0 0"),
    replaced(goodReplay(), "l 41 0 0", "l 41 0 x"),
    replaced(goodReplay(), "seed", std::string("se\0d", 4)),
};

/// Words only an English message holds: none of them may be left in a translated one.
const char* const englishWords[] = {"is", "the", "it", "cannot", "holds", "after", "before", "number", "file"};

/// Whether a text holds a word as a word of its own, not as part of another ("sait" holds no "it").
bool holdsWord(const std::string& text, const std::string& word)
{
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        if ((at == 0 || !isLetter(text[at - 1])) && (after == text.size() || !isLetter(text[after]))) {
            return true;
        }
    }
    return false;
}

void expectNoEnglish(const std::string& said, const std::string& englishSaid)
{
    EXPECT_NE(said, englishSaid);
    for (const char* word : englishWords) {
        EXPECT_FALSE(holdsWord(said, word)) << "\"" << word << "\" in: " << said;
    }
}

class MessagesInOneLanguageTest : public ::testing::TestWithParam<std::string>
{
protected:
    const fs::path folder = fs::temp_directory_path() / ("parvox-said-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override
    {
        LanguageChoice::apply("en", locale());
        fs::remove_all(folder);
    }
    static std::string locale() { return std::string(PARVOX_RUN_DIR) + "/locale"; }

    /// What a case says in English, then in the language under test.
    template <typename Saying>
    std::pair<std::string, std::string> inEnglishAndInLanguage(Saying say)
    {
        LanguageChoice::apply("en", locale());
        const std::string english = say();
        EXPECT_EQ(LanguageChoice::apply(GetParam(), locale()), GetParam());
        return {english, say()};
    }

    /// Each damaged text is refused by File's reader with a reason, translated whole.
    template <typename File>
    void expectEachRefusedInTheLanguage(const std::vector<std::string>& damaged)
    {
        for (const std::string& text : damaged) {
            SCOPED_TRACE(text.substr(0, 80));
            const auto [english, said] = inEnglishAndInLanguage([&] {
                File file;
                std::string why;
                EXPECT_FALSE(file.parse(text, why));
                return why;
            });
            ASSERT_FALSE(english.empty());
            expectNoEnglish(said, english);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, MessagesInOneLanguageTest, ::testing::Values("fr", "de", "es"));

TEST_P(MessagesInOneLanguageTest, EveryReasonADamagedSaveIsRefusedFor)
{
    expectEachRefusedInTheLanguage<SavedGame>(damagedSaves);
}

TEST_P(MessagesInOneLanguageTest, EveryReasonADamagedReplayIsRefusedFor)
{
    expectEachRefusedInTheLanguage<Replay>(damagedReplays);
}

TEST_P(MessagesInOneLanguageTest, FilesThatCannotBeReadOrWritten)
{
    const std::string inFolder = (folder / "SavedGame.txt").string();
    fs::create_directories(inFolder); // a folder where the file should be
    const std::string nowhere = (folder / "missing" / "HighScores.txt").string();
    const std::function<std::string()> cases[] = {
        [&] {
            std::string text;
            FileFailure failure;
            EXPECT_EQ(readGameFile(inFolder, 1024, text, failure), GameFileRead::refused);
            return failure.reason + " | " + failure.details;
        },
        [&] {
            FileFailure failure;
            EXPECT_FALSE(FileReplacer().replace(nowhere, "text", failure));
            return failure.reason + " | " + failure.details;
        },
    };
    for (const auto& say : cases) {
        const auto [english, said] = inEnglishAndInLanguage(say);
        SCOPED_TRACE(english);
        // The file's own name stays; everything around it is translated.
        EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
        std::string withoutNames = said;
        for (const std::string& name : {inFolder, nowhere, folder.string()}) {
            for (std::size_t at = withoutNames.find(name); at != std::string::npos; at = withoutNames.find(name)) {
                withoutNames.erase(at, name.size());
            }
        }
        expectNoEnglish(withoutNames, english);
    }
}

TEST_P(MessagesInOneLanguageTest, WhatTheSystemSaid)
{
    for (const int error : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG,
                            EIO, EMFILE, EBUSY, EXDEV}) {
        SCOPED_TRACE(error);
        const auto [english, said] = inEnglishAndInLanguage([&] { return systemError(error); });
        expectNoEnglish(said, english);
        // Distinct errors read differently, unknown ones by their number.
        if (error == EXDEV) {
            EXPECT_NE(said.find(std::to_string(EXDEV)), std::string::npos) << said;
        }
    }
}

} // namespace
