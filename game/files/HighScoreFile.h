#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "game/files/HighScoreEntry.h"

class FileReplacer;
struct FileFailure;

// The high-score file: one "initials score" line an entry, at most five, best first. Several copies of the
// game may share it, so a new entry always goes into what the file holds at that moment.

constexpr std::size_t maxHighScores = 5;
// Five lines of initials and a score take well under a hundred bytes; a file far larger is not a score table.
constexpr std::size_t maxHighScoreFileBytes = 64 * 1024;
/// The row of an entry that did not make the table.
constexpr int noHighScoreRow = -1;

/// Reads up to five entries of the file; a missing file is an empty table, a file that is refused (a folder, a
/// pipe, a huge file) too, with a line on the standard error stream. A line whose score is not an unsigned number
/// of 32 bits, or that has no score, is skipped with a line on the standard error stream naming it; the good lines
/// after it are read on.
std::vector<HighScoreEntry> readHighScoreFile(const std::string& fileName);
/// Puts entry in front of the first lower score (after any equal one), keeping at most five entries. Returns the
/// row it took, from 0, or noHighScoreRow when it does not make the table.
int insertHighScore(std::vector<HighScoreEntry>& table, const HighScoreEntry& entry);
/// The file's text for a table.
std::string formatHighScores(const std::vector<HighScoreEntry>& table);
/// How adding a score to the file went, and how long to wait for another copy of the game to let go of it.
struct HighScoreAddition
{
    std::chrono::milliseconds lockPatience{3000};
    std::vector<HighScoreEntry> table; ///< the new table, written or not
    int row = noHighScoreRow;          ///< the row the entry took in it, or noHighScoreRow
};

/// Reads the file again, inserts entry into what it holds now and replaces the file, all while holding the
/// folder's lock against other copies doing the same (for at most addition.lockPatience). On false failure says
/// why the file was not written.
bool addToHighScoreFile(const std::string& fileName, const HighScoreEntry& entry, const FileReplacer& replacer,
                        HighScoreAddition& addition, FileFailure& failure);
