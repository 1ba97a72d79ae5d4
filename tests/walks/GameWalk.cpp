/*
 * Plays the game with random input. The run loop picks a move for the screen that is up, queues it
 * as SDL events and then advances the walk's own clock in small steps, each giving the engine a
 * tick to run at. A queued event does nothing until the next iteration pumps it, so a move shows
 * its effect in the time that passes after it. The player's choices all come from one generator,
 * so adding, dropping or reordering a draw changes the rest of the walk for a given seed.
 */
#include "walks/GameWalk.h"

#include <cstdlib>
#include <sstream>

#include "engine/PageInput.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/OptionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "support/SdlEvents.h"
#include "support/VirtualController.h"
#include "walks/PictureOracle.h"

namespace {

constexpr int firstTick = 1000;
// The loop looks at the clock every one to four milliseconds, as a busy or an idle machine would.
constexpr int shortestLook = 1;
constexpr int longestLook = 4;
// How close to its end a walk may leave the game from the menu.
constexpr int walkEndMs = 5000;

} // namespace

const char* styleName(GameWalk::Style style)
{
    // Without a default case the compiler can warn when a new style is left out here; the "?"
    // serves a value that no case names.
    switch (style) {
    case GameWalk::Style::wander:
        return "wander";
    case GameWalk::Style::finish:
        return "finish";
    case GameWalk::Style::lose:
        return "lose";
    }
    return "?";
}

// The engine is held by reference and must outlive the walk, as the destructor still writes to it.
GameWalk::GameWalk(OracleEngine& engine, unsigned seed, Style style)
    : engine(engine), seed(seed), style(style), random(seed), tick(firstTick)
{
    // The sequence behind std::rand belongs to the whole process, so building a second walk
    // restarts it for the first one too.
    std::srand(seed);
    // Each game draws its seed from the sequence seeded here.
    engine.setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
    // Seeds 0, 3, 6 and so on play with a controller; the others leave the pointer null, which
    // each use has to check.
    if (seed % 3 == 0) {
        controller = std::make_unique<VirtualController>();
    }
    // The hook holds this object's address, so the walk must stay where it is while the hook is
    // set.
    engine.describeMoment = [this] { return moment(); };
}

GameWalk::~GameWalk()
{
    // An engine that lives on would otherwise call into a destroyed walk; with the hook empty it
    // falls back to the screen's name. The seed source captures nothing and can stay.
    engine.describeMoment = nullptr;
}

