/*
 * Plays a scripted walk through the real game and writes a timed timeline of what happens. Steps
 * queue up through then(); once an iteration, atIterationStart tests the current step's condition
 * and, when it holds, runs its action, which pushes keys as SDL events and writes the sounds to
 * expect. The hooks around advancing, painting and refreshing call ParvoxEngine's own versions and
 * write lines about them. They share the record of the last screen shown, which the step
 * conditions read. runWalk owns the timeline file and sets the order: initialise, add steps, run
 * the loop, tear down.
 */
#include "WalkEngine.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include <SDL.h>

#include "display/ImageManager.h"
#include "engine/DisplayClock.h"
#include "gameplay/RunningState.h"
#include "support/ScreenNames.h"
#include "support/SdlEvents.h"

WalkEngine::WalkEngine(std::FILE* timeline) : timeline(timeline), outputOpen(soundMixer().isOpen()) {}

// Uses the system clock rather than a steady one because its times are comparable between
// processes: the onset program stamps recordings the same way.
double WalkEngine::wallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void WalkEngine::then(const std::string& name, Condition ready, Action action)
{
    steps.push_back({name, std::move(ready), std::move(action)});
}

void WalkEngine::thenEscOnTheMenu(double ms)
{
    then("Esc on the menu", shownFor(startupState(), ms), [this] {
        tapKey(SDLK_ESCAPE, "Esc");
        expectSilence("startup.wav");
    });
}

void WalkEngine::pushKey(bool down, int keyCode, const char* name)
{
    SDL_Event event = keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, keyCode);
    SDL_PushEvent(&event);
    std::fprintf(timeline, "%s %.3f %s\n", down ? "key" : "release", wallMs(), name);
}

void WalkEngine::tapKey(int keyCode, const char* name)
{
    pushKey(true, keyCode, name);
    pushKey(false, keyCode, name);
}

void WalkEngine::expectSound(const char* file)
{
    std::fprintf(timeline, "sound %.3f %s\n", wallMs(), file);
}

// When a tune restarts, call this before expectSound for the same file: the recording check ends a
// sound at the next silence line after it, so the reverse order would end the new sound at once.
void WalkEngine::expectSilence(const char* file)
{
    std::fprintf(timeline, "silence %.3f %s\n", wallMs(), file);
}

WalkEngine::Condition WalkEngine::shown(const EngineState* screen) const
{
    return [this, screen] { return currentState() == screen && lastFrameScreen == screen; };
}

// Time counts from the screen's first presented frame, not from the state change: with that frame
// at 5000 and ms at 700, the condition holds from 5700.
WalkEngine::Condition WalkEngine::shownFor(const EngineState* screen, double ms) const
{
    return [this, screen, ms] {
        return currentState() == screen && lastFrameScreen == screen && wallMs() - lastFrameScreenSince >= ms;
    };
}

// Called at the start of an iteration and again before a refresh; lastIterationScreen makes sure
// one change is written once, by whichever call sees it first.
void WalkEngine::noteScreenChange()
{
    if (currentState() != lastIterationScreen) {
        lastIterationScreen = currentState();
        // With the refresh the new screen could first be drawn for: the one whose drawing may start now, unless it
        // has passed or a picture has already been drawn for it, else the next.
        double earliest = -1.0;
        double period = 0.0;
        // Without a paced clock the line carries -1 and 0, and the recording check then counts no
        // missed refreshes.
        if (const auto* paced = dynamic_cast<const PacedDisplayClock*>(getDisplayClock())) {
            const double latest = getCurrentTick() + drawLead;
            earliest = paced->lastRefreshBy(latest);
            // Say the tick is 100 and drawLead 5. With refreshes at 87 and 103, 103 is kept unless
            // already drawn for; with 96 and 112, 96 has passed and 112 is taken.
            if (earliest < getCurrentTick() || earliest <= lastDrawnRefresh) {
                earliest = paced->refreshAfter(latest);
            }
            period = paced->period();
        }
        std::fprintf(timeline, "change %.3f %s %.3f %.3f\n", wallMs(), screenName(lastIterationScreen).c_str(),
                     earliest, period);
    }
}

void WalkEngine::beforeScreenRefresh()
{
    ParvoxEngine::beforeScreenRefresh();
    // A key or a step of this iteration may have changed the screen: noted before the frame that shows it.
    noteScreenChange();
    if (soundMixer().isOpen() != outputOpen) {
        outputOpen = soundMixer().isOpen();
        std::fprintf(timeline, "%s %.3f\n", outputOpen ? "back" : "lost", wallMs());
        // The server script acts on these lines while the walk runs, so they cannot wait in the
        // buffer.
        std::fflush(timeline);
    }
}

