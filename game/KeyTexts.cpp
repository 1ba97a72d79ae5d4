/*
 * Rewrites the lines of help text that name keys so that they show the keys the player has bound.
 * Each known line is paired with a function that builds its replacement from the bindings, and
 * withKeysInForce looks up every line it is given in that table. Lines not found there pass
 * through unchanged, and the result has as many lines as the input, in the same order.
 */
#include "game/KeyTexts.h"

#include <functional>

#include "game/ActionBindings.h"

namespace {

struct KeyLine
{
    // Compared with the whole line, so the spacing between two paired actions counts too; a line
    // reworded elsewhere must be reworded here or it keeps its written keys.
    const char* asWritten;
    std::function<std::string(const ActionBindings&)> inForce;
};

/// "KEYS - what" for one action.
std::function<std::string(const ActionBindings&)> single(GameAction action, const char* what)
{
    // Only the pointer what is captured, not its text, so callers must pass strings that outlive
    // the table, as literals do.
    return [action, what](const ActionBindings& b) { return b.screenKeys(action) + " - " + what; };
}

/// Two actions on one line, as the instructions pair them.
std::function<std::string(const ActionBindings&)> pair(GameAction first, const char* firstWhat, GameAction second,
                                                       const char* secondWhat)
{
    return [=](const ActionBindings& b) {
        return b.screenKeys(first) + " - " + firstWhat + "     " + b.screenKeys(second) + " - " + secondWhat;
    };
}

const KeyLine keyLines[] = {
    {"ENTER - start a new game", single(GameAction::enter, "start a new game")},
    {"I - instructions     C - controls",
     pair(GameAction::instructions, "instructions", GameAction::controls, "controls")},
    {"H - high scores     L - load saved game",
     pair(GameAction::highScores, "high scores", GameAction::load, "load saved game")},
    {"ESC - quit", single(GameAction::exit, "quit")},
    {"LEFT and RIGHT ARROWS - turn the ship",
     [](const ActionBindings& b) {
         return b.screenKeys(GameAction::turnLeft) + " and " + b.screenKeys(GameAction::turnRight) +
                " - turn the ship";
     }},
    {"UP ARROW - thrust", single(GameAction::thrust, "thrust")},
    {"SPACE - fire a missile", single(GameAction::fire, "fire a missile")},
    {"M - lay a mine", single(GameAction::layMine, "lay a mine")},
    {"P - pause and resume", single(GameAction::pause, "pause and resume")},
    {"S - save the game     L - load it again",
     pair(GameAction::save, "save the game", GameAction::load, "load it again")},
    {"Q - give up the game", single(GameAction::giveUp, "give up the game")},
    {"N - skip to the next level", single(GameAction::nextLevel, "skip to the next level")},
    {"Press ENTER to return to the menu",
     [](const ActionBindings& b) { return "Press " + b.screenKeys(GameAction::enter) + " to return to the menu"; }},
};

} // namespace

std::vector<std::string> withKeysInForce(const std::vector<std::string>& lines, const ActionBindings& bindings)
{
    // With the standard bindings the lines are returned as written, so their own wording, such as
    // "LEFT and RIGHT ARROWS", is kept.
    if (bindings == ActionBindings()) {
        return lines;
    }
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string text = line;
        for (const KeyLine& keyLine : keyLines) {
            if (line == keyLine.asWritten) {
                // "ESC - quit", for example, becomes whatever screenKeys gives for the exit
                // action, followed by " - quit".
                text = keyLine.inForce(bindings);
            }
        }
        shown.push_back(text);
    }
    return shown;
}