// Both ends are included, and lowest must not exceed highest. A roll of chance(0, 99) therefore
// has 100 equal outcomes, and the thresholds it is compared with read as percentages.
int GameWalk::chance(int lowest, int highest)
{
    // The standard fixes what mt19937 yields but not how a distribution maps it, so a seed may
    // give another walk with another standard library.
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

bool GameWalk::oneIn(int n)
{
    // Needs n of at least 1. Even oneIn(1), which is true each time, still makes its draw.
    return chance(1, n) == 1;
}

std::string GameWalk::moment() const
{
    std::ostringstream text;
    text << "walk " << seed << " (" << styleName(style) << ") at tick " << tick << " on " << screenName(engine)
         << ", after " << moves.size() << " moves";
    // Before the first move the list is empty, and back() on an empty vector is undefined.
    if (!moves.empty()) {
        text << ", the last " << moves.back();
    }
    return text.str();
}

std::string GameWalk::movesMade() const
{
    std::string all;
    for (const std::string& move : moves) {
        all += move + "\n";
    }
    return all;
}

// Stamps the move with the screen that is up now, so it must be called before the move's events
// are pumped; afterwards the name could be that of the screen the move led to.
void GameWalk::note(const std::string& move)
{
    moves.push_back("[" + std::to_string(tick) + " " + screenName(engine) + "] " + move);
}

void GameWalk::run(int walkMs)
{
    // Set before any move, as the menu's ways out compare the clock with it. A walk of 60000 ms
    // from tick 1000 ends at 61000 and may leave the game after 56000; one shorter than walkEndMs
    // may leave from its first menu.
    endTick = tick + walkMs;
    iterate();
    // The end is looked at only between moves, so the last pause can carry the clock past endTick,
    // by up to about 2500 ms.
    while (running && tick < endTick && !engine.faultSeen()) {
        makeMove();
        // Mostly a quick succession of moves, now and then a long look at the screen.
        passTime(oneIn(6) ? chance(400, 2500) : chance(0, 300));
    }
}

void GameWalk::passTime(int ms)
{
    // The steps of one to four may overshoot by up to 3 ms: from 1000 with ms 10, three steps of 4
    // end at 1012. With ms 0 the loop does not run at all, and the next move's events join the
    // ones already queued.
    const int until = tick + ms;
    while (running && tick < until && !engine.faultSeen()) {
        tick += chance(shortestLook, longestLook);
        // Due releases are queued before the iteration, so that the engine sees the key go up at
        // this tick. The test is "at or before", since a step may jump over the exact tick.
        for (auto it = releases.begin(); it != releases.end();) {
            if (it->tick <= tick) {
                SDL_Event up = keyEvent(SDL_KEYUP, it->key);
                SDL_PushEvent(&up);
                // erase makes the old iterator invalid and returns the one after it, so this
                // branch must not advance again.
                it = releases.erase(it);
            } else {
                ++it;
            }
        }
        iterate();
    }
}

void GameWalk::iterate()
{
    // Recorded before the iteration, so a screen that comes and goes within a single one is
    // missed.
    seen.insert(screenName(engine));
    // The call stands left of && so that it is made whatever running holds; once false, running
    // stays false.
    running = engine.iterateAt(tick) && running;
    waitForWrites();
}

// A save or a score being written is waited for, the clock standing still, so that the next L or the next screen
// finds it done whatever the disk's speed: the walk stays the same for the same seed.
void GameWalk::waitForWrites()
{
    const auto writing = [this] {
        return engine.runningState()->isSaving() || engine.highScoresState()->isSavingScore();
    };
    while (running && writing()) {
        // This sleeps real time, which the writing needs, while the same tick is given again and
        // the walk's clock does not move. A game that ends meanwhile stops the wait.
        SDL_Delay(1);
        running = engine.iterateAt(tick);
    }
}

// Looked up anew for each move, so a key rebound on the options screen is used from then on. Zero
// marks an empty slot and, as the result, an action with no key at all.
SDL_Keycode GameWalk::keyFor(GameAction action) const
{
    for (const int key : engine.settings().bindings.keys(action)) {
        if (key != 0) {
            return key;
        }
    }
    return 0;
}

// Both halves are queued together, so one pump handles the press and the release before the next
// update step. A key that must stay down across steps goes through hold instead.
void GameWalk::tap(SDL_Keycode key, const std::string& name)
{
    note(name);
    SDL_Event down = keyEvent(SDL_KEYDOWN, key);
    SDL_Event up = keyEvent(SDL_KEYUP, key);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

void GameWalk::tapAction(GameAction action, const std::string& name)
{
    const SDL_Keycode key = keyFor(action);
    // An action without a key makes no move and leaves no note; the turn simply passes.
    if (key != 0) {
        tap(key, name);
    }
}

void GameWalk::windowChange(Uint8 kind, const std::string& name)
{
    note(name);
    SDL_Event event = windowEvent(kind);
    SDL_PushEvent(&event);
}

void GameWalk::hold(SDL_Keycode key, int ms, const std::string& name)
{
    if (key == 0) {
        return;
    }
    note("hold " + name + " " + std::to_string(ms) + " ms");
    SDL_Event down = keyEvent(SDL_KEYDOWN, key);
    SDL_PushEvent(&down);
    // Only the due tick is stored, so the player can make other moves while the key is down. Held
    // for 500 ms from tick 2000, it goes up at the first step that reaches 2500.
    releases.push_back({tick + ms, key});
}

void GameWalk::pressButton(SDL_GameControllerButton button, const std::string& name)
{
    if (!controller || !controller->pluggedIn()) {
        return;
    }
    note("button " + name);
    controller->press(button);
    // Runs the game once with the button down, at the unchanged tick; without it the press and the
    // release would both come before the game had looked.
    iterate();
    controller->release(button);
}

void GameWalk::makeMove()
{
    if (globalMove()) {
        return;
    }
    // These names must match the ones screenName returns. One that no branch lists, such as "zoom
    // in" or "no screen", ends in the last branch.
    const std::string screen = screenName(engine);
    if (screen == "menu") {
        movesOnMenu();
    } else if (screen == "level play") {
        movesInPlay();
    } else if (screen == "pause") {
        movesOnPause();
    } else if (screen == "options") {
        movesOnOptions();
    } else if (screen == "high scores") {
        movesOnScores();
    } else if (screen == "replay") {
        movesWhileWatching();
    } else if (screen == "instructions" || screen == "controls" || screen == "win" || screen == "lose" ||
               screen == "level introduction") {
        movesOnScrollingText();
    } else if (oneIn(4)) {
        tapAction(GameAction::enter, "ENTER"); // a zoom takes no keys
    }
}

// Moves that belong to the window rather than a screen: they may come at any moment.
bool GameWalk::globalMove()
{
    // Nine of the 61 outcomes have a case, two of them the finger tap; the other 52 return false
    // and leave the turn to the screen's own moves.
    switch (chance(0, 60)) {
    case 0:
        tap(SDLK_F11, "F11");
        return true;
    case 1:
        windowChange(SDL_WINDOWEVENT_EXPOSED, "window exposed");
        return true;
    case 2:
        windowChange(SDL_WINDOWEVENT_SIZE_CHANGED, "window resized");
        return true;
    case 3:
        windowChange(SDL_WINDOWEVENT_FOCUS_LOST, "focus lost");
        return true;
    case 4:
        tapAction(GameAction::mute, "mute");
        return true;
    case 5:
        // Unplugging leaves the object in place, so a non-null pointer alone does not mean that
        // there is a controller to use.
        if (controller && controller->pluggedIn()) {
            note("controller unplugged");
            controller->unplug();
            return true;
        }
        return false;
    case 6:
        pressButton(SDL_CONTROLLER_BUTTON_START, "Start");
        return controller != nullptr;
    case 7:
    case 8: {
        const int x = chance(0, engine.windowWidth() - 1);
        int y = chance(0, engine.windowHeight() - 1);
        // A tap on the menu's Exit row (y 625 to 684) leaves the game, so only towards the walk's end, as ESC.
        if (screenName(engine) == "menu" && tick <= endTick - walkEndMs && y >= 625 && y < 685) {
            // The tap is moved rather than drawn again, so this case uses the same number of draws
            // either way.
            y = 100;
        }
        fingerTap(x, y);
        return true;
    }
    default:
        return false;
    }
}

void GameWalk::movesOnMenu()
{
    const int roll = chance(0, 99);
    if (style == Style::wander) {
        if (roll < 15) {
            tapAction(GameAction::enter, "ENTER");
        } else if (roll < 25) {
            tapAction(GameAction::instructions, "instructions");
        } else if (roll < 35) {
            tapAction(GameAction::controls, "controls");
        } else if (roll < 45) {
            tapAction(GameAction::highScores, "high scores");
        } else if (roll < 65) {
            tapAction(GameAction::load, "load");
        } else if (roll < 80) {
            tapAction(GameAction::options, "options");
        } else if (roll < 81 && tick > endTick - walkEndMs) {
            // Only a roll of 80 gets here; earlier in the walk the same roll falls through to the
            // drag below.
            tapAction(GameAction::exit, "ESC"); // leaving the game ends the walk, so only towards its end
        } else {
            dragAcrossWindow();
        }
        return;
    }
    // The finisher starts a game whatever the roll, while the loser loads a saved one in 20 of
    // 100.
    if (style == Style::finish || roll < 80) {
        tapAction(GameAction::enter, "ENTER");
    } else {
        tapAction(GameAction::load, "load");
    }
}

void GameWalk::movesInPlay()
{
    const int roll = chance(0, 99);
    const bool finishing = style == Style::finish;
    // A player bent on finishing never gives up or goes back to a saved game.
    const bool goingBack = (roll >= 78 && roll < 89);
    // The tests run from top to bottom, so the style shifts what a roll means. The finisher goes
    // to the next level on 0 to 29 and on 78 to 88, 41 in 100, and never reaches the load and
    // give-up branches. The loser gives up on 0 to 7, which hides the next-level branch from it,
    // and the wanderer takes that branch on 0 to 5.
    if (style == Style::lose && roll < 8) {
        tapAction(GameAction::giveUp, "give up");
    } else if (roll < (finishing ? 30 : 6) || (finishing && goingBack)) {
        tapAction(GameAction::nextLevel, "next level");
    } else if (roll < 30) {
        const GameAction turns[] = {GameAction::turnLeft, GameAction::turnRight, GameAction::thrust};
        hold(keyFor(turns[chance(0, 2)]), chance(20, 900), "arrow");
    } else if (roll < 45) {
        hold(keyFor(GameAction::fire), chance(20, 700), "fire");
    } else if (roll < 53) {
        tapAction(GameAction::layMine, "mine");
    } else if (roll < 63) {
        dragMine();
    } else if (roll < 70) {
        tapAction(GameAction::pause, "pause");
    } else if (roll < 78) {
        tapAction(GameAction::save, "save");
    } else if (roll < 88) {
        tapAction(GameAction::load, "load");
    } else if (roll < 89) {
        tapAction(GameAction::giveUp, "give up");
    } else if (roll < 94) {
        pressButton(SDL_CONTROLLER_BUTTON_A, "A");
    } else if (roll < 97) {
        pressButton(SDL_CONTROLLER_BUTTON_B, "B");
    } else {
        pageButton(oneIn(2) ? SDLK_m : SDLK_p, "page");
    }
}

void GameWalk::movesOnPause()
{
    const int roll = chance(0, 99);
    if (roll < 55) {
        tapAction(GameAction::pause, "pause");
    } else if (roll < 80) {
        tapAction(GameAction::options, "options");
    } else {
        // The mines are read from the level's state, which can be asked for them while the pause
        // screen is up.
        dragMine();
    }
}

void GameWalk::movesOnOptions()
{
    OptionsState& options = *engine.optionsState();
    // While the screen waits for a key to bind, it gets nothing but a key, ESC being one of the
    // eight.
    if (options.isWaitingForKey()) {
        const SDL_Keycode keys[] = {SDLK_f, SDLK_g, SDLK_k, SDLK_z, SDLK_x, SDLK_ESCAPE, SDLK_RSHIFT, SDLK_KP_ENTER};
        // The upper end is included, hence the size less one: 0 to 7 for eight keys.
        const SDL_Keycode key = keys[chance(0, static_cast<int>(std::size(keys)) - 1)];
        tap(key, std::string("bind ") + SDL_GetKeyName(key));
        return;
    }
    const int roll = chance(0, 99);
    // These keys are fixed rather than taken from the bindings, so a rebinding made here does not
    // change what is sent.
    const SDL_Keycode arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    if (roll < 55) {
        const SDL_Keycode arrow = arrows[chance(0, 3)];
        tap(arrow, SDL_GetKeyName(arrow));
    } else if (roll < 70) {
        tap(SDLK_RETURN, "ENTER");
    } else if (roll < 75) {
        tap(SDLK_DELETE, "DELETE");
    } else if (roll < 88) {
        tap(SDLK_ESCAPE, "ESC");
    } else {
        dragAcrossWindow();
    }
}

void GameWalk::movesOnScores()
{
    const int roll = chance(0, 99);
    if (roll < 55) {
        // SDL's keycode for a letter is its lower-case character, so the sum is both the key and
        // the text for the note.
        const auto letter = static_cast<SDL_Keycode>('a' + chance(0, 25));
        tap(letter, std::string(1, static_cast<char>(letter)));
    } else if (roll < 62) {
        tap(SDLK_BACKSPACE, "BACKSPACE");
    } else if (roll < 65) {
        tap(SDLK_LEFT, "LEFT");
    } else if (roll < 72) {
        const SDL_Keycode key = oneIn(2) ? SDLK_DOWN : SDLK_UP;
        tap(key, SDL_GetKeyName(key));
    } else if (roll < 75) {
        clickAt(chance(250, 700), chance(240, 500));
    } else {
        tapAction(GameAction::enter, "ENTER");
    }
}

void GameWalk::movesWhileWatching()
{
    const int roll = chance(0, 99);
    if (roll < 25) {
        tap(SDLK_p, "pause the replay");
    } else if (roll < 50) {
        tap(SDLK_f, "faster");
    } else if (roll < 60) {
        tap(SDLK_ESCAPE, "ESC");
    } else if (roll < 70) {
        tap(SDLK_SPACE, "SPACE");
    } else {
        dragAcrossWindow();
    }
}

void GameWalk::clickAt(int x, int y)
{
    note("click at " + std::to_string(x) + "," + std::to_string(y));
    SDL_Window* window = engine.getWindow();
    SDL_Event press = inWindow(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), window);
    SDL_Event release = inWindow(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), window);
    SDL_PushEvent(&press);
    SDL_PushEvent(&release);
}

