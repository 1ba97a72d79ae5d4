/*
 * Swaps instruction lines that name the default keys for lines built from the current bindings.
 * Each table row pairs a line's exact untranslated text with a function that builds its
 * replacement; withKeysInForce looks every line up in that table and calls the function on a
 * match. Translations and key names are fetched during that call, so the rows themselves hold
 * untranslated words and actions.
 */
#include "game/input/KeyTexts.h"

#include <functional>

#include "game/input/ActionBindings.h"
#include "game/text/Translation.h"

namespace {

struct KeyLine
{
    const char* asWritten;
    std::function<std::string(const ActionBindings&)> inForce;
};

/// "KEYS - what" for one action.
std::function<std::string(const ActionBindings&)> single(GameAction action, const char* what)
{
    // The pointer is kept past this call, so the text behind it must live as long as the table, as
    // a string literal does. With SPACE and F bound to fire, the row gives "SPACE or F - fire a
    // missile".
    return [action, what](const ActionBindings& b) {
        return fillIn(tr("{keys} - {what}"), {{"keys", b.screenKeys(action)}, {"what", tr(what)}});
    };
}

/// Two actions on one line, as the instructions pair them.
std::function<std::string(const ActionBindings&)> pair(GameAction first, const char* firstWhat, GameAction second,
                                                       const char* secondWhat)
{
    return [=](const ActionBindings& b) {
        return fillIn(tr("{keys} - {what}     {second keys} - {second what}"), {{"keys", b.screenKeys(first)},
                                                                                {"what", tr(firstWhat)},
                                                                                {"second keys", b.screenKeys(second)},
                                                                                {"second what", tr(secondWhat)}});
    };
}

// The left text must match the instructions' line to the letter, runs of spaces included; a line
// reworded there but not here goes on showing the default keys.
const KeyLine keyLines[] = {
    {N_("ENTER - start a new game"), single(GameAction::enter, N_("start a new game"))},
    {N_("I - instructions     C - controls"),
     pair(GameAction::instructions, N_("instructions"), GameAction::controls, N_("controls"))},
    {N_("H - high scores     L - load saved game"),
     pair(GameAction::highScores, N_("high scores"), GameAction::load, N_("load saved game"))},
    {N_("ESC - quit"), single(GameAction::exit, N_("quit"))},
    {N_("LEFT and RIGHT ARROWS - turn the ship"),
     [](const ActionBindings& b) {
         return fillIn(tr("{left} and {right} - turn the ship"),
                       {{"left", b.screenKeys(GameAction::turnLeft)}, {"right", b.screenKeys(GameAction::turnRight)}});
     }},
    {N_("UP ARROW - thrust"), single(GameAction::thrust, N_("thrust"))},
    {N_("SPACE - fire a missile"), single(GameAction::fire, N_("fire a missile"))},
    {N_("M - lay a mine"), single(GameAction::layMine, N_("lay a mine"))},
    {N_("P - pause and resume"), single(GameAction::pause, N_("pause and resume"))},
    {N_("S - save the game     L - load it again"),
     pair(GameAction::save, N_("save the game"), GameAction::load, N_("load it again"))},
    {N_("Q - give up the game"), single(GameAction::giveUp, N_("give up the game"))},
    {N_("N - skip to the next level"), single(GameAction::nextLevel, N_("skip to the next level"))},
    {N_("Press ENTER to return to the menu"),
     [](const ActionBindings& b) {
         return fillIn(tr("Press {keys} to return to the menu"), {{"keys", b.screenKeys(GameAction::enter)}});
     }},
};

} // namespace

std::vector<std::string> withKeysInForce(const std::vector<std::string>& lines, const ActionBindings& bindings)
{
    // A changed controller button counts as a difference too, although the lines are rebuilt from
    // the keys alone.
    if (bindings == ActionBindings()) {
        return lines;
    }
    // A translated file writes these lines as their translations have them.
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string text = line;
        for (const KeyLine& keyLine : keyLines) {
            // Compares the incoming line, not text, so a rewritten line is never matched again.
            if (line == keyLine.asWritten || line == tr(keyLine.asWritten)) {
                text = keyLine.inForce(bindings);
            }
        }
        shown.push_back(text);
    }
    return shown;
}
