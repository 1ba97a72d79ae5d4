/*
 * Writes a game's inputs into one list in step order, or hands such a list back through a cursor
 * that moves forward as events are taken. Playing needs a fixed order in each step: takeBeforeStep
 * until it gives null, takeHeld, stepMade, then takeCheck, because a checksum carries the count
 * reached after its step. An event not taken at its count stays in front and blocks those behind
 * it, which fellBehind reports.
 */
#include "game/replay/ReplaySession.h"

#include <utility>

void ReplaySession::startRecording(const std::string& gameVersion, std::uint32_t seed, bool fromSavedGame)
{
    made = Replay();
    made.gameVersion = gameVersion;
    made.seed = seed;
    made.fromSavedGame = fromSavedGame;
    current = Mode::recording;
    cursor = 0;
    stepCount = 0;
    held = 0;
}

void ReplaySession::continueRecording(Replay earlier)
{
    made = std::move(earlier);
    current = Mode::recording;
    cursor = 0;
    // New inputs are tagged on from here: after an earlier part of 300 steps the next one gets
    // 300.
    stepCount = made.steps;
    held = 0;
    // Played back, the held actions last from the earlier part's last change: the next step records a change
    // from those.
    for (const ReplayEvent& event : made.events) {
        if (event.kind == ReplayEvent::Kind::held) {
            held = event.value;
        }
    }
}

void ReplaySession::startPlaying(Replay replay)
{
    made = std::move(replay);
    current = Mode::playing;
    cursor = 0;
    stepCount = 0;
    held = 0;
}

void ReplaySession::record(ReplayEvent event)
{
    event.step = stepCount;
    made.events.push_back(std::move(event));
}

void ReplaySession::recordHeld(unsigned now)
{
    // An empty list takes even a mask of 0; after that a mask kept from step 5 to step 9 adds one
    // event, at 5.
    if (now != held || made.events.empty()) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::held;
        event.value = now;
        record(event);
        held = now;
    }
}

const ReplayEvent* ReplaySession::takeBeforeStep()
{
    if (cursor >= made.events.size()) {
        return nullptr;
    }
    const ReplayEvent& event = made.events[cursor];
    if (event.step != stepCount || event.kind == ReplayEvent::Kind::held || event.kind == ReplayEvent::Kind::check) {
        return nullptr;
    }
    ++cursor;
    return &event;
}

unsigned ReplaySession::takeHeld()
{
    if (cursor < made.events.size() && made.events[cursor].step == stepCount &&
        made.events[cursor].kind == ReplayEvent::Kind::held) {
        held = made.events[cursor++].value;
    }
    return held;
}

bool ReplaySession::takeCheck(std::uint32_t& expected)
{
    if (cursor < made.events.size() && made.events[cursor].step == stepCount &&
        made.events[cursor].kind == ReplayEvent::Kind::check) {
        expected = made.events[cursor++].value;
        return true;
    }
    return false;
}

bool ReplaySession::fellBehind() const
{
    return cursor < made.events.size() && made.events[cursor].step < stepCount;
}