void GameWalk::movesOnScrollingText()
{
    const int roll = chance(0, 99);
    if (roll < 60) {
        tapAction(GameAction::enter, "ENTER");
    } else if (roll < 80) {
        const SDL_Keycode key = oneIn(2) ? SDLK_DOWN : SDLK_UP;
        tap(key, SDL_GetKeyName(key));
    } else {
        dragAcrossWindow();
    }
}

void GameWalk::dragMine()
{
    const std::vector<Mine*>& mines = engine.runningState()->getLiveMines();
    // With no mine, chance(0, -1) would be an invalid range, so the move becomes a plain drag.
    if (mines.empty()) {
        dragAcrossWindow();
        return;
    }
    const Mine* mine = mines[static_cast<std::size_t>(chance(0, static_cast<int>(mines.size()) - 1))];
    // The mine's centre is copied out now, as the passing of time below runs the game and may end
    // the mine; neither it nor the list is used after that.
    const int x = mine->getDrawLeft() + mine->getDrawWidth() / 2;
    const int y = mine->getDrawTop() + mine->getDrawHeight() / 2;
    const int toX = chance(0, engine.windowWidth() - 1);
    const int toY = chance(0, engine.windowHeight() - 1);
    note("drag mine from " + std::to_string(x) + "," + std::to_string(y) + " to " + std::to_string(toX) + "," +
         std::to_string(toY));
    SDL_Window* window = engine.getWindow();
    SDL_Event press = inWindow(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), window);
    SDL_PushEvent(&press);
    constexpr int legs = 4;
    // Multiplying before dividing makes the last leg land exactly on the target: from 100 to 203
    // the legs are 125, 151, 177 and 203, where dividing first would stop at 200.
    for (int leg = 1; leg <= legs; ++leg) {
        SDL_Event motion =
            inWindow(motionEvent(x + (toX - x) * leg / legs, y + (toY - y) * leg / legs, SDL_BUTTON_LMASK), window);
        SDL_PushEvent(&motion);
        // Time between the legs spreads the drag over several iterations, where held keys may also
        // come due.
        passTime(chance(5, 40));
    }
    SDL_Event release = inWindow(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toX, toY), window);
    SDL_PushEvent(&release);
}

