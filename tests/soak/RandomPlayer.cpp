/*
 * Turns a stream of random numbers into keyboard and mouse events on SDL's queue, and sometimes
 * rewrites or deletes the saved game on disk. Each call to play first releases what has been held
 * long enough, then performs the actions that have fallen due, each picked by weight. Held keys,
 * the button state and the mouse position are remembered between calls, so that presses are
 * matched by releases and drags continue from where they were. The seed alone does not fix a run,
 * because the draws made also depend on the times passed in and on the engine's state. Call reset
 * before playing on a new engine.
 */
#include "RandomPlayer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <SDL.h>

#include "game/ParvoxEngine.h"
#include "game/screens/StartupState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"

namespace {

// These control codes equal SDL's own key codes for the same keys, so they can go straight into an
// event.
constexpr int keyEnter = 13;
constexpr int keyEscape = 27;
constexpr int keyBackspace = 8;
constexpr int keyDelete = 127;
constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr const char* savedGameFile = "SavedGame.txt";

// Pause between two actions, ms: fast enough to reach every screen, slow enough to let a level play a little.
constexpr int minActionGap = 5;
constexpr int maxActionGap = 40;
// Limits the catching up after a stall: 400 ms at gaps of at most 40 ms would otherwise owe ten
// actions or more at once.
constexpr int maxActionsPerIteration = 4;
// How long an arrow, SPACE or mouse button stays down, ms.
constexpr int minHold = 30;
constexpr int maxHold = 1500;

/// The keys tapped, each as often as its weight says.
struct WeightedKey
{
    int keyCode;
    int weight;
};
constexpr WeightedKey tappedKeys[] = {
    {keyEnter, 12}, {'m', 4}, {'p', 4},          {'s', 3},       {'l', 3}, {'q', 4}, {'n', 5},     {'i', 4},
    {'c', 4},       {'h', 4}, {keyBackspace, 2}, {keyDelete, 1}, {'1', 1}, {'/', 1}, {SDLK_F1, 1},
};
// Kept down for a random time by holdKey instead of being tapped.
constexpr int holdableKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, ' '};

enum class Action
{
    tapKey,
    tapLetter,
    holdKey,
    moveMouse,
    pressButton,
    escape,
    damageSave
};
struct WeightedAction
{
    Action action;
    int weight;
};
// Weights are relative and need not reach a round sum. They add up to 104 here, so a save is
// damaged about once in 104 picks.
constexpr WeightedAction actionWeights[] = {
    {Action::tapKey, 40},     {Action::tapLetter, 8}, {Action::holdKey, 25},   {Action::moveMouse, 20},
    {Action::pressButton, 8}, {Action::escape, 2},    {Action::damageSave, 1},
};
// Rare enough that most engines live for a while: Esc on the menu and closing the window end the engine.
constexpr int quitOneIn = 3000;
constexpr int menuEscapeOneIn = 40;

void pushKey(Uint32 type, int keyCode)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keyCode;
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&event);
}

void pushButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A file that cannot be opened gives an empty string, which damageSavedGame accepts like any other
// text. Binary mode keeps the bytes as they are.
std::string readWhole(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeWhole(const char* name, const std::string& text)
{
    // A failed removal, for instance because no file exists, does not matter: opening the stream
    // creates or empties the file.
    std::remove(name);
    std::ofstream file(name, std::ios::binary);
    file << text;
}

} // namespace

RandomPlayer::RandomPlayer(unsigned int seed) : random(seed) {}

