#pragma once

#include <cstddef>
#include <string>

struct FileFailure;

// Reading the files the player can touch (the saved game, the high scores) whole, whatever stands in their place:
// only a regular file (or a link to one) is read, without ever waiting on a pipe or a device, and never more than
// a set number of bytes.

enum class GameFileRead
{
    read,    ///< the text holds the whole file
    missing, ///< no file of that name
    refused, ///< something is there but it cannot or should not be read; the failure says why
};

/// Reads fileName whole into text when it is a regular file of at most maxBytes bytes.
GameFileRead readGameFile(const std::string& fileName, std::size_t maxBytes, std::string& text, FileFailure& failure);

/// A piece of a file for a message: at most a few dozen characters, each control character shown as "?".
std::string quoteForMessage(const std::string& text);

/// Whether text holds a control character (a NUL byte, a bell, a delete...), which no number or name may hold.
bool holdsControlCharacter(const std::string& text);