void GameWalk::fingerTap(int x, int y)
{
    note("finger tap at " + std::to_string(x) + "," + std::to_string(y));
    SDL_Event down = fingerEvent(SDL_FINGERDOWN, 1, x, y, engine.windowWidth(), engine.windowHeight());
    SDL_Event up = fingerEvent(SDL_FINGERUP, 1, x, y, engine.windowWidth(), engine.windowHeight());
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

void GameWalk::pageButton(SDL_Keycode key, const std::string& name)
{
    note(name + " " + SDL_GetKeyName(key));
    // Goes straight to PageInput with the given key, without asking the bindings.
    PageInput::sendKey(key, true);
    PageInput::sendKey(key, false);
}

void GameWalk::dragAcrossWindow()
{
    const int x = chance(0, engine.windowWidth() - 1);
    const int y = chance(0, engine.windowHeight() - 1);
    const int toX = chance(0, engine.windowWidth() - 1);
    const int toY = chance(0, engine.windowHeight() - 1);
    note("drag from " + std::to_string(x) + "," + std::to_string(y) + " to " + std::to_string(toX) + "," +
         std::to_string(toY));
    SDL_Window* window = engine.getWindow();
    SDL_Event press = inWindow(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), window);
    SDL_PushEvent(&press);
    SDL_Event motion = inWindow(motionEvent(toX, toY, SDL_BUTTON_LMASK), window);
    SDL_PushEvent(&motion);
    // The press and the single motion share a pump; this pause puts the release in a later one.
    passTime(chance(5, 60));
    SDL_Event release = inWindow(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toX, toY), window);
    SDL_PushEvent(&release);
}