// Both ends are included, and low must not be above high.
int RandomPlayer::randomBetween(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// No release events are queued for what was held. The generator, the mouse position and the action
// count carry on, and a next action time of 0 makes an action due at once.
void RandomPlayer::reset()
{
    heldKeys.clear();
    buttonHeld = false;
    nextActionAt = 0;
}

void RandomPlayer::play(const ParvoxEngine& engine, std::uint32_t now)
{
    // Releases go first, so a key that is due and then picked again arrives as up followed by
    // down, not as a longer hold.
    releaseDue(now);
    // A slow iteration (a sanitizer build, a busy machine) gets the actions that fell due meanwhile, up to a few.
    for (int taken = 0; taken < maxActionsPerIteration && nextActionAt <= now; ++taken) {
        act(engine, now);
        ++actions;
        // Counted from the due time and not from now, which keeps the pace: due at 100 with now at
        // 130, a gap of 20 leaves 120 still due, and a further gap of 15 gives 135 and ends the
        // loop.
        nextActionAt += static_cast<std::uint32_t>(randomBetween(minActionGap, maxActionGap));
    }
    // Drops the backlog left after the limit; the next call still acts at once, but owes nothing
    // more.
    if (nextActionAt <= now) {
        nextActionAt = now;
    }
}

void RandomPlayer::releaseDue(std::uint32_t now)
{
    for (auto held = heldKeys.begin(); held != heldKeys.end();) {
        if (held->releaseAt <= now) {
            pushKey(SDL_KEYUP, held->keyCode);
            held = heldKeys.erase(held);
        } else {
            ++held;
        }
    }
    if (buttonHeld && buttonReleaseAt <= now) {
        // Released where the mouse is now, not where it was pressed, so a drag ends where it has
        // got to.
        pushButton(SDL_MOUSEBUTTONUP, mouseX, mouseY);
        buttonHeld = false;
    }
}

void RandomPlayer::act(const ParvoxEngine& engine, std::uint32_t now)
{
    // Rolled apart from the weighted table, before anything else is drawn.
    if (randomBetween(1, quitOneIn) == 1) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    int total = 0;
    for (const WeightedAction& entry : actionWeights) {
        total += entry.weight;
    }
    // Walks the table, taking off each weight passed. A pick of 50 loses 40 and then 8, and the
    // remaining 2 fits within the 25 of holdKey.
    int pick = randomBetween(1, total);
    Action action = Action::tapKey;
    for (const WeightedAction& entry : actionWeights) {
        if (pick <= entry.weight) {
            action = entry.action;
            break;
        }
        pick -= entry.weight;
    }
    switch (action) {
    case Action::tapKey: {
        int keyTotal = 0;
        for (const WeightedKey& key : tappedKeys) {
            keyTotal += key.weight;
        }
        // The same walk over the keys: a pick of 14 passes Enter's 12 and lands on 'm' with 2
        // left.
        int keyPick = randomBetween(1, keyTotal);
        for (const WeightedKey& key : tappedKeys) {
            if (keyPick <= key.weight) {
                tapKey(key.keyCode);
                break;
            }
            keyPick -= key.weight;
        }
        break;
    }
    case Action::tapLetter:
        tapKey('a' + randomBetween(0, 25));
        break;
    case Action::holdKey:
        holdKey(now);
        break;
    case Action::moveMouse:
        moveMouse(engine);
        break;
    case Action::pressButton:
        pressButton(engine, now);
        break;
    case Action::escape:
        // On the menu Esc ends the program: let that happen only now and then.
        if (engine.currentState() != static_cast<const EngineState*>(engine.startupState()) ||
            randomBetween(1, menuEscapeOneIn) == 1) {
            tapKey(keyEscape);
        }
        break;
    case Action::damageSave:
        damageSavedGame();
        break;
    }
}

void RandomPlayer::tapKey(int keyCode)
{
    pushKey(SDL_KEYDOWN, keyCode);
    pushKey(SDL_KEYUP, keyCode);
}

void RandomPlayer::holdKey(std::uint32_t now)
{
    const int keyCode = holdableKeys[randomBetween(0, static_cast<int>(std::size(holdableKeys)) - 1)];
    const auto alreadyHeld = std::find_if(heldKeys.begin(), heldKeys.end(),
                                          [keyCode](const HeldKey& held) { return held.keyCode == keyCode; });
    const std::uint32_t releaseAt = now + static_cast<std::uint32_t>(randomBetween(minHold, maxHold));
    // A key already down gets no second press, just a new release time, which may be earlier than
    // the old one. One entry per key keeps presses and releases paired.
    if (alreadyHeld != heldKeys.end()) {
        alreadyHeld->releaseAt = releaseAt;
        return;
    }
    pushKey(SDL_KEYDOWN, keyCode);
    heldKeys.push_back({keyCode, releaseAt});
}

void RandomPlayer::moveMouse(const ParvoxEngine& engine)
{
    if (buttonHeld) {
        // A drag goes a little way at a time, sometimes out of the window.
        mouseX += randomBetween(-60, 60);
        mouseY += randomBetween(-60, 60);
    } else if (randomBetween(0, 1) == 0) {
        aimAt(engine, mouseX, mouseY);
    } else {
        mouseX = randomBetween(-20, windowWidth + 20);
        mouseY = randomBetween(-20, windowHeight + 20);
    }
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The button mask marks the motion as a drag for whoever reads the event.
    event.motion.state = buttonHeld ? SDL_BUTTON_LMASK : 0;
    event.motion.x = mouseX;
    event.motion.y = mouseY;
    SDL_PushEvent(&event);
}

void RandomPlayer::pressButton(const ParvoxEngine& engine, std::uint32_t now)
{
    // Picked while the button is down, this action lets go early, so presses and releases strictly
    // alternate.
    if (buttonHeld) {
        pushButton(SDL_MOUSEBUTTONUP, mouseX, mouseY);
        buttonHeld = false;
        return;
    }
    aimAt(engine, mouseX, mouseY);
    pushButton(SDL_MOUSEBUTTONDOWN, mouseX, mouseY);
    buttonHeld = true;
    buttonReleaseAt = now + static_cast<std::uint32_t>(randomBetween(minHold, maxHold));
}

void RandomPlayer::aimAt(const ParvoxEngine& engine, int& x, int& y)
{
    // Mostly at a laid mine, so that mines get dragged; otherwise anywhere, the edges included.
    const std::vector<Mine*>& mines = engine.runningState()->getLiveMines();
    // With mines laid, three picks in four go to one of them. Without any, the second draw is
    // skipped.
    if (!mines.empty() && randomBetween(0, 3) != 0) {
        const Mine* mine = mines[static_cast<std::size_t>(randomBetween(0, static_cast<int>(mines.size()) - 1))];
        // A width of 30 gives offsets 0 to 29, inside the drawn image. The lower bound of 0 keeps
        // the range valid when the width is 0.
        x = mine->getPosX() + randomBetween(0, std::max(0, mine->getDrawWidth() - 1));
        y = mine->getPosY() + randomBetween(0, std::max(0, mine->getDrawHeight() - 1));
        return;
    }
    x = randomBetween(0, windowWidth - 1);
    y = randomBetween(0, windowHeight - 1);
}

// Works on a missing file too: the text is then empty, and most of the cases below write a new
// file.
void RandomPlayer::damageSavedGame()
{
    std::string text = readWhole(savedGameFile);
    switch (randomBetween(0, 5)) {
    case 0: // cut short
        text.resize(static_cast<std::size_t>(randomBetween(0, static_cast<int>(text.size()))));
        break;
    case 1: // one byte changed to anything
        if (!text.empty()) {
            text[static_cast<std::size_t>(randomBetween(0, static_cast<int>(text.size()) - 1))] =
                static_cast<char>(randomBetween(0, 255));
        }
        break;
    case 2: // a number replaced by a huge or negative one
        // Inserted anywhere, the end included, without removing anything, so it can split a
        // number: "-7 " at position 2 of "12345" gives "12-7 345".
        text.insert(static_cast<std::size_t>(randomBetween(0, static_cast<int>(text.size()))),
                    randomBetween(0, 1) == 0 ? "99999999999 " : "-7 ");
        break;
    case 3: // numbers of the right kind but nonsense values
    {
        std::ostringstream nonsense;
        nonsense << randomBetween(-2, 5) << ' ' << randomBetween(-1, 7) << ' ' << randomBetween(-100, 100000) << ' '
                 << randomBetween(-5000, 5000) << ' ' << randomBetween(-5000, 5000) << " 1e300 nan -inf "
                 << randomBetween(0, 3) << ' ' << randomBetween(0, 3) << ' ' << randomBetween(0, 3) << ' ';
        for (int i = 0; i < randomBetween(0, 30); ++i) {
            nonsense << randomBetween(-100000, 100000) << ' ';
        }
        nonsense << '\n';
        text = nonsense.str();
        break;
    }
    case 4:
        // Leaves an empty file behind, unlike the default case, where no file remains.
        text.clear();
        break;
    default:
        std::remove(savedGameFile);
        // Returns early because writeWhole would create the file again.
        return;
    }
    writeWhole(savedGameFile, text);
}