void WalkEngine::atIterationStart()
{
    noteScreenChange();
    const double now = wallMs();
    if (waitingSince == 0.0) {
        waitingSince = now;
    }
    if (walkDone()) {
        return;
    }
    Step& step = steps[nextStep];
    if (step.ready()) {
        std::fprintf(timeline, "step %.3f %s\n", now, step.name.c_str());
        std::fflush(timeline);
        step.action();
        ++nextStep;
        // Each step gets the full time limit, counted from when the one before it ran. At most one
        // step runs per iteration.
        waitingSince = now;
    } else if (now - waitingSince > stepTimeLimitMs) {
        failure = "step \"" + step.name + "\" never came; the game stayed on the " + screenName(currentState());
        stopWithExitCode(1);
    }
}

int WalkEngine::rebuildObjects()
{
    if (!firstScreenBuilt) {
        firstScreenBuilt = true;
        expectSound("startup.wav");
    }
    return ParvoxEngine::rebuildObjects();
}

void WalkEngine::advanceAllObjects(int time)
{
    ParvoxEngine::advanceAllObjects(time);
    const RunningState* play = runningState();
    // Live and dead are added so that a missile passing from one list to the other is no launch: 2
    // + 1 and 1 + 2 both make 3. Only a larger total counts, and two launches in one update write
    // one line.
    const std::size_t missiles = play->getLiveMissiles().size() + play->getDeadMissiles().size();
    if (currentState() == play && missiles > missilesSeen) {
        std::fprintf(timeline, "launch %.3f\n", wallMs());
        // The first launch of a level starts the missile's sound; later ones restart it.
        if (missilesSeen == 0) {
            expectSound("missile.wav");
        }
    }
    missilesSeen = missiles;
}

void WalkEngine::paintBackgroundSurface()
{
    const double start = wallMs();
    ParvoxEngine::paintBackgroundSurface();
    std::fprintf(timeline, "paint %.3f %.3f\n", start, wallMs() - start);
}

void WalkEngine::refreshScreen()
{
    // Sampled before the base call, to tell whether this refresh had a picture to draw; without
    // one, no frame is written and shownFor's clock is left alone.
    const bool presenting = isRedrawPending();
    const double drawStart = wallMs();
    ParvoxEngine::refreshScreen();
    if (!presenting) {
        return;
    }
    // The refresh this picture was for, as the loop chose it (the loop's tick is the same all through a refresh).
    const DisplayClock* clock = getDisplayClock();
    const double refresh = clock ? clock->lastRefreshBy(getCurrentTick() + drawLead) : -1.0;
    const double now = wallMs();
    if (currentState() != lastFrameScreen) {
        lastFrameScreen = currentState();
        lastFrameScreenSince = now;
    }
    lastDrawnRefresh = refresh;
    std::fprintf(timeline, "frame %.3f %s %.3f %.3f\n", now, screenName(lastFrameScreen).c_str(), now - drawStart,
                 refresh);
}

// The recording check splits frame and change lines at spaces, so "game over" must become
// "game-over" or the numbers after it would be misread.
std::string WalkEngine::screenName(const EngineState* screen) const
{
    // One word a screen in the timeline.
    std::string name = ::screenName(*this, screen);
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

namespace {

void noteClosed(const char* path)
{
    std::FILE* log = std::fopen(path, "a");
    if (log == nullptr) {
        std::perror(path);
        return;
    }
    std::fputs("closed\n", log);
    std::fclose(log);
}

} // namespace

int runWalk(const char* timelinePath, const std::function<bool(WalkEngine&)>& addSteps, const char* closedLog)
{
    std::FILE* timeline = std::fopen(timelinePath, "w");
    if (timeline == nullptr) {
        std::perror(timelinePath);
        return 2;
    }
    int result = 0;
    {
        std::fprintf(timeline, "begin %.3f\n", WalkEngine::wallMs());
        WalkEngine game(timeline);
        if (game.initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36) != 0) {
            std::fprintf(stderr, "the game did not start\n");
            return 1;
        }
        if (!addSteps(game)) {
            return 1;
        }
        game.runMainLoop();
        // The walk is judged by its steps, not by the loop's return value, so a game that closes
        // early also fails.
        if (!game.walkDone()) {
            std::fprintf(stderr, "walk stopped: %s\n", game.walkFailure().c_str());
            result = 1;
        }
        std::fprintf(timeline, "closing %.3f\n", WalkEngine::wallMs());
        if (closedLog != nullptr) {
            noteClosed(closedLog);
        }
    }
    // The engine is destroyed by now, so the time from "closing" to "end" covers its teardown and
    // the release of the pictures.
    ImageManager::releaseInstance();
    std::fprintf(timeline, "end %.3f\n", WalkEngine::wallMs());
    std::fclose(timeline);
    return result;
}
